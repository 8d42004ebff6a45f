// kelvovrd-cli [--appdir DIR] road PROJET.am list [--json]
//                                         add PROFIL TYPE [--length L]
//                                         width ID VALEUR | diameter ID VALEUR
//                                         length PROFIL VALEUR | delete-profile PROFIL [--answer yes|no]
// Opens a road project as "Ouvrir" does and works on its profiles through the same road profiles
// and schema as the "Voirie" tab: an element is dropped on the first empty slot of its row, widths
// and diameters are typed or chosen with the same checks and messages. A change is followed by the
// full recalculation and the project pair is saved in place; a refusal prints its French message on
// standard error, exits 1 and writes nothing.

#include "command.h"

#include "calcoutput.h"
#include "cliuserport.h"
#include "inputs.h"

#include "base/numbers.h"
#include "calc/engine.h"
#include "calc/roadprofiles.h"
#include "calc/roadschema.h"
#include "project/project.h"

#include <optional>
#include <ostream>

namespace kelvo::cli {

namespace {

// Printed after any mistake in the shape of the command: an unknown action, a wrong operand count,
// or an option given to an action that does not take it.
const char* const kUsage =
    "Usage : kelvovrd-cli [--appdir DOSSIER] road PROJET.am list [--json]\n"
    "        kelvovrd-cli road PROJET.am add PROFIL TYPE [--length L]\n"
    "        kelvovrd-cli road PROJET.am width ID VALEUR\n"
    "        kelvovrd-cli road PROJET.am diameter ID VALEUR\n"
    "        kelvovrd-cli road PROJET.am length PROFIL VALEUR\n"
    "        kelvovrd-cli road PROJET.am delete-profile PROFIL [--answer yes|no]\n";

// Filled by parseOptions. The first bare argument is the project, the second is the action, and
// the rest are its operands, in order.
struct RoadOptions {
    std::string project;
    std::string action;
    std::vector<std::string> operands;
    bool json = false;
    // Kept as text so that typeLength can type it into the length input just as it was given.
    std::optional<std::string> length;
    bool answerNo = false;
};

// Accepts only 1 to 9 decimal digits, so the largest value, 999999999, still fits in an int. "0"
// passes, while "", "-3" and "1.5" do not.
bool wholeNumber(const std::string& text)
{
    return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
}

// The digit check comes first, so the parsed value can be used without testing it. With highest
// 10, "7" gives 7, while "0" and "11" give nullopt.
std::optional<int> positiveNumber(const std::string& text, int highest)
{
    if (!wholeNumber(text))
        return std::nullopt;
    const int n = static_cast<int>(*parseInteger(text));
    return n >= 1 && n <= highest ? std::optional<int>(n) : std::nullopt;
}

// Options may come anywhere among the bare arguments. After the loop, the action must be in
// kActions with exactly its operand count. --json, --length and "--answer no" are accepted only
// with list, add and delete-profile respectively.
bool parseOptions(const std::vector<std::string>& args, RoadOptions& options, std::ostream& err)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--json") {
            options.json = true;
        } else if (arg == "--length" || arg == "--answer") {
            if (i + 1 >= args.size()) {
                err << arg << " : une valeur est attendue\n";
                return false;
            }
            // Advancing i here uses up the value, so it is never read as a bare argument.
            const std::string& value = args[++i];
            if (arg == "--length") {
                if (!wholeNumber(value)) {
                    err << "--length : un nombre entier de mètres est attendu : " << value << "\n";
                    return false;
                }
                options.length = value;
            } else {
                if (value != "yes" && value != "no") {
                    err << "--answer : yes ou no attendu : " << value << "\n";
                    return false;
                }
                // "yes" leaves answerNo false, so "--answer yes" passes the action check with any
                // action.
                options.answerNo = value == "no";
            }
        } else if (!arg.empty() && arg[0] == '-') {
            err << "Option inconnue : " << arg << "\n" << kUsage;
            return false;
        } else if (options.project.empty()) {
            options.project = arg;
        } else if (options.action.empty()) {
            options.action = arg;
        } else {
            options.operands.push_back(arg);
        }
    }
    // Each action's name with the exact number of operands it takes.
    static const struct {
        const char* action;
        std::size_t operands;
    } kActions[] = {{"list", 0},   {"add", 2},    {"width", 2},
                    {"diameter", 2}, {"length", 2}, {"delete-profile", 1}};
    for (const auto& a : kActions)
        if (options.action == a.action) {
            // Action names are distinct, so a mismatch ends the search and falls through to the
            // usage text.
            if (options.operands.size() != a.operands)
                break;
            // For example, "list --length 5" or "add 1 X --json" is refused here.
            if ((options.json && options.action != "list") || (options.length && options.action != "add") ||
                (options.answerNo && options.action != "delete-profile"))
                break;
            return true;
        }
    err << kUsage;
    return false;
}

// The road profiles and schema of the opened project, as the "Voirie" tab holds them.
struct RoadSession {
    // Members are initialised in declaration order, and schema is built from profiles, so profiles
    // must stay declared first.
    RoadProfiles profiles;
    RoadSchema schema;

    RoadSession(Engine& engine, UserPort& port, const Project& project)
        : profiles(engine, port), schema(profiles, engine.elementCatalogue(), port)
    {
        // Runs once both members exist and is given the last road element identifier read from the
        // project.
        profiles.projectLoaded(project.lastRoadElementIdRead());
    }
};

// The element of that identifier with its profile selected (so that its input shows), or the
// reason on `err`.
const RoadElementRow* selectElement(RoadSession& road, const std::string& operand, std::ostream& err)
{
    // Identifiers are read only in the range 1..5000. Anything else is reported as an unknown
    // element.
    const std::optional<int> id = positiveNumber(operand, 5000);
    const RoadElementRow* row = id ? road.profiles.row(*id) : nullptr;
    if (!row) {
        err << "Erreur : aucun élément de voirie n'a l'identifiant " << operand << "\n";
        return nullptr;
    }
    // The width and diameter checks in act look at slot->input.visible, which is why the element's
    // profile is selected first.
    road.profiles.selectTab(profileNumber(row->PROFIL));
    return row;
}

// A profile number 1..10 (false: the reason on `err`, a usage mistake).
bool readProfile(const std::string& operand, int& number, std::ostream& err)
{
    const std::optional<int> n = positiveNumber(operand, kProfileCount);
    if (!n) {
        err << "PROFIL : un numéro de profil de 1 à 10 est attendu : " << operand << "\n";
        return false;
    }
    number = *n;
    return true;
}

// A number in range can still name a hidden profile. Only shown profiles are changed.
bool shownProfile(const RoadSession& road, int number, std::ostream& err)
{
    if (road.profiles.tabShown(number))
        return true;
    err << "Erreur : le " << profileCaption(number) << " n'existe pas\n";
    return false;
}

void listElements(const RoadProfiles& profiles, bool json, std::ostream& out)
{
    if (!json) {
        for (const RoadElementRow& row : profiles.rows())
            out << formatRoadElement(row) << "\n";
        return;
    }
    out << roadElementsJson(profiles.rows()) << "\n";
}

// v_LONG typed, and left: the profile's elements take the length when its value changed.
void typeLength(RoadProfiles& profiles, const std::string& text)
{
    // The elements are committed only when the value really changed, so typing "50" over a length
    // of 50 commits nothing.
    const double before = profiles.lengthValue();
    profiles.setLengthText(text);
    if (profiles.lengthValue() != before)
        profiles.commitLength();
}

// The action on the opened project. kExitOk: saved next; anything else is the exit code.
int act(RoadSession& road, const RoadOptions& options, std::ostream& out, std::ostream& err, bool& save)
{
    RoadProfiles& profiles = road.profiles;
    RoadSchema& schema = road.schema;
    const std::vector<std::string>& operands = options.operands;
    // Only a declined profile deletion clears this flag. Usage mistakes return kExitUsage, and
    // every other refusal returns kExitFailure.
    save = true;
    if (options.action == "add") {
        int number = 0;
        if (!readProfile(operands[0], number, err))
            return kExitUsage;
        // Palette items are looked up by the TYPE operand with "Composant" in front: TYPE "X"
        // looks up "ComposantX".
        const PaletteItem* item = schema.paletteItem("Composant" + operands[1]);
        if (!item) {
            err << "Erreur : le type " << operands[1] << " n'est pas un élément des palettes du catalogue\n";
            return kExitFailure;
        }
        // Read before showTab, so that only a newly shown profile gets its length cleared.
        const bool hidden = !profiles.tabShown(number);
        profiles.showTab(number);
        profiles.selectTab(number);
        if (hidden)
            profiles.setLengthText({}); // as "+" shows a new profile
        // The length is typed after selecting the tab, so it applies to this profile.
        if (options.length)
            typeLength(profiles, *options.length);
        schema.chooseFamily(item->family);
        // Family "Reseau" goes on the bottom row, and every other family goes on the top row.
        const SchemaSlot* slot = schema.emptySlot(item->family == "Reseau" ? SlotRow::Bottom : SlotRow::Top);
        // Success means a new identifier appeared: a drop that returns true without raising lastId
        // still exits with failure.
        const int before = profiles.lastId();
        if (!slot || !schema.drop(item->name, slot->name) || profiles.lastId() == before)
            return kExitFailure;
        const RoadElementRow& row = *profiles.row(profiles.lastId());
        out << "Élément ajouté : " << formatRoadElement(row) << "\n";
        return kExitOk;
    }
    if (options.action == "width" || options.action == "diameter") {
        const RoadElementRow* row = selectElement(road, operands[0], err);
        if (!row)
            return kExitFailure;
        const SchemaSlot* slot = schema.slotOfElement(row->ID);
        const bool width = options.action == "width";
        // A width needs a "Voirie" element on a top-row slot, and a diameter needs a bottom-row
        // slot. Both need the slot's input to be visible.
        if (!slot || (width ? row->FAMI != "Voirie" || slot->row != SlotRow::Top || !slot->input.visible
                            : slot->row != SlotRow::Bottom || !slot->input.visible)) {
            err << "Erreur : l'élément " << row->ID << (width ? " n'a pas de largeur à saisir" : " n'a pas de diamètre à choisir")
                << "\n";
            return kExitFailure;
        }
        // The element is looked up again by this id for printing, so the output shows its state
        // after the change.
        const int id = row->ID;
        if (width) {
            schema.widthEntered(slot->n);
            if (!schema.widthLeft(slot->n, operands[1], true))
                return kExitFailure;
        } else if (!schema.diameterChosen(slot->n, operands[1])) {
            // Lists the slot's choices separated by ", ": {"200","300"} gives "200, 300".
            std::string offered;
            for (const std::string& choice : slot->choices)
                offered += (offered.empty() ? "" : ", ") + choice;
            err << "Erreur : le diamètre " << operands[1] << " n'est pas proposé pour l'élément " << id << " ("
                << offered << ")\n";
            return kExitFailure;
        }
        out << "Élément : " << formatRoadElement(*profiles.row(id)) << "\n";
        return kExitOk;
    }
    // Both length and delete-profile take a profile number first, which must name a shown profile
    // and is then selected.
    int number = 0;
    if (!readProfile(operands[0], number, err))
        return kExitUsage;
    if (!shownProfile(road, number, err))
        return kExitFailure;
    profiles.selectTab(number);
    if (options.action == "length") {
        // The parser checks only the --length option, so the bare VALEUR operand is checked here.
        if (!wholeNumber(operands[1])) {
            err << "VALEUR : un nombre entier de mètres est attendu : " << operands[1] << "\n";
            return kExitUsage;
        }
        typeLength(profiles, operands[1]);
        out << profileCaption(number) << " : longueur d'application " << profiles.lengthText() << " ml\n";
        return kExitOk;
    }
    // delete-profile
    if (!profiles.deleteSelectedProfile()) {
        // A refusal on profile 1 is a failure. On any other profile it means the profile is kept,
        // which is a success with nothing saved.
        if (number == 1)
            return kExitFailure;
        // This makes runRoadCommand return before the recalculation and the save.
        save = false;
        out << profileCaption(number) << " conservé ; rien n'est enregistré.\n";
        return kExitOk;
    }
    out << profileCaption(number) << " supprimé\n";
    return kExitOk;
}

} // namespace

// The order is parse, open, check that it is a road project, and build the session. Then list only
// prints, while every other action acts, recalculates and saves.
int runRoadCommand(const CommandContext& context)
{
    RoadOptions options;
    if (!parseOptions(context.args, options, context.err))
        return kExitUsage;
    CliUserPort port(context.err, options.answerNo);
    CommandEngine command(context, port);
    if (!command.usable())
        return kExitFailure;
    Engine& engine = command.engine;
    Project project(engine, port);
    if (!project.openFile(options.project))
        return kExitFailure;
    // Only a project whose TypeProjet is "V" is accepted.
    if (engine.global().TypeProjet != "V") {
        context.err << "Erreur : " << options.project << " n'est pas un projet de voirie\n";
        return kExitFailure;
    }
    RoadSession road(engine, port, project);
    // Listing changes nothing, so it returns without a recalculation or a save.
    if (options.action == "list") {
        listElements(road.profiles, options.json, context.out);
        return command.exitCode(kExitOk);
    }
    bool save = true;
    const int code = act(road, options, context.out, context.err, save);
    // Any nonzero code, or a declined save, returns here, so the project files stay as they were.
    if (code != kExitOk || !save)
        return command.exitCode(code);
    // The empty input list means only the road change is recalculated and saved.
    return command.exitCode(typeCalculateAndSave(engine, project, {}, context.out, context.err));
}

} // namespace kelvo::cli

/*
 * Turns the value, tick and tree-cell options of the project commands into TypedInput records,
 * checks them against the engine's bound inputs, and replays them on an Engine in command-line
 * order. It also grades the reading of the application folder as Complete, Incomplete or Unusable
 * and folds that grade into exit codes. It holds the open, recalculate, select-lot sequence used
 * by export, and the type, recalculate, save sequence used by new and set.
 */
#include "inputs.h"

#include "base/numbers.h"
#include "base/text.h"
#include "calc/engine.h"
#include "calc/treegrids.h"
#include "command.h"
#include "project/project.h"

#include <cmath>
#include <ostream>

namespace kelvo::cli {

namespace {

// "n" of "n=..." or "Vn=...": a variable number 1..5000 written with digits only.
std::optional<int> variableNumber(std::string_view digits)
{
    // The digit-only test comes before parseInteger so that signs, spaces and decimal points never
    // reach it: "+5", " 5" and "5.0" are refused, while "0" and "5001" fail the range.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const std::optional<long long> number = parseInteger(digits);
    if (!number || *number < 1 || *number > 5000)
        return std::nullopt;
    return static_cast<int>(*number);
}

} // namespace

bool parseTypedValue(const std::string& text, TypedInput& typed)
{
    const std::size_t equal = text.find('=');
    if (equal == std::string::npos || text.empty() || text[0] != 'V')
        return false;
    // substr(1, equal - 1) is the text between 'V' and the first '=': for "V12=3.5", equal is 3
    // and the number read is "12".
    const std::optional<int> number = variableNumber(std::string_view(text).substr(1, equal - 1));
    if (!number)
        return false;
    const std::string_view value = std::string_view(text).substr(equal + 1);
    typed = TypedInput{};
    typed.variable = *number;
    // An empty VALUE, as in "V12=", is accepted with value left nullopt, which later empties the
    // field.
    if (value.empty())
        return true;
    typed.value = parseDecimal(value);
    // A VALUE made only of spaces or tabs is refused even if parseDecimal reads it, and so are
    // infinities and NaN. On refusal `typed` has already been overwritten, so callers must ignore
    // it.
    return typed.value.has_value() && std::isfinite(*typed.value) && value.find_first_not_of(" \t") != std::string::npos;
}

bool parseTick(const std::string& text, TypedInput& typed)
{
    const std::size_t equal = text.find('=');
    if (equal == std::string::npos)
        return false;
    const std::optional<int> number = variableNumber(std::string_view(text).substr(0, equal));
    const std::string_view value = std::string_view(text).substr(equal + 1);
    // Unlike --set there is no 'V' prefix, and only the exact texts "0" and "1" count: "12=1"
    // ticks cv_12, while "12=true" is refused.
    if (!number || (value != "0" && value != "1"))
        return false;
    typed = TypedInput{};
    typed.checkBox = true;
    typed.variable = *number;
    typed.ticked = value == "1";
    return true;
}

bool parseTreeCell(const std::string& text, TypedInput& typed)
{
    // Reuses the --set syntax by adding the 'V': "40=2" is read as "V40=2", then the variable must
    // belong to a tree or shrub grid.
    if (!parseTypedValue("V" + text, typed) || !isTreeCell(typed.variable))
        return false;
    typed.treeCell = true;
    return true;
}

std::string treeCellMistake(const std::string& text)
{
    return "--tree : n=VALEUR attendu (n une case des formulaires d'arbres et d'arbustes, VALEUR un nombre ou "
           "vide) : " + text;
}

std::string typedValueMistake(const std::string& text)
{
    return "Vn=VALEUR attendu (n de 1 à 5000, VALEUR un nombre ou vide) : " + text;
}

std::string tickMistake(const std::string& text)
{
    return "--tick : n=0 ou n=1 attendu (n de 1 à 5000) : " + text;
}

OptionRead readSharedOption(const std::vector<std::string>& args, std::size_t& i, std::vector<TypedInput>& inputs,
                            bool& abortQuestions, std::ostream& err)
{
    const std::string& arg = args[i];
    // Returns NotShared without moving i, so the caller reads the same argument as its own option.
    // On Read, i is left on the value and the caller's loop increment steps past it.
    if (arg != "--set" && arg != "--tick" && arg != "--tree" && arg != "--answer")
        return OptionRead::NotShared;
    if (i + 1 >= args.size()) {
        err << arg << " : une valeur est attendue\n";
        return OptionRead::Mistake;
    }
    const std::string& value = args[++i];
    TypedInput typed;
    if (arg == "--answer") {
        if (value != "yes" && value != "abort") {
            err << "--answer : yes ou abort attendu : " << value << "\n";
            return OptionRead::Mistake;
        }
        // A later --answer replaces an earlier one.
        abortQuestions = value == "abort";
    } else if (arg == "--set") {
        if (!parseTypedValue(value, typed)) {
            err << "--set : " << typedValueMistake(value) << "\n";
            return OptionRead::Mistake;
        }
        inputs.push_back(typed);
    } else if (arg == "--tree") {
        if (!parseTreeCell(value, typed)) {
            err << treeCellMistake(value) << "\n";
            return OptionRead::Mistake;
        }
        inputs.push_back(typed);
    } else {
        if (!parseTick(value, typed)) {
            err << tickMistake(value) << "\n";
            return OptionRead::Mistake;
        }
        inputs.push_back(typed);
    }
    return OptionRead::Read;
}

bool readProjectKind(const std::string& value, std::string& kind, std::ostream& err)
{
    if (value != "B" && value != "V") {
        err << "--kind : B (bâtiment) ou V (voirie) attendu : " << value << "\n";
        return false;
    }
    kind = value;
    return true;
}

void typeInputs(Engine& engine, const std::vector<TypedInput>& inputs)
{
    // Entries are replayed in vector order, which is command-line order, so a later value for the
    // same variable is typed last.
    for (const TypedInput& input : inputs) {
        if (input.checkBox)
            engine.checkBoxClicked(input.variable, input.ticked);
        else if (input.treeCell)
            engine.treeCellChanged(input.variable, input.value);
        else
            engine.inputChanged(input.variable, input.value);
    }
}

bool inputsExist(const Engine& engine, const std::vector<TypedInput>& inputs, std::ostream& err)
{
    for (const TypedInput& input : inputs) {
        if (input.treeCell)
            continue; // tree cells are checked against the three grids when parsed
        const std::string number = std::to_string(input.variable);
        const std::string name = (input.checkBox ? "cv_" : "ev_") + number;
        // A non-zero result from find counts as bound. The first entry with no ev_ or cv_ of its
        // number stops the check with its message.
        if (engine.boundInputs().find(name) != 0)
            continue;
        if (input.checkBox)
            err << "--tick : aucune case " << name << " ne modifie la variable V" << number
                << " ; rien n'est enregistré.\n";
        else
            err << "--set : aucune saisie " << name << " ne modifie la variable V" << number
                << " ; rien n'est enregistré.\n";
        return false;
    }
    return true;
}

ApplicationData loadApplication(Engine& engine, std::ostream& err)
{
    if (engine.loadApplicationData())
        return ApplicationData::Complete;
    // SommesPretes is read only after a failed load. When it is false the command cannot run at
    // all; otherwise it goes on with partial data.
    if (!engine.global().SommesPretes) {
        err << "Erreur : le modèle de calcul de " << shownInMessage(engine.global().FichierInit)
            << " n'a pas pu être lu\n";
        return ApplicationData::Unusable;
    }
    return ApplicationData::Incomplete;
}

int exitCodeWith(ApplicationData state, int code)
{
    // Only success is downgraded: Incomplete with 0 gives 1, while a usage error 2 or a failure 1
    // passes unchanged.
    return code == kExitOk && state != ApplicationData::Complete ? kExitFailure : code;
}

std::optional<ReportLines> openedLotReportLines(Engine& engine, Project& project, const std::string& path, int lot)
{
    if (!project.openFile(path))
        return std::nullopt;
    engine.fullRecalculation();
    // The lot is selected after the recalculation and before the lines are built, so the lines
    // belong to the requested lot.
    engine.selectLot(lot);
    return LoadReportLines(engine.priceBase(), project.texts().Nom, project.texts().Phase);
}

int typeCalculateAndSave(Engine& engine, Project& project, const std::vector<TypedInput>& inputs, std::ostream& out,
                         std::ostream& err)
{
    typeInputs(engine, inputs);
    engine.fullRecalculation();
    // Checked before the save, so a failed script leaves the project and price base files on disk
    // untouched.
    if (!engine.scriptFailures().empty()) {
        err << "Erreur : le calcul a échoué ; le projet n'est pas enregistré.\n";
        return kExitFailure;
    }
    if (!project.save())
        return kExitFailure;
    out << "Projet enregistré : " << engine.global().CheminProjet << "\n"
        << "Base de prix : " << engine.global().CheminBase << "\n";
    return kExitOk;
}

} // namespace kelvo::cli

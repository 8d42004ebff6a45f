// kelvovrd-cli [--appdir DIR] calc --base BASE.dpg [--kind B|V] [--set Vn=VALEUR ...] [--json]
// Runs the calculation engine without a window: the application folder's model, indices and
// catalogue; the price base read as opening a project reads it (quantities and coefficients as
// stored, never written back); the variables at the model's defaults; each --set typed into
// ev_<n> through the input-change sequence, in order (questions answered Yes, messages on
// standard error); then the full recalculation (links pass, DPGF refresh of lot 1) and the DPGF
// printed, as text or JSON.
// A project file (calc PROJET.am) is read by the project module's loader, which fills the same
// engine before printing (see runOnProject).

#include "command.h"

#include "calcoutput.h"
#include "cliuserport.h"

#include "base/error.h"
#include "base/numbers.h"
#include "calc/engine.h"

#include <cmath>
#include <optional>
#include <ostream>

namespace kelvo::cli {

namespace {

const char* const kUsage =
    "Usage : kelvovrd-cli [--appdir DOSSIER] calc --base BASE.dpg [--kind B|V] [--set Vn=VALEUR ...] [--json]\n";

struct TypedValue {
    int variable = 0;
    std::optional<double> value; // nullopt: the field emptied
};

struct CalcOptions {
    std::string base;
    std::string project;
    std::string kind = "B";
    std::vector<TypedValue> values;
    bool json = false;
};

bool parseTypedValue(const std::string& text, TypedValue& typed)
{
    const std::size_t equal = text.find('=');
    if (equal == std::string::npos || equal < 2 || text[0] != 'V')
        return false;
    const std::optional<long long> number = parseInteger(std::string_view(text).substr(1, equal - 1));
    if (!number || *number < 1 || *number > 5000 || text[1] == '+' || text[1] == '-' || text[1] == ' ')
        return false;
    const std::string_view value = std::string_view(text).substr(equal + 1);
    typed.variable = static_cast<int>(*number);
    if (value.empty()) {
        typed.value.reset();
        return true;
    }
    typed.value = parseDecimal(value);
    return typed.value.has_value() && std::isfinite(*typed.value) && value.find_first_not_of(" \t") != std::string::npos;
}

// Reads the command's arguments; on a mistake writes why and returns false.
bool parseOptions(const std::vector<std::string>& args, CalcOptions& options, std::ostream& err)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--json") {
            options.json = true;
        } else if (arg == "--base" || arg == "--kind" || arg == "--set") {
            if (i + 1 >= args.size()) {
                err << arg << " : une valeur est attendue\n";
                return false;
            }
            const std::string& value = args[++i];
            if (arg == "--base") {
                options.base = value;
            } else if (arg == "--kind") {
                if (value != "B" && value != "V") {
                    err << "--kind : B (bâtiment) ou V (voirie) attendu : " << value << "\n";
                    return false;
                }
                options.kind = value;
            } else {
                TypedValue typed;
                if (!parseTypedValue(value, typed)) {
                    err << "--set : Vn=VALEUR attendu (n de 1 à 5000, VALEUR un nombre ou vide) : " << value << "\n";
                    return false;
                }
                options.values.push_back(typed);
            }
        } else if (!arg.empty() && arg[0] == '-') {
            err << "Option inconnue : " << arg << "\n";
            return false;
        } else if (options.project.empty()) {
            options.project = arg;
        } else {
            err << "Un seul projet est attendu : " << arg << "\n";
            return false;
        }
    }
    if (options.base.empty() == options.project.empty()) {
        err << kUsage;
        return false;
    }
    return true;
}

// A project file: its loader belongs to the project module.
int runOnProject(const CalcOptions& options, Engine&, std::ostream& err)
{
    err << "La lecture d'un projet n'est pas encore disponible : " << options.project << "\n" << kUsage;
    return kExitUsage;
}

int runOnPriceBase(const CalcOptions& options, Engine& engine, std::ostream& err)
{
    engine.global().TypeProjet = options.kind;
    engine.applyDefaults();
    try {
        engine.loadPriceBase(options.base);
    } catch (const Error& e) {
        err << "Erreur : " << e.what() << "\n";
        return kExitFailure;
    }
    engine.global().CheminBase = options.base;
    // As an opened project: links pass and DPGF refresh, then the values typed in order.
    engine.linksPass();
    engine.refreshDpgf();
    for (const TypedValue& typed : options.values)
        engine.inputChanged(typed.variable, typed.value);
    engine.fullRecalculation();
    return kExitOk;
}

} // namespace

int runCalcCommand(const CommandContext& context)
{
    CalcOptions options;
    if (!parseOptions(context.args, options, context.err))
        return kExitUsage;
    CliUserPort port(context.err);
    Engine engine(port, {context.options.appDir, " ", {}});
    if (!engine.loadApplicationData() && !engine.global().SommesPretes) {
        context.err << "Erreur : le modèle de calcul de " << engine.global().FichierInit << " n'a pas pu être lu\n";
        return kExitFailure;
    }
    const int code = options.project.empty() ? runOnPriceBase(options, engine, context.err)
                                             : runOnProject(options, engine, context.err);
    if (code != kExitOk)
        return code;
    if (options.json)
        printCalculationJson(engine, context.out);
    else
        printDpgfText(engine, context.out);
    return engine.scriptFailures().empty() ? kExitOk : kExitFailure;
}

} // namespace kelvo::cli

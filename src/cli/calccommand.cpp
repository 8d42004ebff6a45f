// kelvovrd-cli [--appdir DIR] calc --base BASE.dpg [--kind B|V] [--set Vn=VALEUR ...] [--json]
// kelvovrd-cli [--appdir DIR] calc PROJET.am [--set Vn=VALEUR ...] [--json]
// Runs the calculation engine without a window: the application folder's model, indices and
// catalogue; the price base read as opening a project reads it (quantities and coefficients as
// stored, never written back); the variables at the model's defaults; each --set typed into
// ev_<n> through the input-change sequence, in order (questions answered Yes, messages on
// standard error); then the full recalculation (links pass, DPGF refresh of lot 1) and the DPGF
// printed, as text or JSON.
// A project file (calc PROJET.am) is opened as "Ouvrir" opens it (its price base looked for
// beside it; the files are only read), then the same.

#include "command.h"

#include "calcoutput.h"
#include "cliuserport.h"
#include "inputs.h"

#include "base/error.h"
#include "calc/engine.h"
#include "project/project.h"

#include <optional>
#include <ostream>

namespace kelvo::cli {

namespace {

const char* const kUsage =
    "Usage : kelvovrd-cli [--appdir DOSSIER] calc --base BASE.dpg [--kind B|V] [--set Vn=VALEUR ...] [--json]\n"
    "        kelvovrd-cli [--appdir DOSSIER] calc PROJET.am [--set Vn=VALEUR ...] [--json]\n";

struct CalcOptions {
    std::string base;
    std::string project;
    std::string kind;
    std::vector<TypedInput> values;
    bool json = false;
};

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
                if (!readProjectKind(value, options.kind, err))
                    return false;
            } else {
                TypedInput typed;
                if (!parseTypedValue(value, typed)) {
                    err << "--set : " << typedValueMistake(value) << "\n";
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
    if (!options.project.empty() && !options.kind.empty()) {
        err << "--kind : le type d'un projet est celui de son fichier\n";
        return false;
    }
    return true;
}

// Opened as "Ouvrir" opens it; nothing is written.
int runOnProject(const CalcOptions& options, Engine& engine, UserPort& port, std::optional<ProjectSummary>& summary)
{
    Project project(engine, port);
    if (!project.openFile(options.project))
        return kExitFailure;
    typeInputs(engine, options.values);
    engine.fullRecalculation();
    const TGlobal& global = engine.global();
    summary = ProjectSummary{global.TypeProjet, project.texts().Nom, project.texts().Phase, global.CheminProjet,
                             global.CheminBase};
    return kExitOk;
}

int runOnPriceBase(const CalcOptions& options, Engine& engine, std::ostream& err)
{
    engine.global().TypeProjet = options.kind.empty() ? "B" : options.kind;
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
    typeInputs(engine, options.values);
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
    CommandEngine command(context, port);
    if (!command.usable())
        return kExitFailure;
    Engine& engine = command.engine;
    if (!inputsExist(engine, options.values, context.err))
        return kExitUsage;
    std::optional<ProjectSummary> project;
    const int code = options.project.empty() ? runOnPriceBase(options, engine, context.err)
                                             : runOnProject(options, engine, port, project);
    if (code != kExitOk)
        return code;
    if (options.json)
        printCalculationJson(engine, context.out, project ? &*project : nullptr);
    else
        printDpgfText(engine, context.out, project ? &*project : nullptr);
    // A file of the application folder that could not be read fails the command too, once the
    // DPGF is printed.
    return command.exitCode(engine.scriptFailures().empty() ? kExitOk : kExitFailure);
}

} // namespace kelvo::cli

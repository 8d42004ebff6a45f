// kelvovrd-cli [--appdir DIR] new --kind B|V --base BASE.dpg --out PROJET.am [--name TEXTE] [--phase TEXTE]
//                                   [--set Vn=VALEUR ...] [--tick n=0|1 ...] [--answer yes|abort]
// Creates a project as "Nouveau" does (the price base chosen, the model's defaults, quantities and
// coefficients reset for a new project), takes the title and phase given, types the values and ticks in the order given, runs the
// full recalculation and saves it under PROJET.am with its own price base PROJET.dpg beside it.
// A refused name, an unreadable price base or a failed calculation writes nothing.

#include "command.h"

#include "cliuserport.h"
#include "inputs.h"

#include "calc/engine.h"
#include "project/project.h"

#include <optional>
#include <ostream>

namespace kelvo::cli {

namespace {

const char* const kUsage = "Usage : kelvovrd-cli [--appdir DOSSIER] new --kind B|V --base BASE.dpg --out PROJET.am "
                           "[--name TEXTE] [--phase TEXTE] [--set Vn=VALEUR ...] [--tick n=0|1 ...] [--answer yes|abort]\n";

struct NewOptions {
    std::string kind;
    std::string base;
    std::string out;
    std::optional<std::string> name;
    std::optional<std::string> phase;
    std::vector<TypedInput> inputs;
    bool abortQuestions = false;
};

bool parseOptions(const std::vector<std::string>& args, NewOptions& options, std::ostream& err)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const OptionRead shared = readSharedOption(args, i, options.inputs, options.abortQuestions, err);
        if (shared == OptionRead::Mistake)
            return false;
        if (shared == OptionRead::Read)
            continue;
        const std::string& arg = args[i];
        if (arg != "--kind" && arg != "--base" && arg != "--out" && arg != "--name" && arg != "--phase") {
            err << "Option inconnue : " << arg << "\n" << kUsage;
            return false;
        }
        if (i + 1 >= args.size()) {
            err << arg << " : une valeur est attendue\n";
            return false;
        }
        const std::string& value = args[++i];
        if (arg == "--kind") {
            if (!readProjectKind(value, options.kind, err))
                return false;
        } else if (arg == "--name") {
            options.name = value;
        } else if (arg == "--phase") {
            options.phase = value;
        } else {
            (arg == "--base" ? options.base : options.out) = value;
        }
    }
    if (options.kind.empty() || options.base.empty() || options.out.empty()) {
        err << kUsage;
        return false;
    }
    return true;
}

} // namespace

int runNewCommand(const CommandContext& context)
{
    NewOptions options;
    if (!parseOptions(context.args, options, context.err))
        return kExitUsage;
    CliUserPort port(context.err, options.abortQuestions);
    port.openFiles.push_back(options.base);
    port.saveFiles.push_back(options.out);
    CommandEngine command(context, port);
    if (!command.usable())
        return kExitFailure;
    Engine& engine = command.engine;
    if (!inputsExist(engine, options.inputs, context.err))
        return kExitUsage;
    Project project(engine, port);
    if (!project.newProject(options.kind))
        return kExitFailure;
    if (options.name)
        project.setName(*options.name);
    if (options.phase)
        project.setPhase(*options.phase);
    return command.exitCode(typeCalculateAndSave(engine, project, options.inputs, context.out, context.err));
}

} // namespace kelvo::cli

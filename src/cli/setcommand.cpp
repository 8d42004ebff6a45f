// kelvovrd-cli [--appdir DIR] set PROJET.am Vn=VALEUR ... [--tick n=0|1 ...] [--tree n=VALEUR ...]
//     [--answer yes|abort]
// Opens a project as "Ouvrir" does, types the values and ticks in the order given, runs the full
// recalculation and saves the project file and its price base in place. A project that cannot be
// opened, or a failed calculation, writes nothing.

#include "command.h"

#include "cliuserport.h"
#include "inputs.h"

#include "calc/engine.h"
#include "project/project.h"

#include <ostream>

namespace kelvo::cli {

namespace {

const char* const kUsage = "Usage : kelvovrd-cli [--appdir DOSSIER] set PROJET.am Vn=VALEUR ... [--tick n=0|1 ...] "
                           "[--tree n=VALEUR ...] [--answer yes|abort]\n";

struct SetOptions {
    std::string project;
    std::vector<TypedInput> inputs;
    bool abortQuestions = false;
};

bool parseOptions(const std::vector<std::string>& args, SetOptions& options, std::ostream& err)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--set") {
            err << "Option inconnue : --set (les valeurs s'écrivent Vn=VALEUR)\n" << kUsage;
            return false;
        }
        const OptionRead shared = readSharedOption(args, i, options.inputs, options.abortQuestions, err);
        if (shared == OptionRead::Mistake)
            return false;
        if (shared == OptionRead::Read)
            continue;
        if (!arg.empty() && arg[0] == '-') {
            err << "Option inconnue : " << arg << "\n" << kUsage;
            return false;
        }
        if (options.project.empty()) {
            options.project = arg;
            continue;
        }
        TypedInput typed;
        if (!parseTypedValue(arg, typed)) {
            err << typedValueMistake(arg) << "\n";
            return false;
        }
        options.inputs.push_back(typed);
    }
    if (options.project.empty()) {
        err << kUsage;
        return false;
    }
    return true;
}

} // namespace

int runSetCommand(const CommandContext& context)
{
    SetOptions options;
    if (!parseOptions(context.args, options, context.err))
        return kExitUsage;
    CliUserPort port(context.err, options.abortQuestions);
    CommandEngine command(context, port);
    if (!command.usable())
        return kExitFailure;
    Engine& engine = command.engine;
    if (!inputsExist(engine, options.inputs, context.err))
        return kExitUsage;
    Project project(engine, port);
    if (!project.openFile(options.project))
        return kExitFailure;
    return command.exitCode(typeCalculateAndSave(engine, project, options.inputs, context.out, context.err));
}

} // namespace kelvo::cli

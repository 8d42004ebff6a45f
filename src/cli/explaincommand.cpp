// kelvovrd-cli [--appdir DIR] explain PROJET.am ARTICLE_ID [--lot N] [--json] [--depth D]
// "Pourquoi cette quantité ?" without a window: the project opened as "Ouvrir" opens it (nothing
// written), fully recalculated, then the explanation of one DPGF line: its amount, quantity,
// result R and every operand down to the typed values, the model's defaults and the road
// elements, as an indented tree or as JSON with the same content.

#include "command.h"

#include "cliuserport.h"
#include "inputs.h"

#include "base/numbers.h"
#include "calc/engine.h"
#include "calc/explainer.h"
#include "project/project.h"

#include <ostream>

namespace kelvo::cli {

namespace {

const char* const kUsage =
    "Usage : kelvovrd-cli [--appdir DOSSIER] explain PROJET.am ARTICLE [--lot N] [--json] [--depth D]\n";

struct ExplainCommandOptions {
    std::string project;
    std::string article;
    int lot = 1;
    int depth = -1;
    bool json = false;
};

bool readCount(const std::string& option, const std::string& text, int low, int high, int& out, std::ostream& err)
{
    const std::optional<long long> n = parseInteger(text);
    if (!n || *n < low || *n > high) {
        err << option << " : un nombre entier de " << low << " à " << high << " est attendu (" << text << ")\n";
        return false;
    }
    out = static_cast<int>(*n);
    return true;
}

bool parseOptions(const std::vector<std::string>& args, ExplainCommandOptions& options, std::ostream& err)
{
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--json") {
            options.json = true;
        } else if (arg == "--lot" || arg == "--depth") {
            if (i + 1 >= args.size()) {
                err << arg << " : une valeur est attendue\n";
                return false;
            }
            const bool lot = arg == "--lot";
            if (!readCount(arg, args[++i], lot ? 1 : 0, lot ? 12 : 1000, lot ? options.lot : options.depth, err))
                return false;
        } else if (!arg.empty() && arg[0] == '-') {
            err << "Option inconnue : " << arg << "\n";
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) {
        err << kUsage;
        return false;
    }
    options.project = positional[0];
    options.article = positional[1];
    return true;
}

} // namespace

int runExplainCommand(const CommandContext& context)
{
    ExplainCommandOptions options;
    if (!parseOptions(context.args, options, context.err))
        return kExitUsage;
    CliUserPort port(context.err);
    CommandEngine command(context, port);
    if (!command.usable())
        return kExitFailure;
    Engine& engine = command.engine;
    Project project(engine, port);
    if (!project.openFile(options.project))
        return kExitFailure;
    engine.fullRecalculation();
    Explainer explainer(engine.global().RepAppli);
    const Explanation explanation = explainer.explain(engine, options.article, {options.lot, options.depth});
    if (!explanation.ok) {
        context.err << explanation.error << "\n";
        return kExitFailure;
    }
    context.out << (options.json ? explanationJson(explanation) : explanationText(explanation));
    return command.exitCode(engine.scriptFailures().empty() ? kExitOk : kExitFailure);
}

} // namespace kelvo::cli

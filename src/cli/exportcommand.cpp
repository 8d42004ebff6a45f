// kelvovrd-cli [--appdir DIR] export PROJET.am --out FICHIER.xls|FICHIER.xlsx [--lot N] [--vierge]
// Opens a project as "Ouvrir" does (nothing is written back), makes lot N (default 1) the
// current lot, runs the full recalculation and writes that lot's DPGF as "Export Excel" does:
// priced, or blank with --vierge; .xlsx when the file name ends so, else .xls.

#include "command.h"

#include "cliuserport.h"
#include "inputs.h"

#include "base/numbers.h"
#include "calc/engine.h"
#include "calc/reportlines.h"
#include "output/xls/dpgfexport.h"
#include "project/project.h"

#include <ostream>

namespace kelvo::cli {

namespace {

// Printed on the error stream after an unknown option, or when the project or --out is missing.
const char* const kUsage =
    "Usage : kelvovrd-cli [--appdir DOSSIER] export PROJET.am --out FICHIER.xls|FICHIER.xlsx [--lot N] [--vierge]\n";

// Filled by parseOptions; an empty project or out after parsing means the command line is
// incomplete.
struct ExportOptions {
    std::string project;
    std::string out;
    int lot = 1;
    bool vierge = false;
};

bool parseOptions(const std::vector<std::string>& args, ExportOptions& options, std::ostream& err)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--vierge") {
            options.vierge = true;
        } else if (arg == "--out" || arg == "--lot") {
            if (i + 1 >= args.size()) {
                err << arg << " : une valeur est attendue\n";
                return false;
            }
            const std::string& value = args[++i];
            if (arg == "--out") {
                options.out = value;
            } else {
                const auto lot = parseInteger(value);
                // Text that parseInteger cannot read, or a number outside 1..12 such as 0 or 13,
                // is refused before any file is opened.
                if (!lot || *lot < 1 || *lot > 12) {
                    err << "--lot : un numéro de lot de 1 à 12 est attendu : " << value << "\n";
                    return false;
                }
                options.lot = static_cast<int>(*lot);
            }
        } else if (!arg.empty() && arg[0] == '-') {
            // Any unknown argument starting with '-' lands here, a lone "-" included, so it is
            // never taken as a project path.
            err << "Option inconnue : " << arg << "\n" << kUsage;
            return false;
        } else if (options.project.empty()) {
            options.project = arg;
        } else {
            err << "Un seul projet est attendu : " << arg << "\n";
            return false;
        }
    }
    if (options.project.empty() || options.out.empty()) {
        err << kUsage;
        return false;
    }
    return true;
}

} // namespace

int runExportCommand(const CommandContext& context)
{
    ExportOptions options;
    if (!parseOptions(context.args, options, context.err))
        return kExitUsage;
    CliUserPort port(context.err);
    CommandEngine command(context, port);
    if (!command.usable())
        return kExitFailure;
    Engine& engine = command.engine;
    Project project(engine, port);
    // Opens the file, recalculates, selects the lot, then builds the lines; nullopt means the open
    // failed and the port has already given the reason.
    const std::optional<ReportLines> opened = openedLotReportLines(engine, project, options.project, options.lot);
    if (!opened)
        return kExitFailure;
    const ReportLines& lines = *opened;
    std::string error;
    if (!ExportDPGFToExcel(lines.lot1, options.out, project.texts().Nom, project.texts().Phase, options.vierge,
                           error)) {
        context.err << "Erreur : " << error << "\n";
        return kExitFailure;
    }
    context.out << options.out << " : lot " << options.lot << " (" << lines.Vars.lot << "), "
                << (options.vierge ? "vierge" : "chiffré") << ", " << lines.lot1.size() << " lignes\n";
    // The workbook stays written even when a script failed during the recalculation. The exit code
    // still becomes 1, and exitCode also turns 0 into 1 when the application data was incomplete.
    return command.exitCode(engine.scriptFailures().empty() ? kExitOk : kExitFailure);
}

} // namespace kelvo::cli

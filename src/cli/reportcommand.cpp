// kelvovrd-cli [--appdir DIR] report PROJET.am [--lot N] [--template DPGF.FR3|DPGF_VIERGE.FR3|DESCRIPTIF.FR3]
//                                   (--pdf FICHIER | --rtf FICHIER)
// Opens the project as "Ouvrir" opens it (files only read), runs the full recalculation, makes
// lot N (default 1) the current lot and prints the template (default DPGF.FR3, read from the
// application folder) over its report lines into a PDF or RTF file. No display is needed: the
// fonts and the painting run on Qt's offscreen platform.

#include "command.h"

#include "cliuserport.h"
#include "inputs.h"

#include "base/error.h"
#include "base/numbers.h"
#include "calc/engine.h"
#include "calc/reportlines.h"
#include "output/report/printreport.h"
#include "output/report/reportpainter.h"
#include "output/report/rtfwriter.h"
#include "project/project.h"

#include <QGuiApplication>

#include <cstdio>
#include <ostream>

namespace kelvo::cli {

namespace {

const char* const kUsage =
    "Usage : kelvovrd-cli [--appdir DOSSIER] report PROJET.am [--lot N] "
    "[--template DPGF.FR3|DPGF_VIERGE.FR3|DESCRIPTIF.FR3] (--pdf FICHIER | --rtf FICHIER)\n";

struct ReportOptions {
    std::string project;
    int lot = 1;
    std::string templateName = report::kPricedDpgfTemplate;
    std::string pdf, rtf;
};

bool parseOptions(const std::vector<std::string>& args, ReportOptions& options, std::ostream& err)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--lot" || arg == "--template" || arg == "--pdf" || arg == "--rtf") {
            if (i + 1 >= args.size()) {
                err << arg << " : une valeur est attendue\n";
                return false;
            }
            const std::string& value = args[++i];
            if (arg == "--lot") {
                const std::optional<long long> lot = parseInteger(value);
                if (!lot || *lot < 1 || *lot > 12) {
                    err << "--lot : un numéro de lot de 1 à 12 est attendu : " << value << "\n";
                    return false;
                }
                options.lot = static_cast<int>(*lot);
            } else if (arg == "--template") {
                if (value != report::kPricedDpgfTemplate && value != report::kBlankDpgfTemplate &&
                    value != report::kDescriptiveTemplate) {
                    err << "--template : DPGF.FR3, DPGF_VIERGE.FR3 ou DESCRIPTIF.FR3 est attendu : " << value << "\n";
                    return false;
                }
                options.templateName = value;
            } else if (arg == "--pdf") {
                options.pdf = value;
            } else {
                options.rtf = value;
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
    if (options.project.empty() || options.pdf.empty() == options.rtf.empty()) {
        err << kUsage;
        return false;
    }
    return true;
}

// Qt's note about a missing runtime folder says nothing to the user of a command line.
void quietQtNotes(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// Fonts and painting need a GUI application; without a display it runs offscreen.
std::unique_ptr<QGuiApplication> guiApplication()
{
    if (QCoreApplication::instance())
        return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietQtNotes);
    static int argc = 1;
    static char name[] = "kelvovrd-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int runReportCommand(const CommandContext& context)
{
    ReportOptions options;
    if (!parseOptions(context.args, options, context.err))
        return kExitUsage;
    const auto application = guiApplication();
    CliUserPort port(context.err);
    CommandEngine command(context, port);
    if (!command.usable())
        return kExitFailure;
    Engine& engine = command.engine;
    Project project(engine, port);
    const std::optional<ReportLines> opened = openedLotReportLines(engine, project, options.project, options.lot);
    if (!opened)
        return kExitFailure;
    const ReportLines& lines = *opened;
    try {
        const report::PreparedReport prepared =
            report::prepareTemplate(engine.global().RepAppli, options.templateName, lines);
        if (!options.pdf.empty())
            report::writePdf(prepared, options.pdf, QString::fromStdString(project.texts().Nom));
        else
            report::writeRtf(prepared, options.rtf);
        context.out << (options.pdf.empty() ? options.rtf : options.pdf) << " : " << prepared.pages.size()
                    << " page(s)\n";
    } catch (const Error& e) {
        context.err << "Erreur : " << e.what() << "\n";
        return kExitFailure;
    }
    return command.exitCode(engine.scriptFailures().empty() ? kExitOk : kExitFailure);
}

} // namespace kelvo::cli

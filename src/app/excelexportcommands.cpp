/*
 * Exports the DPGF to an Excel file from two menu actions, one priced and one blank, which both
 * call exportDpgf. That method gets a target through ChooseTarget, which by default runs a save
 * dialog. Under a wait overlay, it then builds the report lines from the engine's price base with
 * the project's name and phase and writes them with ExportDPGFToExcel. A failure goes to the user
 * port as an error; on success the user is asked whether to open the file through OpenFile.
 */
#include "excelexportcommands.h"

#include "tformmainform.h"
#include "tformwait.h"

#include "calc/reportlines.h"
#include "output/xls/dpgfexport.h"
#include "project/project.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace kelvo {

namespace {

// The filter-change handler compares the chosen filter against these exact strings to pick the
// suffix.
const QString kXlsFilter = QStringLiteral("Fichiers Excels (*.xls)");
const QString kXlsxFilter = QStringLiteral("Classeur Excel 2007-365 (*.xlsx)");

// The overlay is closed whatever happens while it is up.
class WaitOverlay {
public:
    explicit WaitOverlay(const QString& message)
    {
        form_.SetMessage(message);
        form_.ShowOverlay();
    }
    ~WaitOverlay() { form_.HideOverlay(); }

private:
    TFormWAIT form_;
};

} // namespace

ExcelExportCommands::ExcelExportCommands(TFormMAINFORM& window, Project& project, UserPort& port)
    : window_(window), project_(project), port_(port)
{
    ChooseTarget = [this] { return chooseTargetWithDialog(); };
    // Opens the written file with the system's default application for its type.
    OpenFile = [](const std::string& file) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file)));
    };
    connect(window.miExportExcelChiffre, &QAction::triggered, this, &ExcelExportCommands::mmExportExcelClick);
    connect(window.miExportExcelVierge, &QAction::triggered, this, &ExcelExportCommands::Vierge2Click);
}

void ExcelExportCommands::mmExportExcelClick() { exportDpgf(false); }

void ExcelExportCommands::Vierge2Click() { exportDpgf(true); }

std::optional<std::string> ExcelExportCommands::chooseTargetWithDialog()
{
    const std::string& projectPath = window_.global().CheminProjet;
    // Starts in the project's folder, otherwise in the projects directory, otherwise in the home
    // folder.
    QString folder = projectPath.empty() ? QString::fromStdString(window_.global().RepProjets)
                                         : QFileInfo(QString::fromStdString(projectPath)).absolutePath();
    if (folder.isEmpty())
        folder = QDir::homePath();
    QFileDialog dialog(&window_, QStringLiteral("Export Excel"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({kXlsFilter, kXlsxFilter});
    dialog.setDefaultSuffix(QStringLiteral("xls"));
    dialog.selectFile(QStringLiteral("base de prix.xls"));
    // The proposed name and the added extension follow the chosen format.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        const QString suffix = filter == kXlsxFilter ? QStringLiteral("xlsx") : QStringLiteral("xls");
        dialog.setDefaultSuffix(suffix);
        dialog.selectFile(QStringLiteral("base de prix.") + suffix);
    });
    // Cancelling, or selecting nothing, gives no target, and exportDpgf then does nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

void ExcelExportCommands::exportDpgf(bool vierge)
{
    const std::optional<std::string> target = ChooseTarget();
    if (!target)
        return;
    bool saved = false;
    std::string error;
    {
        const QString message = QStringLiteral("Création du fichier excel en cours...");
        WaitOverlay overlay(message);
        if (OverlayShown)
            OverlayShown(message);
        const ReportLines lines =
            LoadReportLines(window_.engine().priceBase(), project_.texts().Nom, project_.texts().Phase);
        // On failure, error holds the message that port_.error shows below.
        saved = ExportDPGFToExcel(lines.lot1, *target, project_.texts().Nom, project_.texts().Phase, vierge, error);
    }
    if (!saved) {
        port_.error(error);
        return;
    }
    // Only a Yes answer opens the file.
    if (port_.ask(Severity::Information, "Voulez-vous ouvrir le fichier " + *target + " généré ?", Buttons::YesNo) ==
        Answer::Yes)
        OpenFile(*target);
}

} // namespace kelvo

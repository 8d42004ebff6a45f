/*
 * Reads a report template from the application folder and either runs it straight into the modal
 * preview or opens it in the designer, whose preview callback comes back into previewTemplate.
 * previewTemplate builds report data from the lines that LoadReportLines refilled, prepares the
 * pages, and hands the preview a closure that prepares them again for a new page format. The three
 * menu handlers refill the lines first and choose design mode from the global debug flag.
 */
#include "tformfrx.h"

#include "tformdesigner.h"
#include "treportpreview.h"

#include "output/report/printreport.h"
#include "output/report/reportdata.h"
#include "output/report/reportengine.h"
#include "output/report/reportsheet.h"
#include "output/report/reporttemplate.h"

#include "base/error.h"
#include "base/userport.h"
#include "calc/engine.h"
#include "project/project.h"

#include <QGuiApplication>
#include <QWidget>

#include <filesystem>

namespace kelvo {

TFormFRX::TFormFRX(Project& project, UserPort& port, QWidget* window)
    : QObject(window), project_(project), port_(port), window_(window)
{
    setObjectName(QStringLiteral("FormFRX"));
    // Both defaults block in exec(); a replacement can inspect the dialog without running its
    // event loop.
    ShowPreview = [](TReportPreview& preview) { preview.exec(); };
    ShowDesigner = [](TFormDesigner& designer) { designer.exec(); };
    WriteSpreadsheet = report::writeReportSpreadsheet;
}

void TFormFRX::LoadReportLines()
{
    lines_ = kelvo::LoadReportLines(project_.engine().priceBase(), project_.texts().Nom, project_.texts().Phase);
}

bool TFormFRX::PrintReport(const std::string& templateName, bool design)
{
    const std::string path =
        (std::filesystem::path(project_.engine().global().RepAppli) / templateName).string();
    report::ReportTemplate layout;
    try {
        // A missing or faulty file surfaces as Error; its message is shown and nothing opens.
        layout = report::readTemplate(path);
    } catch (const Error& e) {
        port_.error(e.what());
        return false;
    }
    if (!design)
        return previewTemplate(layout);
    TFormDesigner designer(std::move(layout), path, port_, window_);
    // The designer is a local that is destroyed before PrintReport returns, so this callback
    // cannot outlive the form it captures.
    designer.preview = [this](const report::ReportTemplate& edited) { previewTemplate(edited); };
    ShowDesigner(designer);
    return true;
}

bool TFormFRX::previewTemplate(const report::ReportTemplate& layout)
{
    report::ReportData data;
    report::PreparedReport prepared;
    try {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        data = report::makeReportData(lines_);
        prepared = report::prepareReport(layout, data);
        QGuiApplication::restoreOverrideCursor();
    } catch (const Error& e) {
        // The cursor is restored on both paths; without this the wait cursor would stay after a
        // failed preparation.
        QGuiApplication::restoreOverrideCursor();
        port_.error(e.what());
        return false;
    }
    // Captures copies of the template and the data, because the caller's layout and the local data
    // are gone when page setup later calls this to prepare the pages again with another page
    // format.
    auto reprepare = [layout, data](const report::PageFormat& page) {
        report::ReportTemplate copy = layout;
        copy.page = page;
        return report::prepareReport(copy, data);
    };
    TReportPreview preview(std::move(prepared), port_, reprepare, window_);
    preview.writeSpreadsheet = WriteSpreadsheet;
    ShowPreview(preview);
    return true;
}

void TFormFRX::print(const char* templateName)
{
    // Refilled before every print, so the report follows the lot as it is now.
    LoadReportLines();
    PrintReport(templateName, project_.engine().global().ModeDebug);
}

void TFormFRX::mmImprimerClick()
{
    print(report::kPricedDpgfTemplate);
}

void TFormFRX::Vierge1Click()
{
    print(report::kBlankDpgfTemplate);
}

void TFormFRX::Descriptif1Click()
{
    print(report::kDescriptiveTemplate);
}

} // namespace kelvo

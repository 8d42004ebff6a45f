#pragma once
// The report form: created once after the main window, it lives for the whole run and owns the
// report lines of the current lot (`lot1`, `Vars`), refilled before every print, and runs the
// templates of the "Imprimer" menu into the preview.

#include "calc/reportlines.h"
#include "output/report/preparedreport.h"
#include "output/report/reporttemplate.h"

#include <QObject>

#include <functional>
#include <string>

class QWidget;

namespace kelvo {

class Project;
class TFormDesigner;
class TReportPreview;
class UserPort;

class TFormFRX : public QObject {
    Q_OBJECT

public:
    TFormFRX(Project& project, UserPort& port, QWidget* window);

    // Refills the report lines from the current lot of the open project.
    void LoadReportLines();
    const ReportLines& lines() const { return lines_; }

    // Runs the template (read from the application folder) over the report lines and shows the
    // prepared report in the preview; with `design` (DEBUG mode) the template opens in the
    // designer instead, whose "Aperçu" runs the edited template the same way. A missing or faulty
    // template is shown as a French message naming the file, and nothing opens. False when
    // nothing was shown.
    bool PrintReport(const std::string& templateName, bool design);

    // Runs a template over the report lines into the preview; false (message shown) on failure.
    bool previewTemplate(const report::ReportTemplate& layout);

    // "Imprimer" > "DPGF" > "Chiffré", "Vierge"; "Imprimer" > "Descriptif".
    void mmImprimerClick();
    void Vierge1Click();
    void Descriptif1Click();

    // How a preview is shown (modal by default); tests replace it.
    std::function<void(TReportPreview&)> ShowPreview;
    // How the designer is shown (modal by default); tests replace it.
    std::function<void(TFormDesigner&)> ShowDesigner;
    // The spreadsheet export offered by the preview (the report's pages as one worksheet).
    std::function<void(const report::PreparedReport&, const std::string& path)> WriteSpreadsheet;

private:
    void print(const char* templateName);

    Project& project_;
    UserPort& port_;
    QWidget* window_;
    ReportLines lines_;
};

} // namespace kelvo

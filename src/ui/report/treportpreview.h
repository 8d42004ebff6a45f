#pragma once
// The preview of a prepared report (modal): the pages as the printer prints them, page by page,
// with navigation, zoom (whole page, page width, percentages), search, the outline of the
// chapters, page setup, printing through Qt's print dialog and export to PDF, RTF and
// spreadsheet. Files are chosen through the UserPort and written safely; a failed write is
// shown with its reason.

#include "output/report/preparedreport.h"
#include "output/report/reporttemplate.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QToolButton;
class QTreeWidget;

namespace kelvo {

class UserPort;

class TReportPage;

class TReportPreview : public QDialog {
    Q_OBJECT

public:
    enum class Zoom { WholePage, PageWidth, Percent };
    enum class ExportFormat { Pdf, Rtf, Spreadsheet };

    // `reprepare` runs the template again on another page (after page setup); may be empty.
    TReportPreview(report::PreparedReport prepared, UserPort& port,
                   std::function<report::PreparedReport(const report::PageFormat&)> reprepare, QWidget* parent = nullptr);
    ~TReportPreview() override;

    const report::PreparedReport& prepared() const { return prepared_; }
    int currentPage() const { return page_; } // 0-based
    int pageCount() const { return static_cast<int>(prepared_.pages.size()); }
    void showPage(int index);
    void setZoom(Zoom mode, double percent = 100);
    double pixelsPerMm() const;

    // The next occurrence after the one shown (or from the current page); false with a message
    // when there is none.
    bool findNext(const QString& text);
    // Writes the report in that format to `path`; false (the reason shown) when it fails.
    bool exportTo(const QString& path, ExportFormat format);
    // Asks for the file (through the UserPort), then exportTo.
    void exportAs(ExportFormat format);
    // Spreadsheet export of the prepared pages; set when a spreadsheet writer is available.
    std::function<void(const report::PreparedReport&, const std::string& path)> writeSpreadsheet;

    void printReport();
    void pageSetup();

    // Controls, by their object names: tbImprimer, tbExporter, tbMiseEnPage, tbPremiere,
    // tbPrecedente, sePage, lbPages, tbSuivante, tbDerniere, cbZoom, teRecherche, tbRechercher,
    // tvSommaire.
    QSpinBox* sePage = nullptr;
    QLabel* lbPages = nullptr;
    QComboBox* cbZoom = nullptr;
    QLineEdit* teRecherche = nullptr;
    QTreeWidget* tvSommaire = nullptr;
    QToolButton* tbExporter = nullptr;

protected:
    // The page view follows the size of its viewport in the two fitting zooms.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildOutline();
    void refresh();
    void zoomChosen(int index);

    report::PreparedReport prepared_;
    UserPort& port_;
    std::function<report::PreparedReport(const report::PageFormat&)> reprepare_;
    std::unique_ptr<QPrinter> printer_;
    QScrollArea* scroll_ = nullptr;
    TReportPage* pageView_ = nullptr;
    int page_ = 0;
    Zoom zoom_ = Zoom::PageWidth;
    double percent_ = 100;
    int foundPage_ = -1, foundItem_ = -1;
    QRectF highlight_;
};

} // namespace kelvo

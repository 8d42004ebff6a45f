/*
 * Shows a prepared report page by page in a modal dialog with a toolbar (print, export, page
 * setup, paging, zoom, search), an outline list and a scroll area holding one TReportPage that
 * renders the current page as an image. refresh is the one place that clamps the current page,
 * syncs the page spin box and counter, and redraws at the current scale with the search highlight;
 * navigation, zoom, search and viewport resizes all end there. Search position and highlight carry
 * from one findNext to the next and are cleared when the text changes or the pages are prepared
 * again. Page setup calls the reprepare closure, replaces prepared_ and rebuilds the outline.
 */
#include "treportpreview.h"

#include "output/report/reportpainter.h"
#include "output/report/rtfwriter.h"

#include "base/error.h"
#include "base/userport.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelvo {

// The page shown, drawn at the preview's scale, with the text found outlined.
class TReportPage : public QWidget {
public:
    // paintEvent fills the whole rectangle itself, so Qt need not erase the background first.
    explicit TReportPage(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

    // Renders again only when the page pointer, the scale or the highlight differ or there is no
    // image yet. The page is recognised by its address, so whoever replaces the pages passes
    // nullptr first to drop the cached image.
    void show(const report::PreparedPage* page, double pixelsPerMm, const QRectF& highlight)
    {
        if (page == page_ && pixelsPerMm == pixelsPerMm_ && highlight == highlight_ && !image_.isNull())
            return;
        page_ = page;
        // A null page yields an empty image, leaving the widget just its border: 24 by 24 pixels.
        image_ = page ? report::renderPage(*page, pixelsPerMm) : QImage();
        pixelsPerMm_ = pixelsPerMm;
        highlight_ = highlight;
        // The image plus a 12-pixel border on each side: a 210 mm page at 4 px/mm gives 840
        // pixels, so 864 for the widget.
        setFixedSize(image_.size() + QSize(2 * kBorder, 2 * kBorder));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        painter.drawImage(kBorder, kBorder, image_);
        painter.setPen(QPen(Qt::black, 1));
        // The frame sits one pixel outside the image on every side.
        painter.drawRect(QRect(kBorder - 1, kBorder - 1, image_.width() + 1, image_.height() + 1));
        if (!highlight_.isNull()) {
            painter.setPen(QPen(QColor(255, 140, 0), 2));
            // The highlight is in millimetres on the page; x = 20 mm at 4 px/mm lands at 12 + 80 =
            // 92 pixels.
            painter.drawRect(QRectF(kBorder + highlight_.x() * pixelsPerMm_, kBorder + highlight_.y() * pixelsPerMm_,
                                    highlight_.width() * pixelsPerMm_, highlight_.height() * pixelsPerMm_));
        }
    }

private:
    static constexpr int kBorder = 12;
    const report::PreparedPage* page_ = nullptr;
    QImage image_;
    double pixelsPerMm_ = 1;
    QRectF highlight_;
};

namespace {

// Adds a text-only button to the bar; the object name lets it be found by name.
QToolButton* toolButton(QToolBar* bar, const char* name, const QString& text, const QString& tip)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(tip);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(button);
    return button;
}

} // namespace

// reprepare may be empty; page setup then changes only the printer and keeps the pages.
TReportPreview::TReportPreview(report::PreparedReport prepared, UserPort& port,
                               std::function<report::PreparedReport(const report::PageFormat&)> reprepare, QWidget* parent)
    : QDialog(parent), prepared_(std::move(prepared)), port_(port), reprepare_(std::move(reprepare))
{
    setObjectName(QStringLiteral("TReportPreview"));
    setWindowTitle(QStringLiteral("Aperçu avant impression") +
                   (prepared_.name.isEmpty() ? QString() : QStringLiteral(" - ") + prepared_.name));
    setModal(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(1000, 760);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbApercu"));
    QToolButton* print = toolButton(bar, "tbImprimer", QStringLiteral("Imprimer..."), QStringLiteral("Imprimer le document"));
    tbExporter = toolButton(bar, "tbExporter", QStringLiteral("Exporter"), QStringLiteral("Enregistrer le document dans un fichier"));
    // InstantPopup opens the format menu on the first click instead of needing the arrow.
    tbExporter->setPopupMode(QToolButton::InstantPopup);
    auto* exportMenu = new QMenu(tbExporter);
    exportMenu->setObjectName(QStringLiteral("mnuExporter"));
    connect(exportMenu->addAction(QStringLiteral("Fichier PDF...")), &QAction::triggered, this,
            [this] { exportAs(ExportFormat::Pdf); });
    connect(exportMenu->addAction(QStringLiteral("Fichier RTF...")), &QAction::triggered, this,
            [this] { exportAs(ExportFormat::Rtf); });
    QAction* spreadsheet = exportMenu->addAction(QStringLiteral("Classeur Excel (XLS)..."));
    spreadsheet->setObjectName(QStringLiteral("miExporterXls"));
    connect(spreadsheet, &QAction::triggered, this, [this] { exportAs(ExportFormat::Spreadsheet); });
    // Checked each time the menu opens because writeSpreadsheet is a public member set after
    // construction (the report form assigns it once the preview exists).
    connect(exportMenu, &QMenu::aboutToShow, this, [this, spreadsheet] { spreadsheet->setEnabled(bool(writeSpreadsheet)); });
    tbExporter->setMenu(exportMenu);
    QToolButton* setup = toolButton(bar, "tbMiseEnPage", QStringLiteral("Mise en page..."), QStringLiteral("Format et marges du papier"));
    bar->addSeparator();
    QToolButton* first = toolButton(bar, "tbPremiere", QStringLiteral("|<"), QStringLiteral("Première page"));
    QToolButton* previous = toolButton(bar, "tbPrecedente", QStringLiteral("<"), QStringLiteral("Page précédente"));
    sePage = new QSpinBox(bar);
    sePage->setObjectName(QStringLiteral("sePage"));
    sePage->setToolTip(QStringLiteral("Page affichée"));
    bar->addWidget(sePage);
    lbPages = new QLabel(bar);
    lbPages->setObjectName(QStringLiteral("lbPages"));
    bar->addWidget(lbPages);
    QToolButton* next = toolButton(bar, "tbSuivante", QStringLiteral(">"), QStringLiteral("Page suivante"));
    QToolButton* last = toolButton(bar, "tbDerniere", QStringLiteral(">|"), QStringLiteral("Dernière page"));
    bar->addSeparator();
    cbZoom = new QComboBox(bar);
    cbZoom->setObjectName(QStringLiteral("cbZoom"));
    cbZoom->addItems({QStringLiteral("Page entière"), QStringLiteral("Largeur de page"), QStringLiteral("50 %"),
                      QStringLiteral("75 %"), QStringLiteral("100 %"), QStringLiteral("150 %"), QStringLiteral("200 %")});
    // Index 1 is "Largeur de page". The index signal is connected further down, so this selection
    // does not call zoomChosen.
    cbZoom->setCurrentIndex(1);
    bar->addWidget(cbZoom);
    bar->addSeparator();
    teRecherche = new QLineEdit(bar);
    teRecherche->setObjectName(QStringLiteral("teRecherche"));
    teRecherche->setPlaceholderText(QStringLiteral("Rechercher"));
    teRecherche->setClearButtonEnabled(true);
    teRecherche->setMaximumWidth(200);
    bar->addWidget(teRecherche);
    QToolButton* find = toolButton(bar, "tbRechercher", QStringLiteral("Suivant"), QStringLiteral("Rechercher le texte suivant"));

    tvSommaire = new QTreeWidget(this);
    tvSommaire->setObjectName(QStringLiteral("tvSommaire"));
    tvSommaire->setHeaderLabel(QStringLiteral("Sommaire"));
    tvSommaire->setRootIsDecorated(false);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("saPage"));
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    pageView_ = new TReportPage(scroll_);
    scroll_->setWidget(pageView_);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(tvSommaire);
    splitter->addWidget(scroll_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 780});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(splitter, 1);

    connect(print, &QToolButton::clicked, this, &TReportPreview::printReport);
    connect(setup, &QToolButton::clicked, this, &TReportPreview::pageSetup);
    connect(first, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(previous, &QToolButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(next, &QToolButton::clicked, this, [this] { showPage(page_ + 1); });
    connect(last, &QToolButton::clicked, this, [this] { showPage(pageCount() - 1); });
    // The spin box is 1-based. showPage also scrolls to the top, so it is skipped when the value
    // already names the current page.
    connect(sePage, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
        if (value - 1 != page_)
            showPage(value - 1);
    });
    connect(cbZoom, qOverload<int>(&QComboBox::currentIndexChanged), this, &TReportPreview::zoomChosen);
    connect(find, &QToolButton::clicked, this, [this] { findNext(teRecherche->text()); });
    connect(teRecherche, &QLineEdit::returnPressed, this, [this] { findNext(teRecherche->text()); });
    // A new text restarts the search from the current page; the old outline stays drawn until the
    // next refresh.
    connect(teRecherche, &QLineEdit::textChanged, this, [this] {
        foundPage_ = foundItem_ = -1;
        highlight_ = {};
    });
    // UserRole holds the 0-based page, UserRole + 1 the position in mm; 100 mm at 4 px/mm scrolls
    // to 400 pixels.
    connect(tvSommaire, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        showPage(item->data(0, Qt::UserRole).toInt());
        const double y = item->data(0, Qt::UserRole + 1).toDouble();
        scroll_->verticalScrollBar()->setValue(static_cast<int>(y * pixelsPerMm()));
    });
    // Forwards a single click to itemActivated so one click is enough to jump.
    connect(tvSommaire, &QTreeWidget::itemClicked, tvSommaire, &QTreeWidget::itemActivated);

    // Lets eventFilter see viewport resizes, which change the fitted zoom scales.
    scroll_->viewport()->installEventFilter(this);
    buildOutline();
    refresh();
}

TReportPreview::~TReportPreview() = default;

void TReportPreview::buildOutline()
{
    tvSommaire->clear();
    // Entries form a flat list; the panel is hidden when the report has no outline.
    for (const report::OutlineEntry& entry : prepared_.outline) {
        auto* item = new QTreeWidgetItem(tvSommaire, {entry.text});
        item->setData(0, Qt::UserRole, entry.page);
        item->setData(0, Qt::UserRole + 1, entry.y);
        item->setToolTip(0, QStringLiteral("Page %1").arg(entry.page + 1));
    }
    tvSommaire->setVisible(!prepared_.outline.empty());
}

double TReportPreview::pixelsPerMm() const
{
    // Screen pixels per mm: at 96 dpi, 96 / 25.4 ≈ 3.78, so 150 % gives ≈ 5.67. Without pages the
    // fit modes fall back to this formula.
    const double screen = logicalDpiX() / 25.4;
    if (zoom_ == Zoom::Percent || prepared_.pages.empty())
        return screen * percent_ / 100.0;
    // Clamped because page_ can still be out of range before refresh has run.
    const report::PreparedPage& page = prepared_.pages[static_cast<std::size_t>(std::clamp(page_, 0, pageCount() - 1))];
    // 28 pixels are kept free: twice the 12-pixel page border plus 4. A viewport 868 pixels wide
    // leaves 840, and a 210 mm page gives 840 / 210 = 4 px/mm.
    const QSize area = scroll_->viewport()->size() - QSize(24 + 4, 24 + 4);
    const double byWidth = area.width() / page.width;
    if (zoom_ == Zoom::PageWidth)
        return std::max(0.5, byWidth);
    // Whole page takes the smaller of the width and height fits; both fit modes stop at 0.5 px/mm.
    return std::max(0.5, std::min(byWidth, area.height() / page.height));
}

void TReportPreview::refresh()
{
    const int count = pageCount();
    // With no pages the index is 0, and no page is shown.
    page_ = count == 0 ? 0 : std::clamp(page_, 0, count - 1);
    {
        // Blocks valueChanged so syncing the box does not call back into showPage.
        const QSignalBlocker block(sePage);
        // With no pages the range is 0 to 1 and the box shows 1 beside " / 0 ".
        sePage->setRange(count == 0 ? 0 : 1, std::max(1, count));
        sePage->setValue(page_ + 1);
    }
    lbPages->setText(QStringLiteral(" / %1 ").arg(count));
    // The outline appears only on the page where the text was found.
    const QRectF highlight = foundPage_ == page_ ? highlight_ : QRectF();
    pageView_->show(count == 0 ? nullptr : &prepared_.pages[static_cast<std::size_t>(page_)], pixelsPerMm(), highlight);
}

void TReportPreview::showPage(int index)
{
    if (pageCount() == 0)
        return;
    page_ = std::clamp(index, 0, pageCount() - 1);
    refresh();
    // Each page change starts at the top of the page.
    scroll_->verticalScrollBar()->setValue(0);
}

void TReportPreview::setZoom(Zoom mode, double percent)
{
    zoom_ = mode;
    percent_ = percent;
    refresh();
}

void TReportPreview::zoomChosen(int index)
{
    // Indexed by the combo's position; the first two entries are the fit modes and are unused.
    static const double percents[] = {0, 0, 50, 75, 100, 150, 200};
    // Any index outside 0 to 6, such as -1 when the combo is emptied, leaves the zoom unchanged.
    if (index == 0)
        setZoom(Zoom::WholePage);
    else if (index == 1)
        setZoom(Zoom::PageWidth);
    else if (index > 1 && index < 7)
        setZoom(Zoom::Percent, percents[index]);
}

bool TReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    // Only the fit modes depend on the viewport size; percent zoom ignores resizes.
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize && zoom_ != Zoom::Percent)
        refresh();
    return QDialog::eventFilter(watched, event);
}

// Resumes one item after the last hit on that hit's page, or from the first item of the current
// page when nothing was found yet. When nothing follows, it searches once more from the start. The
// item index comes back through the out parameter.
bool TReportPreview::findNext(const QString& text)
{
    if (text.isEmpty())
        return false;
    int startPage = page_, startItem = 0;
    if (foundPage_ >= 0) {
        startPage = foundPage_;
        startItem = foundItem_ + 1;
    }
    int item = -1;
    report::FoundText found = report::findText(prepared_, text, startPage, startItem, &item);
    // Wraps only when the first search did not already begin at page 0, item 0; otherwise it would
    // repeat the same search.
    if (found.page < 0 && (startPage > 0 || startItem > 0)) // from the start again
        found = report::findText(prepared_, text, 0, 0, &item);
    if (found.page < 0) {
        foundPage_ = foundItem_ = -1;
        highlight_ = {};
        refresh();
        port_.message(Severity::Information, "Le texte « " + text.toStdString() + " » est introuvable.");
        return false;
    }
    foundPage_ = found.page;
    foundItem_ = item;
    highlight_ = found.rect;
    page_ = found.page;
    refresh();
    const double ppm = pixelsPerMm();
    // Scrolls so the centre of the hit is visible with 50 and 80 pixels of margin.
    scroll_->ensureVisible(static_cast<int>(found.rect.center().x() * ppm), static_cast<int>(found.rect.center().y() * ppm),
                           50, 80);
    return true;
}

// True when written. Error messages are shown as they are, other exceptions are prefixed with the
// file name, and a spreadsheet request without a writer returns false without any message.
bool TReportPreview::exportTo(const QString& path, ExportFormat format)
{
    try {
        const std::string file = path.toStdString();
        switch (format) {
        case ExportFormat::Pdf: report::writePdf(prepared_, file, prepared_.name); break;
        case ExportFormat::Rtf: report::writeRtf(prepared_, file); break;
        case ExportFormat::Spreadsheet:
            if (!writeSpreadsheet)
                return false;
            writeSpreadsheet(prepared_, file);
            break;
        }
        return true;
    } catch (const Error& e) {
        port_.error(e.what());
    } catch (const std::exception& e) {
        port_.error("Le fichier « " + path.toStdString() + " » n'a pas pu être écrit : " + e.what());
    }
    return false;
}

void TReportPreview::exportAs(ExportFormat format)
{
    struct Kind {
        const char* title;
        const char* filter;
        const char* suffix;
    };
    // Indexed by the ExportFormat value, so the rows must stay in the enum's order: PDF, RTF, then
    // spreadsheet.
    static const Kind kinds[] = {
        {"Exporter en PDF", "Document PDF (*.pdf)|*.pdf", "pdf"},
        {"Exporter en RTF", "Document RTF (*.rtf)|*.rtf", "rtf"},
        {"Exporter vers Excel", "Classeur Excel (*.xls)|*.xls|Classeur Excel 2007-365 (*.xlsx)|*.xlsx", "xls"},
    };
    const Kind& kind = kinds[static_cast<int>(format)];
    const std::optional<std::string> path = port_.chooseSaveFile(kind.title, kind.filter, kind.suffix, "");
    // A cancelled file choice exports nothing.
    if (path)
        exportTo(QString::fromStdString(*path), format);
}

void TReportPreview::printReport()
{
    if (prepared_.pages.empty())
        return;
    // Created on first use and kept, so the paper and printer chosen carry over between printing
    // and page setup.
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Full-page mode measures from the paper edge; paintReport draws at the printer's own
    // resolution.
    printer_->setFullPage(true);
    printer_->setDocName(prepared_.name);
    // Clears the range left by an earlier print so the dialog does not start with those pages.
    printer_->setFromTo(0, 0);
    QPrintDialog dialog(printer_.get(), this);
    dialog.setWindowTitle(QStringLiteral("Imprimer"));
    dialog.setMinMax(1, pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    report::PreparedReport chosen = prepared_;
    // From and to are 1-based and clamped; pages 2 to 4 of 10 copy indexes 1 to 3. The copy leaves
    // prepared_ whole.
    if (printer_->printRange() == QPrinter::PageRange && printer_->fromPage() > 0) {
        const int from = std::max(1, printer_->fromPage()), to = std::min(pageCount(), printer_->toPage());
        chosen.pages.assign(prepared_.pages.begin() + (from - 1), prepared_.pages.begin() + to);
    }
    report::paintReport(*printer_, chosen, printer_->resolution());
}

void TReportPreview::pageSetup()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!prepared_.pages.empty()) {
        const report::PreparedPage& page = prepared_.pages.front();
        // The dialog starts from the first page's size and side margins, with 10 mm at top and
        // bottom and landscape when the page is wider than tall.
        printer_->setPageLayout(QPageLayout(QPageSize(QSizeF(page.width, page.height), QPageSize::Millimeter),
                                            page.width > page.height ? QPageLayout::Landscape : QPageLayout::Portrait,
                                            QMarginsF(page.marginLeft, 10, page.marginRight, 10), QPageLayout::Millimeter));
    }
    QPageSetupDialog dialog(printer_.get(), this);
    dialog.setWindowTitle(QStringLiteral("Mise en page"));
    // Without a reprepare closure the dialog still updates the printer, but the pages stay as they
    // were.
    if (dialog.exec() != QDialog::Accepted || !reprepare_)
        return;
    const QPageLayout layout = printer_->pageLayout();
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    report::PageFormat format;
    format.width = full.width();
    format.height = full.height();
    format.marginLeft = margins.left();
    format.marginTop = margins.top();
    format.marginRight = margins.right();
    format.marginBottom = margins.bottom();
    try {
        // On failure the message is shown and the old pages are kept.
        prepared_ = reprepare_(format);
    } catch (const Error& e) {
        port_.error(e.what());
        return;
    }
    // The search position and outline point into the old pages.
    foundPage_ = foundItem_ = -1;
    highlight_ = {};
    // prepared_ was replaced above, so the page view's cached page address is stale; showing
    // nullptr forces refresh to render the new page, even if it sits at the same address.
    pageView_->show(nullptr, 1, {}); // the old pages are gone
    buildOutline();
    refresh();
}

} // namespace kelvo

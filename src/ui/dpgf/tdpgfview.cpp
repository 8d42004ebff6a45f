/*
 * Builds the DPGF tab. On the left are the tree over mdlot and its total footer. On the right are
 * the lots grid, the current-lot arrows, and the chapter grid with its footer. dpgfRefreshed() and
 * totalsChanged() bring the widgets up to date from the engine. User actions call the engine or
 * open forms, then reposition the tree by article ID. syncing_ marks selection changes made by
 * code, so the tree and lots-grid handlers do not feed them back, and busy() also refuses actions
 * while the engine's busy flags are set.
 */
#include "tdpgfview.h"

#include "chaptertablemodel.h"
#include "dpgfformat.h"
#include "dpgfitemdelegate.h"
#include "dpgftreemodel.h"
#include "lotstablemodel.h"
#include "tdpgftree.h"
#include "testimationpanel.h"
#include "tformduplicarticle.h"
#include "tformgarticle.h"
#include "tformgchapitre.h"
#include "tformgindices.h"
#include "tformglot.h"

#include "base/numbers.h"
#include "base/userport.h"
#include "calc/engine.h"
#include "calc/pricebaseediting.h"
#include "pricebase/pricebase.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QKeySequence>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace kelvo {

namespace {

// Starting widths in pixels of the six visible tree columns, ColID to ColTOTAL.
constexpr int kTreeWidths[] = {90, 133, 50, 40, 65, 70};
const QColor kSelectionColour(0x8A, 0x81, 0x6F);

// A bold white-on-dark caption bar in the header colour. setAutoFillBackground is needed for a
// plain QLabel to paint its Window colour.
QLabel* titleLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, DpgfTreeModel::kHeaderColour);
    colours.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(colours);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setMargin(3);
    return label;
}

// The read-only grids on the right: row selection, no editing, no focus rectangle and 20 px rows.
// They use the tree's selection colour in both active and inactive windows.
QTableView* gridView(const char* name, QWidget* parent)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->setAlternatingRowColors(true);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->setFocusPolicy(Qt::NoFocus); // no focus rectangle
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette colours = grid->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        colours.setColor(group, QPalette::Highlight, kSelectionColour);
    grid->setPalette(colours);
    return grid;
}

// The footer of a grid: its text right-aligned under one column.
class ColumnFooter : public QLabel {
public:
    // The label follows the header's resizes and layout changes so its text stays under its
    // column.
    ColumnFooter(QHeaderView* header, int column, const char* name, QWidget* parent)
        : QLabel(parent), header_(header), column_(column)
    {
        setObjectName(QLatin1String(name));
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont font = this->font();
        font.setBold(true);
        setFont(font);
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        connect(header, &QHeaderView::sectionResized, this, [this] { place(); });
        connect(header, &QHeaderView::geometriesChanged, this, [this] { place(); });
    }

    void place()
    {
        // Example: a header at x 1, with the column 300 px into the viewport and 70 px wide, gives
        // left 301 and right 371. On a 400 px label the right margin is 29 + 4 = 33, so the
        // right-aligned text ends 4 px inside the column's right edge.
        const int left = header_->x() + header_->sectionViewportPosition(column_);
        const int right = std::min(left + header_->sectionSize(column_), width());
        setContentsMargins(0, 0, std::max(width() - right, 0) + 4, 0);
    }

protected:
    // The label's own width enters place(), so it is recomputed on every resize as well.
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        place();
    }

private:
    QHeaderView* header_;
    int column_;
};

} // namespace

TDpgfView::TDpgfView(Engine& engine, UserPort& port, QWidget* parent)
    : QWidget(parent), engine_(engine), port_(port)
{
    setObjectName(QStringLiteral("DpgfView"));
    // Widgets and models are built first, then a first refresh fills them from the engine's
    // current data.
    build();
    dpgfRefreshed();
}

void TDpgfView::build()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    // The tree and its footer.
    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    cxDBTreeList1 = new TDpgfTree(this);
    cxDBTreeList1->setObjectName(QStringLiteral("cxDBTreeList1"));
    mdlotModel = new DpgfTreeModel(engine_, this);
    cxDBTreeList1->setModel(mdlotModel);
    cxDBTreeList1->setItemDelegate(new DpgfItemDelegate(cxDBTreeList1));
    cxDBTreeList1->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView* header = cxDBTreeList1->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    // Every column after ColTOTAL starts hidden; kTreeWidths has entries only up to ColTOTAL.
    for (int column = 0; column < DpgfTreeModel::ColumnCount; ++column) {
        if (column <= DpgfTreeModel::ColTOTAL) // never narrower than the column's caption
            header->resizeSection(column, std::max(kTreeWidths[column], header->sectionSizeHint(column)));
        else
            cxDBTreeList1->setColumnHidden(column, true);
    }
    // Gives the hidden coefficient column a width for when developer mode shows it.
    header->resizeSection(DpgfTreeModel::ColFORMULE_COEF, 80);
    // Column auto width: the title takes what the others leave.
    header->setSectionResizeMode(DpgfTreeModel::ColTITRE, QHeaderView::Stretch);
    lblFooterTotal = new ColumnFooter(header, DpgfTreeModel::ColTOTAL, "lblFooterTotal", this);
    left->addWidget(cxDBTreeList1, 1);
    left->addWidget(lblFooterTotal);
    layout->addLayout(left, 1);

    // The lots grid, the lot buttons and the chapter grid.
    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    lblTotalisation = titleLabel(QStringLiteral("TOTALISATION DES LOTS"), "lblTotalisation", this);
    cxGridTVSLOT = gridView("cxGridTVSLOT", this);
    lotsModel = new LotsTableModel(engine_, this);
    cxGridTVSLOT->setModel(lotsModel);
    cxGridTVSLOT->horizontalHeader()->resizeSection(LotsTableModel::ColNumber, 28);
    cxGridTVSLOT->horizontalHeader()->resizeSection(LotsTableModel::ColTotal, 85);
    cxGridTVSLOT->horizontalHeader()->setSectionResizeMode(LotsTableModel::ColName, QHeaderView::Stretch);
    // Leaves room for 12 rows at the 20 px row height set in gridView, plus the header and 4 px.
    cxGridTVSLOT->setFixedHeight(12 * 20 + cxGridTVSLOT->horizontalHeader()->sizeHint().height() + 4);

    lblLotEnCours = titleLabel(QStringLiteral("LOT EN COURS D'EDITION"), "lblLotEnCours", this);
    auto* buttons = new QHBoxLayout;
    BLOTPREV = new QToolButton(this);
    BLOTPREV->setObjectName(QStringLiteral("BLOTPREV"));
    BLOTPREV->setArrowType(Qt::LeftArrow);
    BLOTPREV->setToolTip(QStringLiteral("Lot précédent"));
    lblLot = new QLabel(this);
    lblLot->setObjectName(QStringLiteral("lblLot"));
    lblLot->setAlignment(Qt::AlignCenter);
    QFont bold = lblLot->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    lblLot->setFont(bold);
    BLOTNEXT = new QToolButton(this);
    BLOTNEXT->setObjectName(QStringLiteral("BLOTNEXT"));
    BLOTNEXT->setArrowType(Qt::RightArrow);
    BLOTNEXT->setToolTip(QStringLiteral("Lot suivant"));
    buttons->addWidget(BLOTPREV);
    buttons->addWidget(lblLot, 1);
    buttons->addWidget(BLOTNEXT);

    cxGridChapitre = gridView("cxGridChapitre", this);
    chapitreModel = new ChapterTableModel(engine_, this);
    cxGridChapitre->setModel(chapitreModel);
    cxGridChapitre->horizontalHeader()->resizeSection(ChapterTableModel::ColNUMERO, 28);
    cxGridChapitre->horizontalHeader()->resizeSection(ChapterTableModel::ColTOTAL, 85);
    cxGridChapitre->horizontalHeader()->setSectionResizeMode(ChapterTableModel::ColCHAPITRE, QHeaderView::Stretch);
    lblFooterChapitre =
        new ColumnFooter(cxGridChapitre->horizontalHeader(), ChapterTableModel::ColTOTAL, "lblFooterChapitre", this);

    right->addWidget(lblTotalisation);
    right->addWidget(cxGridTVSLOT);
    right->addSpacing(6);
    right->addWidget(lblLotEnCours);
    right->addLayout(buttons);
    right->addWidget(cxGridChapitre, 1);
    right->addWidget(lblFooterChapitre);
    auto* rightPanel = new QWidget(this);
    rightPanel->setObjectName(QStringLiteral("pnGrilles"));
    rightPanel->setLayout(right);
    // A fixed-width right panel leaves every change of window width to the tree.
    rightPanel->setFixedWidth(330);
    right->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rightPanel);

    // Popup menus.
    pmdpgf = new QMenu(this);
    pmdpgf->setObjectName(QStringLiteral("pmdpgf"));
    miOuvrirDescriptif = pmdpgf->addAction(QStringLiteral("Ouvrir descriptif de l'article"));
    miOuvrirDescriptif->setObjectName(QStringLiteral("miOuvrirDescriptif"));
    miSupprimerArticle = pmdpgf->addAction(QStringLiteral("Supprimer cet article"));
    miSupprimerArticle->setObjectName(QStringLiteral("miSupprimerArticle"));
    miPourquoi = pmdpgf->addAction(QStringLiteral("Pourquoi cette quantité ?"));
    miPourquoi->setObjectName(QStringLiteral("miPourquoi"));
    miPourquoi->setShortcut(QKeySequence(Qt::Key_F8)); // shown in the menu; the key is the view's own
    // WidgetWithChildrenShortcut makes F8 fire whenever focus is anywhere inside this view,
    // whether or not the menu is open.
    auto* explainKey = new QShortcut(QKeySequence(Qt::Key_F8), this);
    explainKey->setObjectName(QStringLiteral("F8Shortcut"));
    explainKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(explainKey, &QShortcut::activated, this, &TDpgfView::miPourquoiClick);
    mnuBasculerChapitre = pmdpgf->addMenu(QStringLiteral("Basculer ce chapitre sur un autre lot"));
    mnuBasculerChapitre->setObjectName(QStringLiteral("mnuBasculerChapitre"));
    mnuBasculerLigne = pmdpgf->addMenu(QStringLiteral("Basculer cette ligne sur un autre lot"));
    mnuBasculerLigne->setObjectName(QStringLiteral("mnuBasculerLigne"));
    pmChangeAffectLot = new QMenu(this);
    pmChangeAffectLot->setObjectName(QStringLiteral("pmChangeAffectLot"));

    // The current index, not the selection, drives the engine's current row, so keyboard moves
    // count too.
    connect(cxDBTreeList1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { cxDBTreeList1FocusedNodeChanged(current); });
    connect(cxDBTreeList1, &QTreeView::doubleClicked, this, &TDpgfView::cxDBTreeList1DblClick);
    connect(cxDBTreeList1, &QWidget::customContextMenuRequested, this, &TDpgfView::cxDBTreeList1MouseDown);
    // The lots grid reports its 0-based row; cxGridTVSLOTFocusedRecordChanged turns it into a lot
    // number.
    connect(cxGridTVSLOT->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { cxGridTVSLOTFocusedRecordChanged(current.row()); });
    connect(cxGridChapitre, &QTableView::clicked, this,
            [this](const QModelIndex& index) { cxGridChapitreCellClick(index.row()); });
    connect(cxGridChapitre, &QWidget::customContextMenuRequested, this, &TDpgfView::cxGridChapitreMouseDown);
    connect(BLOTNEXT, &QToolButton::clicked, this, &TDpgfView::BLOTNEXTClick);
    connect(BLOTPREV, &QToolButton::clicked, this, &TDpgfView::BLOTPREVClick);
    connect(miOuvrirDescriptif, &QAction::triggered, this, &TDpgfView::miOuvrirDescriptifClick);
    connect(miSupprimerArticle, &QAction::triggered, this, &TDpgfView::miSupprimerArticleClick);
    connect(miPourquoi, &QAction::triggered, this, &TDpgfView::miPourquoiClick);
}

TEstimationPanel* TDpgfView::EstimationPanel(QWidget* parent)
{
    // The panel is created on the first call with the parent given then; later calls return the
    // same panel and ignore their argument.
    if (!estimation)
        estimation = new TEstimationPanel(engine_, parent);
    return estimation;
}

bool TDpgfView::busy() const
{
    const TGlobal& global = engine_.global();
    // When any of the four is set, the user handlers in this view return without acting.
    return syncing_ || global.Occupe || global.SansRepositionnement || global.SynchroSuspendue;
}

int TDpgfView::execDialog(QDialog& dialog)
{
    // When ExecDialog is set, it runs the dialog in place of QDialog::exec, and its result is used
    // the same way.
    return ExecDialog ? ExecDialog(dialog) : dialog.exec();
}

int TDpgfView::CurrentRow() const
{
    return mdlotModel->rowOf(cxDBTreeList1->currentIndex());
}

void TDpgfView::SelectRow(int row)
{
    const QModelIndex index = mdlotModel->indexOfRow(row);
    // The flag is saved and restored rather than cleared, so a call made while syncing is already
    // on leaves it on.
    const bool wasSyncing = syncing_;
    syncing_ = true;
    if (index.isValid()) {
        cxDBTreeList1->setCurrentIndex(index);
        cxDBTreeList1->scrollTo(index);
    }
    syncing_ = wasSyncing;
    // The engine's current row is set here directly because syncing_ made the tree's
    // currentChanged handler ignore the move. A row with no index sets it to -1.
    engine_.setCurrentRow(index.isValid() ? row : -1);
    emit currentLineChanged();
}

// ---- Engine notifications ----------------------------------------------------------------------

void TDpgfView::dpgfRefreshed()
{
    syncing_ = true;
    mdlotModel->reset();
    // A model reset collapses every node, so the tree is expanded again each time.
    cxDBTreeList1->expandAll();
    try {
        // The tree's current line is restored from the engine's current row while syncing_ is on,
        // so it is not written back.
        const int row = engine_.dpgf().currentRow;
        const QModelIndex index = mdlotModel->indexOfRow(row);
        if (index.isValid()) {
            cxDBTreeList1->setCurrentIndex(index);
            cxDBTreeList1->scrollTo(index);
        }
    } catch (const std::exception& e) {
        port_.error("Erreur 501 :\r\n" + std::string(e.what()));
    }
    // The flag is set to false rather than restored before the caption and grids are updated.
    syncing_ = false;
    updateLotCaption();
    refreshGrids();
    emit currentLineChanged();
}

void TDpgfView::totalsChanged()
{
    refreshGrids();
}

void TDpgfView::refreshGrids()
{
    try {
        const bool wasSyncing = syncing_;
        syncing_ = true;
        lotsModel->refresh();
        chapitreModel->refresh();
        // With SansRepositionnement set, the lots grid keeps whatever row it had.
        if (!engine_.global().SansRepositionnement)
            focusLotRow(engine_.priceBase().lots.currentLot);
        const int chapterRow = engine_.dpgf().currentChapterRow;
        // An out-of-range chapter row leaves the chapter grid's current row as it was.
        if (chapterRow >= 0 && chapterRow < chapitreModel->rowCount())
            cxGridChapitre->setCurrentIndex(chapitreModel->index(chapterRow, 0));
        syncing_ = wasSyncing;
        double sum = 0.0;
        // Sums TOTAL over every mdlot row and shows the result with no decimals; the chapter
        // footer shows the chapter model's own sum with two.
        for (const MdlotRow& row : engine_.dpgf().mdlot)
            sum += row.TOTAL();
        lblFooterTotal->setText(QString::fromStdString(formatGrouped(sum, 0, engine_.groupSeparator())));
        lblFooterChapitre->setText(moneyText(chapitreModel->totalSum(), engine_.groupSeparator()));
        if (estimation)
            estimation->ShowTotal();
    } catch (const std::exception& e) {
        port_.error("Erreur 504 :\r\n" + std::string(e.what()));
    }
}

void TDpgfView::updateLotCaption()
{
    const int lot = engine_.priceBase().lots.currentLot;
    lblLot->setText(QString::fromStdString(lotCaption(lot)));
    // Lots run from 1 to PriceBase::kLots; the arrow that would go past either end is disabled.
    BLOTNEXT->setEnabled(lot != PriceBase::kLots);
    BLOTPREV->setEnabled(lot != 1);
}

void TDpgfView::focusLotRow(int lot)
{
    const bool wasSyncing = syncing_;
    syncing_ = true;
    // Lot numbers are 1-based and grid rows 0-based, so lot 3 is row 2.
    cxGridTVSLOT->setCurrentIndex(lotsModel->index(lot - 1, 0));
    syncing_ = wasSyncing;
}

// ---- Tab, filters, developer mode ----------------------------------------------------------------

void TDpgfView::TS9Show()
{
    cxDBTreeList1->expandAll();
    if (!cxGridTVSLOT->currentIndex().isValid())
        focusLotRow(engine_.priceBase().lots.currentLot);
    // When the tree has no current line yet, the first top-level row is selected through SelectRow
    // so the engine learns of it.
    if (!cxDBTreeList1->currentIndex().isValid() && mdlotModel->rowCount() > 0)
        SelectRow(mdlotModel->rowOf(mdlotModel->index(0, 0)));
}

void TDpgfView::SetDeveloperMode(bool on)
{
    cxDBTreeList1->setColumnHidden(DpgfTreeModel::ColFORMULE_COEF, !on);
}

void TDpgfView::mmAllpricesClick(bool ticked)
{
    // The filters are copied, one field changed and the whole set passed back, so the other filter
    // stays as it was.
    DpgfFilters filters = engine_.filters();
    filters.allArticles = ticked;
    engine_.setFilters(filters);
}

void TDpgfView::cbfilterPCClick(bool ticked)
{
    DpgfFilters filters = engine_.filters();
    filters.complementary = ticked;
    engine_.setFilters(filters);
}

// ---- Lots --------------------------------------------------------------------------------------------

void TDpgfView::switchLot(int lot)
{
    // Both arrows stay off during the switch, so a second click cannot start another one;
    // updateLotCaption turns them back on according to the new lot.
    BLOTNEXT->setEnabled(false);
    BLOTPREV->setEnabled(false);
    // The clamp makes a request of 0 or kLots + 1 still name a real lot.
    lot = std::clamp(lot, 1, PriceBase::kLots);
    // The grid is moved first, under syncing_, so its row-change signal does not call switchLot
    // again.
    focusLotRow(lot);
    engine_.selectLot(lot); // the refresh keeps no focus position
    updateLotCaption();
}

void TDpgfView::BLOTNEXTClick()
{
    if (!busy())
        switchLot(engine_.priceBase().lots.currentLot + 1);
}

void TDpgfView::BLOTPREVClick()
{
    if (!busy())
        switchLot(engine_.priceBase().lots.currentLot - 1);
}

void TDpgfView::cxGridTVSLOTFocusedRecordChanged(int row)
{
    // Moves made by code (busy covers syncing_) and moves while the tab is hidden are ignored.
    if (busy() || !isVisible() || row < 0 || row >= PriceBase::kLots)
        return;
    // Clicking the row of the lot already shown does nothing.
    if (row + 1 != engine_.priceBase().lots.currentLot)
        switchLot(row + 1);
}

// ---- Chapter grid ------------------------------------------------------------------------------------

void TDpgfView::cxGridChapitreCellClick(int row)
{
    // Ignored while miBasculerChapitreClick's move is running, and when the tree is empty.
    if (chapterMoveUnderWay_ || busy() || engine_.dpgf().mdlot.empty())
        return;
    try {
        // The engine learns the chosen chapter even when the row turns out to be out of range
        // below.
        engine_.setCurrentChapterRow(row);
        const auto& chapters = engine_.dpgf().dxchapitre;
        if (row < 0 || row >= static_cast<int>(chapters.size()))
            return;
        // The header line is found by the chapter's NUMERO; a chapter with no header line in the
        // tree selects nothing.
        const int header = engine_.dpgf().findRow(chapters[static_cast<std::size_t>(row)].NUMERO);
        if (header >= 0) {
            SelectRow(header);
            const QModelIndex index = mdlotModel->indexOfRow(header);
            // The tree scrolls again with PositionAtTop so the chapter's header sits at the top,
            // not just in view.
            cxDBTreeList1->scrollTo(index, QAbstractItemView::PositionAtTop);
        }
    } catch (const std::exception& e) {
        port_.error("Erreur 503 :\r\n" + std::string(e.what()));
    }
}

void TDpgfView::fillLotItems(QMenu* menu, int chapter, const std::function<void(int)>& chosen)
{
    menu->clear();
    const PriceBase& base = engine_.priceBase();
    for (int lot = 1; lot <= PriceBase::kLots; ++lot) {
        QAction* item = menu->addAction(QString::fromStdString(lotDisplayName(base, lot)));
        item->setObjectName(QStringLiteral("miLot%1").arg(lot));
        item->setCheckable(true);
        // The lot currently shown is ticked.
        item->setChecked(lot == base.lots.currentLot);
        // Chapter and lot share one integer. A chapter above 0 gives chapter * 100 + lot, so
        // chapter 3 to lot 5 is 305, which miBasculerChapitreClick splits back into 3 and 5. With
        // chapter 0 the code is the bare lot number.
        const int code = chapter > 0 ? chapter * 100 + lot : lot;
        item->setData(code);
        connect(item, &QAction::triggered, this, [chosen, code] { chosen(code); });
    }
}

void TDpgfView::cxGridChapitreMouseDown(const QPoint& position)
{
    const QModelIndex index = cxGridChapitre->indexAt(position);
    if (!index.isValid() || busy())
        return;
    cxGridChapitre->setCurrentIndex(index);
    engine_.setCurrentChapterRow(index.row());
    // The chapter number is the grid row plus one, so the second row moves chapter 2.
    fillLotItems(pmChangeAffectLot, index.row() + 1, [this](int code) { miBasculerChapitreClick(code); });
    pmChangeAffectLot->popup(cxGridChapitre->viewport()->mapToGlobal(position));
}

// ---- Tree ------------------------------------------------------------------------------------------------

void TDpgfView::cxDBTreeList1FocusedNodeChanged(const QModelIndex& current)
{
    if (syncing_ || engine_.global().Occupe)
        return;
    // An invalid index makes -1 the engine's current row.
    engine_.setCurrentRow(mdlotModel->rowOf(current));
    emit currentLineChanged();
}

void TDpgfView::cxDBTreeList1DblClick(const QModelIndex& index)
{
    if (busy())
        return;
    const MdlotRow* row = mdlotModel->rowAt(index);
    // A double-click on a header row does nothing.
    if (row && !row->H1)
        openArticle(mdlotModel->rowOf(index));
}

void TDpgfView::cxDBTreeList1MouseDown(const QPoint& position)
{
    const QModelIndex index = cxDBTreeList1->indexAt(position);
    if (!index.isValid() || busy())
        return;
    // The clicked line becomes current first, because pmdpgfPopup and the menu actions read the
    // tree's current index.
    SelectRow(mdlotModel->rowOf(index));
    pmdpgfPopup();
    pmdpgf->popup(cxDBTreeList1->viewport()->mapToGlobal(position));
}

void TDpgfView::pmdpgfPopup()
{
    const MdlotRow* row = mdlotModel->rowAt(cxDBTreeList1->currentIndex());
    const bool header = row && row->H1;
    const bool article = row && !row->H1;
    // A leaf is an article row with no variant children.
    const bool leaf = article && !row->hasChildren;
    miOuvrirDescriptif->setVisible(article);
    miPourquoi->setVisible(article);
    mnuBasculerChapitre->menuAction()->setVisible(header);
    // Only complementary leaf articles offer deletion.
    miSupprimerArticle->setVisible(leaf && row->PC);
    mnuBasculerLigne->menuAction()->setVisible(leaf);
    // A header row names its chapter through RACINE. Other rows pass 0, and for them the chapter
    // submenu is hidden.
    const int chapter = header ? chapterOfIdentifier(row->RACINE) : 0;
    fillLotItems(mnuBasculerChapitre, chapter, [this](int code) { miBasculerChapitreClick(code); });
    // Chapter 0 makes the codes plain lot numbers, which is what miBasculerLigneClick takes.
    fillLotItems(mnuBasculerLigne, 0, [this](int lot) { miBasculerLigneClick(lot); });
}

void TDpgfView::miOuvrirDescriptifClick()
{
    const int row = CurrentRow();
    const MdlotRow* line = mdlotModel->rowAt(cxDBTreeList1->currentIndex());
    if (line && !line->H1 && !busy())
        openArticle(row);
}

void TDpgfView::miPourquoiClick()
{
    if (!CurrentArticleId().empty() && !busy())
        emit explainRequested();
}

std::string TDpgfView::CurrentArticleId() const
{
    const MdlotRow* line = mdlotModel->rowAt(cxDBTreeList1->currentIndex());
    return line && !line->H1 ? line->ID : std::string();
}

void TDpgfView::miSupprimerArticleClick()
{
    const MdlotRow* line = mdlotModel->rowAt(cxDBTreeList1->currentIndex());
    if (!line || line->H1 || !line->PC || busy())
        return;
    const std::string id = line->ID;
    const int row = CurrentRow();
    // The scroll position is put back after the delete so the tree does not jump.
    const int scroll = cxDBTreeList1->verticalScrollBar()->value();
    engine_.setCurrentRow(row);
    if (!deleteComplementaryArticle(engine_, id))
        return;
    cxDBTreeList1->verticalScrollBar()->setValue(scroll);
    const int found = engine_.dpgf().findRow(id);
    // If the ID is gone, the line above the deleted one is selected, or the first line when the
    // deleted one was row 0.
    SelectRow(found >= 0 ? found : std::max(row - 1, 0));
}

void TDpgfView::miBasculerChapitreClick(int code)
{
    if (busy())
        return;
    chapterMoveUnderWay_ = true;
    // code / 100 is the chapter and code % 100 the lot. chapterMoveUnderWay_ stays up for the
    // whole move so the chapter grid's click handler keeps out.
    moveChapter(engine_, code / 100, code % 100);
    chapterMoveUnderWay_ = false;
}

void TDpgfView::miBasculerLigneClick(int lot)
{
    const MdlotRow* line = mdlotModel->rowAt(cxDBTreeList1->currentIndex());
    if (line && !line->H1 && !busy())
        moveLine(engine_, line->ID, lot);
}

// ---- Article editor and forms ---------------------------------------------------------------------------

void TDpgfView::followUpEdit(const std::string& id, int row, int scroll)
{
    // Every edit ends with a full recalculation before the tree is repositioned.
    engine_.fullRecalculation();
    cxDBTreeList1->verticalScrollBar()->setValue(scroll);
    const int found = id.empty() ? -1 : engine_.dpgf().findRow(id);
    // If the ID is still there, its line is selected. Otherwise, for an existing row, the line
    // above it is selected, clamped to the table, so row 0 falls back to row 0. With row -1 and no
    // ID, nothing is selected.
    if (found >= 0)
        SelectRow(found);
    else if (row >= 0)
        SelectRow(std::clamp(row - 1, 0, static_cast<int>(engine_.dpgf().mdlot.size()) - 1));
}

void TDpgfView::openArticle(int row)
{
    // row must be a valid mdlot index; every caller passes the row of a valid tree index.
    const MdlotRow& line = engine_.dpgf().mdlot[static_cast<std::size_t>(row)];
    const std::string id = line.ID;
    const int scroll = cxDBTreeList1->verticalScrollBar()->value();
    TFormGARTICLE editor(engine_, port_, this);
    editor.OpenForUpdate(id, line.hasChildren);
    if (execDialog(editor) != QDialog::Accepted)
        return;
    // A deleted article (Supprime) passes no ID, so the line above it is selected instead.
    followUpEdit(editor.Supprime ? std::string() : id, row, scroll);
}

void TDpgfView::miCreerArticleClick()
{
    if (busy())
        return;
    const int scroll = cxDBTreeList1->verticalScrollBar()->value();
    // DernierArticle is cleared before the form, so followUpEdit afterwards selects only an ID set
    // during this dialog, and nothing when it stays empty.
    engine_.global().DernierArticle.clear();
    TFormGARTICLE editor(engine_, port_, this);
    editor.OpenForInsert();
    if (execDialog(editor) != QDialog::Accepted)
        return;
    followUpEdit(engine_.global().DernierArticle, -1, scroll);
}

void TDpgfView::miDupliquerArticleClick()
{
    if (busy())
        return;
    const int scroll = cxDBTreeList1->verticalScrollBar()->value();
    const MdlotRow* line = mdlotModel->rowAt(cxDBTreeList1->currentIndex());
    engine_.global().DernierArticle.clear();
    // A header line, or no current line, passes an empty ID to the form.
    TFormDUPLICARTICLE form(engine_, port_, line && !line->H1 ? line->ID : std::string(), this);
    if (execDialog(form) != QDialog::Accepted)
        return;
    followUpEdit(engine_.global().DernierArticle, -1, scroll);
}

void TDpgfView::miGestionLotsClick()
{
    TFormGLOT form(engine_, port_, this);
    execDialog(form);
    // The DPGF is refreshed whatever the dialog returned.
    engine_.refreshDpgf();
}

void TDpgfView::miGestionChapitresClick()
{
    TFormGCHAPITRE form(engine_, port_, this);
    execDialog(form);
    engine_.refreshDpgf();
}

void TDpgfView::miIndicesClick()
{
    TFormGINDICES form(engine_, port_, 0, this);
    execDialog(form);
    engine_.refreshDpgf();
}

void TDpgfView::miCopierPrixClick()
{
    // Does nothing while busy.
    if (!busy())
        copyLot1Prices(engine_);
}

} // namespace kelvo

// The DPGF tab over the engine: the models under QAbstractItemModelTester, what the tree lists
// under the filters, the drawing rules as roles, lot switching, unit-price edits, the popup
// menus, deleting and moving from the tree.

#include "dpgffixture.h"

#include "calc/pricebaseediting.h"
#include "calc/totals.h"
#include "ui/dpgf/chaptertablemodel.h"
#include "ui/dpgf/dpgftreemodel.h"
#include "ui/dpgf/lotstablemodel.h"
#include "ui/dpgf/tdecimaledit.h"
#include "ui/dpgf/tdpgftree.h"
#include "ui/dpgf/testimationpanel.h"
#include "ui/dpgf/tformglot.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace kelvo::test {
namespace {

using Ids = std::vector<std::string>;

// Nine articles, each picked for one filter or drawing rule. In each entry the braces hold one
// tuple per lot: lot number, unit price, share, and for 0102 and 0103 a fourth value (0102's
// quantity 2 is what makes its price edit below add 2 x 0.5); a trailing true marks a
// complementary article.
struct DpgfView : DpgfFixture {
    void SetUp() override
    {
        DpgfFixture::SetUp();
        // 0101 generic without quantity, 0101A with one; 0102 complementary with a quantity,
        // 0103 without; 0104 shares 0.5 + 0.45; 0105 hidden in lot 1; chapter 02 without any
        // quantity; 1201 only in lot 12.
        auto start = makePriceBase({
            {"0101", "0", {{1, 10, 1}}},
            {"0101A", "4", {{1, 10, 1}}},
            {"0102", "", {{1, 5, 0, 2}}, true},
            {"0103", "", {{1, 5, 0, 0}}, true},
            {"0104", "10", {{1, 3, 0.5}, {2, 3, 0.45}}},
            {"0105", "3", {{1, 2, 1}}},
            {"0106", "2", {{1, 0, 1}}},
            {"0201", "0", {{1, 7, 1}}},
            {"1201", "6", {{12, 1, 1}}},
        });
        start->lots.lots[1].lines[6].ACTIF = 0;
        // Recalculates after hiding, so the totals the tests read back already leave out 0105's 3
        // x 2.
        use(*start);
    }

    DpgfTreeModel& model() { return *view->mdlotModel; }

    // ID of every row in display order, children indented by "  ".
    Ids shown()
    {
        // Walks only two levels, top rows and their direct children; a grandchild would not be
        // listed.
        Ids ids;
        for (int r = 0; r < model().rowCount(); ++r) {
            const QModelIndex top = model().index(r, 0);
            ids.push_back(top.data().toString().toStdString());
            for (int c = 0; c < model().rowCount(top); ++c)
                ids.push_back("  " + model().index(c, 0, top).data().toString().toStdString());
        }
        return ids;
    }

    QModelIndex cell(const std::string& id, int column)
    {
        // Goes through the engine's DPGF row list, so the index always matches the row the engine
        // holds for that ID.
        return model().indexOfRow(engine.dpgf().findRow(id), column);
    }
    QString text(const std::string& id, int column) { return cell(id, column).data().toString(); }
    QVariant role(const std::string& id, int column, int r) { return cell(id, column).data(r); }
};

TEST_F(DpgfView, ModelsStayConsistentThroughRefreshesLotSwitchesAndEdits)
{
    // Fatal mode aborts at the first signal or index that breaks the model contract, so every step
    // below is checked as it happens, not only the final state.
    QAbstractItemModelTester tree(view->mdlotModel, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester chapters(view->chapitreModel, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester lots(view->lotsModel, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Shows every price, then switches the complementary filter on and off and steps to the next
    // lot and back, so the testers see rows inserted and removed.
    view->mmAllpricesClick(true);
    view->cbfilterPCClick(true);
    view->cbfilterPCClick(false);
    view->BLOTNEXTClick();
    view->BLOTPREVClick();
    EXPECT_TRUE(model().setData(cell("0101A", DpgfTreeModel::ColPU), 12.5));
    engine.fullRecalculation();
    // An empty base empties the tree, but the chapter grid keeps its 15 rows: chapters do not
    // depend on the articles.
    engine.usePriceBase(*makePriceBase({}), {});
    engine.refreshDpgf();
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_EQ(view->chapitreModel->rowCount(), 15);
}

// Without "all prices" only lines with a quantity are listed, plus the generic 0101 that carries
// its variant 0101A, so 0103, 0201 and 1201 appear only with all prices. The complementary filter
// keeps 0102 (and 0103 under all prices). Chapter headers 01, 02 and 12 stay in every case, even
// with nothing under them.
TEST_F(DpgfView, FiltersChooseTheLinesAndEveryChapterKeepsItsHeader)
{
    struct Case {
        bool all, complementary;
        Ids ids;
    };
    const Case cases[] = {
        {false, false, {"01", "0101", "  0101A", "0102", "0104", "0105", "0106", "02", "12"}},
        {false, true, {"01", "0102", "02", "12"}},
        {true, false, {"01", "0101", "  0101A", "0102", "0103", "0104", "0105", "0106", "02", "0201", "12", "1201"}},
        {true, true, {"01", "0102", "0103", "02", "12"}},
    };
    for (const Case& c : cases) {
        view->mmAllpricesClick(c.all);
        view->cbfilterPCClick(c.complementary);
        EXPECT_EQ(shown(), c.ids) << c.all << c.complementary;
    }
}

TEST_F(DpgfView, RowsAreDrawnAsTheDpgfReads)
{
    using M = DpgfTreeModel;
    // Header rows: dark, white bold text, no amounts.
    EXPECT_EQ(role("01", M::ColID, Qt::BackgroundRole).value<QColor>(), QColor(0x44, 0x44, 0x44));
    // White bold text goes on the title column of a header row; its total cell stays empty.
    EXPECT_EQ(role("01", M::ColTITRE, Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_TRUE(role("01", M::ColTITRE, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(text("01", M::ColTITRE), "Chapitre 1");
    EXPECT_EQ(text("01", M::ColTOTAL), "");
    // A generic article listed for its variant: its amount cells empty.
    EXPECT_TRUE(role("0101", M::ColID, M::HasChildrenRole).toBool());
    for (int column : {M::ColQTE, M::ColUNITE, M::ColPU, M::ColTOTAL})
        EXPECT_EQ(text("0101", column), "") << column;
    EXPECT_EQ(cell("0101A", 0).parent(), cell("0101", 0));
    EXPECT_EQ(text("0101A", M::ColQTE), "4");
    EXPECT_EQ(text("0101A", M::ColPU), "10.00");
    // 4 x 10.00 = 40.00.
    EXPECT_EQ(text("0101A", M::ColTOTAL), "40.00");
    // Bold ID: a formula with a share here, or a complementary article.
    EXPECT_TRUE(role("0101A", M::ColID, Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(role("0102", M::ColID, Qt::FontRole).value<QFont>().bold());
    // Only the ID column turns bold; the title of the same line keeps the normal weight.
    EXPECT_FALSE(role("0102", M::ColTITRE, Qt::FontRole).value<QFont>().bold());
    // Complementary: green ID.
    EXPECT_EQ(role("0102", M::ColID, Qt::ForegroundRole).value<QColor>(), QColor(0x00, 0x80, 0x00));
    // Shares adding to 0.95: red quantity.
    EXPECT_EQ(role("0104", M::ColQTE, Qt::ForegroundRole).value<QColor>(), QColor(0xFF, 0x00, 0x00));
    // A quantity with no rule to apply gives no foreground role at all, so the view falls back to
    // its default colour.
    EXPECT_FALSE(role("0101A", M::ColQTE, Qt::ForegroundRole).isValid());
    // Inactive: grey, amount 0.
    EXPECT_EQ(role("0105", M::ColTITRE, Qt::ForegroundRole).value<QColor>(), QColor(0x88, 0x88, 0x88));
    // 0105 would be 3 x 2 = 6, but inactive lines show an amount of 0.00.
    EXPECT_EQ(text("0105", M::ColTOTAL), "0.00");
    EXPECT_EQ(role("0105", M::ColACTIF, Qt::CheckStateRole).toInt(), Qt::Checked); // "cache"
    // No unit price: empty cell, amount 0.00.
    view->mmAllpricesClick(true);
    // A zero unit price is drawn as an empty cell, while its total still reads 0.00 (quantity 2 x
    // 0).
    EXPECT_EQ(text("0106", M::ColPU), "");
    EXPECT_EQ(text("0106", M::ColTOTAL), "0.00");
    // Only PU and ACTIF of a line without children take edits.
    EXPECT_TRUE(model().flags(cell("0101A", M::ColPU)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model().flags(cell("0101A", M::ColACTIF)) & Qt::ItemIsUserCheckable);
    for (int column : {M::ColID, M::ColTITRE, M::ColQTE, M::ColUNITE, M::ColTOTAL})
        EXPECT_FALSE(model().flags(cell("0101A", column)) & Qt::ItemIsEditable) << column;
    // The generic line and the header refuse edits on PU as well, because only childless article
    // lines take them.
    EXPECT_FALSE(model().flags(cell("0101", M::ColPU)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model().flags(cell("01", M::ColPU)) & Qt::ItemIsEditable);
    // Visible columns and widths.
    for (int column = M::ColRecId; column < M::ColumnCount; ++column)
        EXPECT_TRUE(view->cxDBTreeList1->isColumnHidden(column)) << column;
    // Developer mode brings back the hidden coefficient column, which normal use keeps hidden with
    // the other columns from ColRecId on.
    view->SetDeveloperMode(true);
    EXPECT_FALSE(view->cxDBTreeList1->isColumnHidden(M::ColFORMULE_COEF));
}

TEST_F(DpgfView, AUnitPriceEditUpdatesTheFiguresAtOnce)
{
    TEstimationPanel* panel = view->EstimationPanel(view.get());
    const double before = base().lots.lots[1].total;
    const double project = engine.displayedTotalValue();
    // Only the difference reaches the totals: 4 x (12 - 10) = 8 on lot 1, on chapter 01 and on the
    // project total.
    ASSERT_TRUE(model().setData(cell("0101A", DpgfTreeModel::ColPU), 12.0)); // 4 x (12 - 10)
    EXPECT_EQ(base().lots.lots[1].total, before + 8);
    EXPECT_EQ(line(1, "0101A").PU, 12);
    EXPECT_EQ(text("0101A", DpgfTreeModel::ColTOTAL), "48.00");
    // Row 0 of the lots grid is lot 1.
    EXPECT_EQ(view->lotsModel->index(0, LotsTableModel::ColTotal).data().toString().toStdString(),
              formatMoney(before + 8, " "));
    // Chapter 01 holds every priced line of lot 1 (0201 has no quantity, 1201 sits in lot 12), so
    // its total equals the lot total.
    EXPECT_EQ(view->chapitreModel->index(0, ChapterTableModel::ColTOTAL).data().toString().toStdString(),
              formatMoney(before + 8, " "));
    EXPECT_EQ(panel->teTOTAL->text().toStdString(), formatMoney(project + 8, " "));
    // use() cleared this flag, so it is the edit that sets it again.
    EXPECT_TRUE(engine.global().BaseModifiee);

    // The tree's own editor: "," or "." as separator, posted through the model.
    QAbstractItemDelegate* delegate = view->cxDBTreeList1->itemDelegate();
    const QModelIndex pu = cell("0102", DpgfTreeModel::ColPU);
    // The delegate makes a TDecimalEdit for the PU column, which is what lets a comma stand for
    // the decimal point.
    std::unique_ptr<QWidget> editor(delegate->createEditor(view->cxDBTreeList1->viewport(), {}, pu));
    auto* field = qobject_cast<TDecimalEdit*>(editor.get());
    ASSERT_NE(field, nullptr);
    delegate->setEditorData(field, pu);
    // The editor opens on the current price written with two decimals.
    EXPECT_EQ(field->text(), "5.00");
    field->setText(QStringLiteral("5,5"));
    delegate->setModelData(field, &model(), pu);
    EXPECT_EQ(line(1, "0102").PU, 5.5);
    EXPECT_EQ(base().lots.lots[1].total, before + 9); // 2 x 0.5 more

    // Hiding the line takes its amount out.
    ASSERT_TRUE(model().setData(cell("0101A", DpgfTreeModel::ColACTIF), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(base().lots.lots[1].total, before + 1 - 40);
    EXPECT_EQ(role("0101A", DpgfTreeModel::ColTITRE, Qt::ForegroundRole).value<QColor>(), QColor(0x88, 0x88, 0x88));
    // A generic line or a header takes none; nor does anything while a refresh runs.
    EXPECT_FALSE(model().setData(cell("0101", DpgfTreeModel::ColPU), 3.0));
    // While Occupe is set, a running refresh, the model refuses any edit, even on a line that
    // takes one; it is reset so later steps behave normally.
    engine.global().Occupe = true;
    EXPECT_FALSE(model().setData(cell("0102", DpgfTreeModel::ColPU), 3.0));
    engine.global().Occupe = false;
}

TEST_F(DpgfView, TypingOnASelectedLineKeepsEveryKeyOfTheUnitPrice)
{
    // The window must be shown and focused for the key clicks to reach the tree and its editor.
    view->resize(900, 600);
    view->show();
    view->activateWindow();
    TDpgfTree* tree = view->cxDBTreeList1;
    tree->setFocus();
    QTest::qWait(50);
    // The first key opens the editor; a pause lets the window settle before the next keys (the
    // editor's own select-all must not swallow what was typed).
    const struct {
        std::string id;
        int column;
        QString first;
        QString rest;
        double price;
    } cases[] = {
        {"0101A", DpgfTreeModel::ColPU, QStringLiteral("4"), QStringLiteral("200,50"), 4200.5},
        {"0102", DpgfTreeModel::ColPU, QStringLiteral("9"), QStringLiteral("87"), 987},
        {"0104", DpgfTreeModel::ColTITRE, QStringLiteral("1"), QStringLiteral("2.5"), 12.5}, // the line, not its price
        {"0105", DpgfTreeModel::ColID, QStringLiteral("7"), QString(), 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        tree->setCurrentIndex(cell(c.id, c.column));
        QTest::keyClicks(tree, c.first);
        auto* editor = tree->findChild<TDecimalEdit*>(QStringLiteral("PUEditor"));
        ASSERT_NE(editor, nullptr);
        QTest::qWait(30);
        QTest::keyClicks(editor, c.rest);
        EXPECT_EQ(editor->text(), c.first + c.rest);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits after the key, so events are processed before the price is read.
        QCoreApplication::processEvents(); // the delegate commits after the key
        // Destroys the closed editor now, so findChild on the next case finds the new "PUEditor"
        // and not the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor goes
        EXPECT_EQ(line(1, c.id).PU, c.price);
    }
    // F2 opens the price as it is, selected: what is typed then replaces it.
    tree->setCurrentIndex(cell("0102", DpgfTreeModel::ColPU));
    // Unlike a typed key, F2 opens the current value "987.00" fully selected, so the typed "3"
    // replaces it and the price becomes 3.
    QTest::keyClick(tree, Qt::Key_F2);
    auto* editor = tree->findChild<TDecimalEdit*>(QStringLiteral("PUEditor"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "987.00");
    QTest::qWait(30);
    EXPECT_EQ(editor->selectedText(), "987.00");
    QTest::keyClicks(editor, QStringLiteral("3"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(line(1, "0102").PU, 3);
}

TEST_F(DpgfView, TheEstimatePanelOffersActualisationAndDiscount)
{
    TEstimationPanel* panel = view->EstimationPanel(view.get());
    const std::string total = panel->teTOTAL->text().toStdString();
    EXPECT_EQ(total, engine.displayedTotal());
    panel->teRABAIS->setText(QStringLiteral("10,5"));
    // QLineEdit::setText does not emit textEdited, so the signal is emitted by hand; the panel
    // reads "10,5" as a 10.5 discount.
    emit panel->teRABAIS->textEdited(panel->teRABAIS->text());
    EXPECT_EQ(engine.discount(), 10.5);
    EXPECT_EQ(panel->teTOTAL->text().toStdString(), formatMoney(engine.displayedTotalValue(), " "));
    EXPECT_NE(panel->teTOTAL->text().toStdString(), total);
    panel->cbACTUALISER->setChecked(true);
    EXPECT_TRUE(engine.actualisation());
}

TEST_F(DpgfView, TheLotButtonsStopAtTheFirstAndLastLot)
{
    EXPECT_FALSE(view->BLOTPREV->isEnabled());
    EXPECT_TRUE(view->BLOTNEXT->isEnabled());
    EXPECT_EQ(view->lblLot->text(), "LOT N°1");
    // Eleven clicks take the view from lot 1 to lot 12.
    for (int lot = 2; lot <= 12; ++lot)
        view->BLOTNEXTClick();
    EXPECT_EQ(base().lots.currentLot, 12);
    EXPECT_EQ(view->lblLot->text(), "LOT N°12");
    EXPECT_FALSE(view->BLOTNEXT->isEnabled());
    EXPECT_TRUE(view->BLOTPREV->isEnabled());
    // Lot 12 lists only 1201 under the chapter headers, since no chapter 01 article is priced
    // there.
    EXPECT_EQ(shown(), (Ids{"01", "02", "12", "1201"}));
    // The lots grid follows the lot: row 11 is lot 12.
    EXPECT_EQ(view->cxGridTVSLOT->currentIndex().row(), 11);
    // At the last lot the button is disabled, and a click leaves the lot where it is.
    view->BLOTNEXTClick();
    EXPECT_EQ(base().lots.currentLot, 12);
    view->BLOTPREVClick();
    EXPECT_EQ(base().lots.currentLot, 11);
}

TEST_F(DpgfView, FocusingALotRowSwitchesLotWhenTheTabIsShownAndNothingRuns)
{
    // A focus change on the lots grid is ignored while the view is hidden, and below while
    // SynchroSuspendue is set.
    view->cxGridTVSLOTFocusedRecordChanged(2); // the tab is not shown
    EXPECT_EQ(base().lots.currentLot, 1);
    view->show();
    engine.global().SynchroSuspendue = true;
    view->cxGridTVSLOTFocusedRecordChanged(2);
    EXPECT_EQ(base().lots.currentLot, 1);
    engine.global().SynchroSuspendue = false;
    // Setting the grid's current index goes through the same handler, so once shown and not
    // suspended, row 11 switches to lot 12.
    view->cxGridTVSLOT->setCurrentIndex(view->lotsModel->index(11, 0));
    EXPECT_EQ(base().lots.currentLot, 12);
    EXPECT_FALSE(view->BLOTNEXT->isEnabled());
}

TEST_F(DpgfView, AChapterRowFocusesItsHeaderInTheTree)
{
    // Row 1 of the chapter grid is chapter 02; the tree and the engine's currentRow both move to
    // its header.
    view->cxGridChapitreCellClick(1);
    EXPECT_EQ(currentId(), "02");
    EXPECT_EQ(engine.dpgf().mdlot[static_cast<std::size_t>(engine.dpgf().currentRow)].ID, "02");
}

TEST_F(DpgfView, ThePopupShowsWhatTheNodeAllowsWithOneItemPerLot)
{
    struct Case {
        const char* id;
        bool open, remove, chapter, line;
    };
    // Headers offer only the chapter move; the generic 0101 only the description; the variant adds
    // the line move; only the complementary 0102 can also be deleted.
    const Case cases[] = {
        {"01", false, false, true, false},
        {"0101", true, false, false, false},
        {"0101A", true, false, false, true},
        {"0102", true, true, false, true},
    };
    for (const Case& c : cases) {
        view->SelectRow(engine.dpgf().findRow(c.id));
        view->pmdpgfPopup();
        EXPECT_EQ(view->miOuvrirDescriptif->isVisible(), c.open) << c.id;
        EXPECT_EQ(view->miSupprimerArticle->isVisible(), c.remove) << c.id;
        EXPECT_EQ(view->mnuBasculerChapitre->menuAction()->isVisible(), c.chapter) << c.id;
        EXPECT_EQ(view->mnuBasculerLigne->menuAction()->isVisible(), c.line) << c.id;
    }

    // The lots form empties lot 3's name and validates it, so the menu falls back to "Lot N°3" for
    // that lot.
    onNextForm<TFormGLOT>([](TFormGLOT& form) {
        form.Fields[2]->clear();
        form.BVALIDERClick();
        return form.result();
    });
    view->miGestionLotsClick();
    view->SelectRow(engine.dpgf().findRow("01"));
    view->pmdpgfPopup();
    const QList<QAction*> items = view->mnuBasculerChapitre->actions();
    // One item per lot, 12 in all; the item of the chapter's current lot, lot 1, is checked.
    ASSERT_EQ(items.size(), 12);
    EXPECT_EQ(items[0]->text(), "Lot 1");
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_EQ(items[2]->text(), "Lot N°3");
    // Each item carries 100 x chapter + lot: chapter 01, lot 3 gives 103.
    EXPECT_EQ(items[2]->data().toInt(), 103); // chapter 01, lot 3
    EXPECT_TRUE(engine.global().BaseModifiee);
}

TEST_F(DpgfView, DeletingTheCurrentComplementaryArticleMakesThePreviousLineCurrent)
{
    view->SelectRow(engine.dpgf().findRow("0102"));
    // The Yes answers the deletion question, whose text is checked below.
    port.answers = {Answer::Yes};
    view->miSupprimerArticleClick();
    // find gives 0 once the ID is gone from the base.
    EXPECT_EQ(base().find("0102"), 0);
    // The line shown before 0102 in the tree, 0101A, becomes current.
    EXPECT_EQ(currentId(), "0101A");
    EXPECT_EQ(port.texts().back(), kDeleteLineQuestion);
}

TEST_F(DpgfView, MovingAChapterFromTheChapterGridSwapsItsLots)
{
    const double lot1 = base().lots.lots[1].chapterTotals[1];
    const double lot2 = base().lots.lots[2].chapterTotals[1];
    port.answers = {Answer::Yes};
    // 102 moves chapter 01 to lot 2 (100 x 1 + 2); the Yes answers the confirmation question.
    view->miBasculerChapitreClick(102);
    EXPECT_EQ(base().lots.lots[1].chapterTotals[1], lot2);
    // ACTIF stays with its lot: 0105, hidden in lot 1 only, now counts in lot 2 (3 x 2).
    EXPECT_EQ(base().lots.lots[2].chapterTotals[1], lot1 + 6);
    EXPECT_EQ(view->chapitreModel->index(0, ChapterTableModel::ColTOTAL).data().toString().toStdString(),
              formatMoney(lot2, " "));
}

} // namespace
} // namespace kelvo::test

// The "Descriptif" tab in the main window: the DPGF view and the estimate panel in place, the
// "Affichage" filters and the "Base de prix" commands reaching them, developer mode.

#include "qtenvironment.h"

#include "app/tformmainform.h"
#include "base/userport.h"
#include "calc/engine.h"
#include "calc/pricebaseediting.h"
#include "ui/dpgf/dpgftreemodel.h"
#include "ui/dpgf/tdpgftree.h"
#include "ui/dpgf/tdpgfview.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

namespace kelvo {
namespace {

// Checks that the main window puts the DPGF view inside TS9 and the estimate total in
// pnl_estimation. It also checks that the "Affichage" actions change the engine's filters and the
// number of listed rows, that the copy-prices command asks its question through the port, and that
// developer mode shows the coefficient column. Each test starts from a fresh engine on the data
// folder. The form is built first, then the VRD price base is loaded, then the DPGF is refreshed.
struct MainFormDpgf : ::testing::Test {
    ScriptedUserPort port;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(port, EngineSettings{KELVO_SOURCE_DIR "/data/", " ", ""});
    std::unique_ptr<TFormMAINFORM> form;

    void SetUp() override
    {
        form = std::make_unique<TFormMAINFORM>(*engine, port);
        // The total field is compared with engine->displayedTotal() only after both the load and
        // the refresh have run with the form already in place.
        engine->loadPriceBase(KELVO_SOURCE_DIR "/data/Base de prix VRD.dpg");
        engine->refreshDpgf();
    }
};

TEST_F(MainFormDpgf, TheDescriptifTabHoldsTheDpgfAndTheRightPanelTheEstimate)
{
    ASSERT_NE(form->dpgfView, nullptr);
    EXPECT_EQ(form->TS9->findChild<TDpgfView*>(QStringLiteral("DpgfView")), form->dpgfView);
    auto* total = form->pnl_estimation->findChild<QLineEdit*>(QStringLiteral("teTOTAL"));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text().toStdString(), engine->displayedTotal());
    EXPECT_GT(form->dpgfView->mdlotModel->rowCount(), 0); // the chapter headers at least

    // Nothing is asserted about the current rows before the window is shown and TS9 made current;
    // after that, row 0 of the slot grid and a valid tree index are expected.
    form->SetPagesVisible(true);
    form->show();
    form->pc->setCurrentWidget(form->TS9);
    EXPECT_EQ(form->dpgfView->cxGridTVSLOT->currentIndex().row(), 0);
    EXPECT_TRUE(form->dpgfView->cxDBTreeList1->currentIndex().isValid());
}

TEST_F(MainFormDpgf, MenusReachTheView)
{
    const int listed = form->dpgfView->mdlotModel->rowCount();
    // Each action is enabled by hand first, because QAction::trigger does nothing on a disabled
    // action; widening to all articles must list more rows than the default.
    form->miTousLesArticles->setEnabled(true);
    form->miTousLesArticles->trigger();
    EXPECT_TRUE(engine->filters().allArticles);
    EXPECT_GT(form->dpgfView->mdlotModel->rowCount(), listed);
    form->miArticlesComplementaires->setEnabled(true);
    form->miArticlesComplementaires->trigger();
    EXPECT_TRUE(engine->filters().complementary);

    // Cancel stops the copy at its question, so the port's recorded texts hold only
    // kCopyPricesQuestion.
    port.answers = {Answer::Cancel};
    form->miCopierPrix->trigger();
    EXPECT_EQ(port.texts(), std::vector<std::string>{kCopyPricesQuestion});
}

TEST_F(MainFormDpgf, DeveloperModeShowsTheShareColumn)
{
    auto* tree = form->dpgfView->cxDBTreeList1;
    EXPECT_TRUE(tree->isColumnHidden(DpgfTreeModel::ColFORMULE_COEF));
    // ModeDev is set on the form's global state and ApplyDeveloperMode is then called; the column
    // is checked only after both.
    form->global().ModeDev = true;
    form->ApplyDeveloperMode();
    EXPECT_FALSE(tree->isColumnHidden(DpgfTreeModel::ColFORMULE_COEF));
}

} // namespace
} // namespace kelvo

// "Pourquoi cette quantité ?" in the main window on the shipped building example: the popup item
// and F8 open the dockable panel on the current line, the panel follows the line, typed values
// wear their input's colours, and a double-click on one shows its tab and focuses its field.

#include "qtenvironment.h"

#include "app/tformmainform.h"
#include "base/userport.h"
#include "calc/engine.h"
#include "project/project.h"
#include "ui/dpgf/tdpgftree.h"
#include "ui/dpgf/tdpgfview.h"
#include "ui/dpgf/texplainpanel.h"
#include "ui/input/inputstyle.h"
#include "ui/input/tinputtabs.h"
#include "ui/input/tnumberedit.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace kelvo {
namespace {

struct ExplainPanel : ::testing::Test {
    ScriptedUserPort port;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(port, EngineSettings{KELVO_SOURCE_DIR "/data/", " ", ""});
    std::unique_ptr<TFormMAINFORM> form;
    std::unique_ptr<Project> project;

    void SetUp() override
    {
        engine->loadApplicationData();
        form = std::make_unique<TFormMAINFORM>(*engine, port);
        form->PremierAffichage = false;
        project = std::make_unique<Project>(*engine, port);
        ASSERT_TRUE(project->openFile(KELVO_SOURCE_DIR "/data/exemples/Lotissement Les Tilleuls.am"));
        form->SetPagesVisible(true);
        form->resize(1200, 800);
        form->show();
        form->pc->setCurrentWidget(form->TS9);
    }
    void TearDown() override
    {
        form.reset();
        project.reset();
    }

    void select(const std::string& id)
    {
        const int row = engine->dpgf().findRow(id);
        ASSERT_GE(row, 0) << id;
        form->dpgfView->SelectRow(row);
    }
    QTreeWidgetItem* find(const QString& element) const
    {
        const auto items = form->explainPanel->tvExplication->findItems(element, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.first();
    }
};

TEST_F(ExplainPanel, PopupItemAndF8OpenThePanelOnTheCurrentLineWhichItFollows)
{
    TDpgfView& view = *form->dpgfView;
    EXPECT_FALSE(form->dkPourquoi->isVisible());
    select("0106");
    view.pmdpgfPopup();
    EXPECT_TRUE(view.miPourquoi->isVisible());
    EXPECT_EQ(view.miPourquoi->shortcut(), QKeySequence(Qt::Key_F8));
    view.miPourquoi->trigger();
    EXPECT_TRUE(form->dkPourquoi->isVisible());
    EXPECT_EQ(form->explainPanel->articleId(), "0106");
    QTreeWidgetItem* root = form->explainPanel->tvExplication->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(TExplainPanel::ColElement), QStringLiteral("Montant"));
    EXPECT_EQ(root->text(TExplainPanel::ColValeur), QStringLiteral("5 040.00")); // as the DPGF shows it
    ASSERT_NE(find(QStringLiteral("V4206")), nullptr);
    EXPECT_EQ(find(QStringLiteral("V4206"))->text(TExplainPanel::ColOrigine), QStringLiteral("calcul général"));

    // A chapter header has nothing to explain; the panel follows the current line.
    select("0201");
    EXPECT_EQ(form->explainPanel->articleId(), "0201");
    select("01");
    view.pmdpgfPopup();
    EXPECT_FALSE(view.miPourquoi->isVisible());
    EXPECT_EQ(form->explainPanel->articleId(), "");

    form->dkPourquoi->hide();
    select("0106");
    EXPECT_EQ(form->explainPanel->articleId(), ""); // closed: it does not follow
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    view.cxDBTreeList1->setFocus();
    QTest::keyClick(view.cxDBTreeList1, Qt::Key_F8);
    EXPECT_TRUE(form->dkPourquoi->isVisible());
    EXPECT_EQ(form->explainPanel->articleId(), "0106");

    // A recalculation explains the same line again; a lot switch follows the new lot.
    engine->fullRecalculation();
    EXPECT_EQ(form->explainPanel->articleId(), "0106");
    EXPECT_NE(form->explainPanel->tvExplication->topLevelItem(0), nullptr);
}

TEST_F(ExplainPanel, TypedValuesWearTheirInputColoursAndADoubleClickGoesToTheField)
{
    select("0201");
    form->dpgfView->miPourquoi->trigger();
    QTreeWidgetItem* total = find(QStringLiteral("V50")); // typed, a key quantity of "Surfaces"
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text(TExplainPanel::ColOrigine), QStringLiteral("saisie"));
    EXPECT_EQ(total->background(TExplainPanel::ColValeur).color(), kGreenField);
    EXPECT_TRUE(total->font(TExplainPanel::ColValeur).bold());

    emit form->explainPanel->tvExplication->itemDoubleClicked(total, TExplainPanel::ColElement);
    EXPECT_EQ(form->pc->currentWidget(), form->TS2);
    TNumberEdit* field = form->inputTabs()->numericInput(50);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(test::waitFor([&] { return field->isVisible(); }));
    EXPECT_TRUE(form->ShowInput("ev_50"));
    EXPECT_FALSE(form->ShowInput("ev_4999")); // no such input
}

} // namespace
} // namespace kelvo

// The tree and shrub detail forms on the shipped model: captions, headings and cell bindings,
// a typed count through the engine (state, bold, red border, no question), values shown again at
// the next opening without counting as a change, hints, and the modal opening by button name.

#include "app/qtenvironment.h"

#include "base/userport.h"
#include "calc/calculationdata.h"
#include "calc/engine.h"
#include "ui/input/tnumberedit.h"
#include "ui/trees/ttreegridform.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

using namespace kelvo;

namespace {

// Builds each tree and shrub grid form on an engine loaded from the source tree's data folder,
// then checks its labels, the number of cells and which variable numbers have a cell. Counts are
// typed into cells through the `type` helper. The tests then check that each count reaches the
// engine's variable with state 2, bold text and a red border, and that a later form shows it again
// without setting ProjetModifie. Hints are checked with and without ModeDebug, and opening a form
// by button name goes through a modal loop answered by a callback. SetUp leaves every test with a
// loaded model of project type "B" and ProjetModifie cleared.
const std::string kData = std::string(KELVO_SOURCE_DIR) + "/data/";

// Each test gets its own ScriptedUserPort and Engine; the port records every question or message,
// which lets a test require that none was shown.
struct TreeFormSession : ::testing::Test {
    ScriptedUserPort port;
    Engine engine{port, {kData, " ", std::filesystem::temp_directory_path().string()}};

    void SetUp() override
    {
        // An ASSERT in SetUp stops the test before its body when the model data cannot be loaded.
        ASSERT_TRUE(engine.loadApplicationData());
        engine.global().TypeProjet = "B";
        // Defaults are applied once the project type is set, and ProjetModifie is cleared
        // afterwards so a test can tell whether a later step sets it.
        engine.applyDefaults();
        engine.global().ProjetModifie = false;
    }
    // Reads variable n straight from the engine's data, without going through any form.
    const TVariable& variable(int n) const { return engine.data().variables[n]; }

    // Types `text` into the cell of variable n and commits it as leaving the cell does.
    static void type(TTreeGridForm& form, int n, const QString& text)
    {
        // A null cell means the form has no cell bound to n; ASSERT_NE then returns from this
        // helper only, not from the calling test.
        TNumberEdit* field = form.cell(n);
        ASSERT_NE(field, nullptr) << n;
        // The field is cleared first so the typed text replaces the shown value rather than adding
        // to it; keyClicks sends real key events, and commitTyped stands for leaving the cell.
        field->clear();
        QTest::keyClicks(field, text);
        ASSERT_TRUE(field->commitTyped());
    }
};

QString label(const QWidget& form, const QString& name)
{
    const auto* found = form.findChild<QLabel*>(name);
    return found ? found->text() : QStringLiteral("<none>");
}

TEST_F(TreeFormSession, EachFormShowsItsCaptionsHeadingsAndBindings)
{
    // One row per form: object name, caption, heading, grid size, the first and last row and
    // column labels, and the variables bound to the first and last cells.
    const struct {
        const char* form;
        const char* caption;
        const char* heading;
        int rows, columns;
        const char* firstRow;
        const char* lastRow;
        const char* firstColumn;
        const char* lastColumn;
        int firstCell, lastCell;
    } cases[] = {
        {"TFormARBRALIGN", "Arbre d'alignement", "Diamètre", 14, 10, "Erable plane", "Pin sylvestre", "6/8", "30/35",
         2820, 3024},
        {"TFormARBRORN", "Arbres d'Ornement", "Taille", 14, 10, "Erable plane", "Catalpa", "baliveau", "450/500",
         2600, 2804},
        {"TFormARBRISOL", "Arbustes Isolés", "Diamètre", 16, 7, "Abelia", "Charmille", "40/60", "175/200", 4000, 4156},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const TreeGrid* grid = nullptr;
        for (const TreeGrid& g : treeGrids())
            if (g.formName == c.form)
                grid = &g;
        ASSERT_NE(grid, nullptr);
        TTreeGridForm form(engine, *grid);
        EXPECT_EQ(form.objectName(), c.form);
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(label(form, "lbHeading"), QString::fromUtf8(c.heading));
        EXPECT_EQ(label(form, "lbRow0"), QString::fromUtf8(c.firstRow));
        // Row labels count from 0, so lbRow(rows-1) is the last and lbRow(rows) must not exist:
        // the alignment form has lbRow13 but no lbRow14.
        EXPECT_EQ(label(form, QStringLiteral("lbRow%1").arg(c.rows - 1)), QString::fromUtf8(c.lastRow));
        EXPECT_EQ(label(form, QStringLiteral("lbRow%1").arg(c.rows)), "<none>");
        EXPECT_EQ(label(form, "lbColumn0"), QString::fromUtf8(c.firstColumn));
        EXPECT_EQ(label(form, QStringLiteral("lbColumn%1").arg(c.columns - 1)), QString::fromUtf8(c.lastColumn));
        // Every grid position holds exactly one number field, for example 14 x 10 = 140 for the
        // alignment form.
        EXPECT_EQ(form.findChildren<TNumberEdit*>().size(), c.rows * c.columns);
        EXPECT_NE(form.cell(c.firstCell), nullptr);
        EXPECT_NE(form.cell(c.lastCell), nullptr);
        // For the alignment form, 2820 + 10 = 2830 must have no cell.
        EXPECT_EQ(form.cell(c.firstCell + c.columns), nullptr); // between two rows
        ASSERT_NE(form.findChild<QPushButton*>("BVALIDER"), nullptr);
        EXPECT_EQ(form.findChild<QPushButton*>("BVALIDER")->text(), "Valider");
    }
    // The alignment form: "Erable pourpre" x "20/25" is V2848; "Tilleul" x "16/18" is V2975.
    EXPECT_EQ(treeGrids()[0].variable(1, 7), 2848);
    // TreeGrid::variable takes the row, then the column, both counted from 0: row 1 is the second
    // species and column 7 is the eighth size.
    EXPECT_EQ(treeGrids()[0].variable(10, 5), 2975);
    TFormARBRALIGN align(engine);
    // 2842 lies inside the form's number range yet has no cell, while 2848 has one.
    EXPECT_EQ(align.cell(2842), nullptr);
    EXPECT_NE(align.cell(2848), nullptr);
}

TEST_F(TreeFormSession, ATypedCountGoesThroughTheEngineAndShowsAgainAtTheNextOpening)
{
    // Kept so the test can show that typing into 2848 leaves its unbound neighbour 2842 unchanged.
    const std::int32_t v2842 = variable(2842).Valeur;
    {
        TFormARBRALIGN form(engine);
        EXPECT_FALSE(engine.global().ProjetModifie); // building the form is no change
        // A typed count sets Valeur to 3 and Etat to 2, turns the cell bold with a #ff4444 border,
        // leaves an untouched cell black, and marks the project modified.
        type(form, 2975, "3");
        EXPECT_EQ(variable(2975).Valeur, 3);
        EXPECT_EQ(variable(2975).Etat, 2);
        EXPECT_TRUE(form.cell(2975)->isBold());
        EXPECT_TRUE(form.cell(2975)->styleSheet().contains("#ff4444"));
        EXPECT_TRUE(form.cell(2990)->styleSheet().contains("#000000"));
        EXPECT_TRUE(engine.global().ProjetModifie);

        type(form, 2848, "2");
        EXPECT_EQ(variable(2848).Valeur, 2);
        EXPECT_EQ(variable(2842).Valeur, v2842);
        // The values are already in the engine before this click; BVALIDER only has to hide the
        // form.
        form.findChild<QPushButton*>("BVALIDER")->click();
        EXPECT_FALSE(form.isVisible());
    }
    {
        // A form of another kind on the same engine must not disturb the alignment values checked
        // below.
        TFormARBRISOL form(engine);
        type(form, 4000, "5");
        EXPECT_EQ(variable(4000).Valeur, 5);
        EXPECT_TRUE(form.cell(4000)->isBold());
    }
    // Cleared so the test can show that reopening with stored values does not count as a change.
    engine.global().ProjetModifie = false;
    TFormARBRALIGN again(engine);
    EXPECT_EQ(again.cell(2975)->text(), "3");
    EXPECT_EQ(again.cell(2848)->text(), "2");
    EXPECT_EQ(again.cell(2820)->text(), ""); // never set: shown empty
    EXPECT_TRUE(again.cell(2975)->isBold());
    EXPECT_FALSE(engine.global().ProjetModifie);
    EXPECT_TRUE(port.shown.empty()); // no question, no message
}

TEST_F(TreeFormSession, OnlyTheOrnamentalFormShowsHintsOutsideDebugMode)
{
    // Without debug mode, only the ornamental form's cells get a tooltip that starts with the
    // variable number, and that form's style sheet is left empty.
    TFormARBRORN ornamental(engine);
    EXPECT_TRUE(ornamental.cell(2600)->toolTip().startsWith(QStringLiteral("Variable N° 2600")));
    EXPECT_TRUE(ornamental.cell(2600)->styleSheet().isEmpty()); // left as designed
    TFormARBRALIGN align(engine);
    EXPECT_TRUE(align.cell(2820)->toolTip().isEmpty());
    TFormARBRISOL shrubs(engine);
    EXPECT_TRUE(shrubs.cell(4000)->toolTip().isEmpty());

    // With ModeDebug set before a form is built, the alignment cells get the same kind of hint.
    engine.global().ModeDebug = true;
    TFormARBRALIGN debug(engine);
    EXPECT_TRUE(debug.cell(2820)->toolTip().startsWith(QStringLiteral("Variable N° 2820")));
}

TEST_F(TreeFormSession, ADetailsButtonOpensItsFormModally)
{
    QString opened;
    // The callback runs on the next modal TTreeGridForm: it records the form's name, then clicks
    // BVALIDER so the modal loop ends and showTreeForm can return.
    test::onNextModal<TTreeGridForm>([&opened](TTreeGridForm* form) {
        opened = form->objectName();
        form->findChild<QPushButton*>("BVALIDER")->click();
    });
    // cxButton20 opens the ornamental form; an unknown button name opens nothing and returns
    // false.
    EXPECT_TRUE(showTreeForm(engine, "cxButton20", nullptr));
    EXPECT_EQ(opened, "TFormARBRORN");
    EXPECT_FALSE(showTreeForm(engine, "cxButton99", nullptr));
}

} // namespace

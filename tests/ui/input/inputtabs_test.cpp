// The quantity tabs in the main window, on the shipped description and calculation model:
// the names of the inputs, what typing does through the engine, the checks, the tab rule,
// the header block, "Copier", the lock menu of developer mode and the green inputs.

#include "app/qtenvironment.h"

#include "app/tformmainform.h"
#include "base/userport.h"
#include "calc/calculationdata.h"
#include "calc/engine.h"
#include "ui/input/theaderblock.h"
#include "ui/common/balloonhint.h"
#include "ui/input/tinputtabs.h"
#include "ui/input/tlockimage.h"
#include "ui/input/tnumberedit.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <set>
#include <sstream>

namespace kelvo {
namespace {

using test::waitFor;

// Text of the message box expected when a click on another tab is refused from the header tab;
// tests compare it word for word with port.texts().
const char* const kRefusedPageChange = "Vous devez renseigner au moins une surface et un nombre de villas ou de blocs";
// Warning expected when the buildings typed exceed the site area; it is compared whole, so any
// change to the engine's wording must be copied here.
const char* const kSiteArea = "Le projet comporte trop de bâtiments par rapport à la surface du terrain";

// A new building project on the shipped model (defaults applied), its window shown.
class InputTabsTest : public ::testing::Test {
protected:
    // The steps run in a fixed order: application data before defaults, and the project type set
    // before applyDefaults, so every test starts from the defaults of a new "B" project.
    InputTabsTest()
    {
        engine.loadApplicationData();
        global.TypeProjet = "B";
        engine.applyDefaults();
        global.ProjetOuvert = true;
        // The form is built on the same engine and scripted port the tests inspect, so each value
        // typed can be read back through engine.data().
        form = std::make_unique<TFormMAINFORM>(engine, port);
        form->PremierAffichage = false;
        // The hook still runs the engine's full pass but counts each call, so tests can tell when
        // a recalculation happened, or that none did.
        form->Hooks.FullRecalculation = [this] {
            ++recalculations;
            engine.fullRecalculation();
        };
        tabs = form->inputTabs();
        form->SetPagesVisible(true);
        // The Ts1V tab is hidden and TS1 made current, so each test starts on the header tab.
        form->pc->setTabVisible(form->pc->indexOf(form->Ts1V), false);
        form->pc->setCurrentWidget(form->TS1);
        tabs->ShowAllValues();
        // Applies the green-input rule for type "B"; GreenInputsReadOnlyInARoadProject shows these
        // inputs are then editable.
        tabs->VerrouillageCasesVertes();
        form->show();
        form->activateWindow();
        // Key clicks and focus changes need an active window; without it the typed text and focus
        // checks would not be reliable.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // Messages produced while setting up are dropped, so port.shown holds only what the test's
        // own actions showed.
        port.shown.clear();
    }

    // Inputs are found by object name, where the number after the prefix is the engine variable
    // number: ev(900) is the field of variable 900.
    TNumberEdit* ev(int n) const { return named<TNumberEdit>(QStringLiteral("ev_%1").arg(n)); }
    TNumberEdit* lv(int n) const { return named<TNumberEdit>(QStringLiteral("lv_%1").arg(n)); }
    QCheckBox* cv(int n) const { return named<QCheckBox>(QStringLiteral("cv_%1").arg(n)); }
    template <typename T>
    T* named(const QString& name) const
    {
        T* widget = form->findChild<T*>(name);
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function returning a value;
        // a missing widget is reported and nullptr is returned.
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    // Indexes variables directly by variable number; tests treat Etat 2 as typed, 1 after an
    // unlock and 0 after a reset.
    std::int32_t value(int n) const { return engine.data().variables[n].Valeur; }
    int state(int n) const { return engine.data().variables[n].Etat; }

    // Types into a field as the user does: the page shown, the text replaced, then Enter.
    void type(TNumberEdit* field, const QString& text)
    {
        // The page is shown first because a field on a page that is not current cannot take the
        // focus.
        showPageOf(field);
        field->setFocus();
        // Selecting everything makes the typed text replace the old value instead of being added
        // to it.
        field->selectAll();
        // An empty text means clearing: Backspace deletes the selection, which the engine stores
        // as 0.
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
        // Return is sent in every case, so fields that take their value only when left or
        // confirmed also commit.
        QTest::keyClick(field, Qt::Key_Return);
    }
    void showPageOf(QWidget* widget)
    {
        // Climbs the parent chain until it reaches a page of pc, then makes that page current.
        for (QWidget* page = widget; page; page = page->parentWidget())
            if (form->pc->indexOf(page) >= 0) {
                form->pc->setCurrentWidget(page);
                break;
            }
        // Inputs inside the nested pcTS7 tab widget also need their sub-page selected; the widget
        // is found through the whole window.
        if (auto* sub = widget->window()->findChild<QTabWidget*>(QStringLiteral("pcTS7")))
            for (int i = 0; i < sub->count(); ++i)
                if (sub->widget(i)->isAncestorOf(widget))
                    sub->setCurrentIndex(i);
    }
    void clickTab(QWidget* page)
    {
        QTabBar* bar = form->pc->tabBar();
        // A real mouse click on the tab's centre goes through the tab bar, so the rule that can
        // refuse a page change runs as it would for the user.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(form->pc->indexOf(page)).center());
    }
    std::vector<std::int32_t> allValues() const
    {
        // Element n-1 holds variable n, which is why tests read before[900 - 1] for variable 900.
        std::vector<std::int32_t> values;
        for (int n = 1; n <= CalculationData::kVariables; ++n)
            values.push_back(value(n));
        return values;
    }

    // The port is declared before the engine because members are built in declaration order and
    // the engine is constructed with it.
    ScriptedUserPort port;
    Engine engine{port, EngineSettings{KELVO_SOURCE_DIR "/data/", " ", {}}};
    // A reference into the engine's globals, so setting TypeProjet or ProjetModifie here changes
    // what the form and engine see.
    TGlobal& global = engine.global();
    std::unique_ptr<TFormMAINFORM> form;
    TInputTabs* tabs = nullptr;
    // Incremented by the FullRecalculation hook; it lets a test tell a timer-driven pass from no
    // pass.
    int recalculations = 0;
};

// "a..b, c" -> every number from a to b, and c.
std::set<int> expand(const std::string& ranges)
{
    // For example "50..55, 60" gives 50 to 55 and 60; an entry without ".." gives its single
    // number.
    std::set<int> numbers;
    std::stringstream in(ranges);
    std::string piece;
    // Pieces after the first start with a space, which std::stoi skips.
    while (std::getline(in, piece, ',')) {
        // When there is no "..", substr(0, npos) is the whole piece and last equals first.
        const auto dots = piece.find("..");
        const int first = std::stoi(piece.substr(0, dots));
        const int last = dots == std::string::npos ? first : std::stoi(piece.substr(dots + 2));
        for (int n = first; n <= last; ++n)
            numbers.insert(n);
    }
    return numbers;
}

// Compares, in both directions, the set of bound names found in the window with the hand-written
// list, and checks each widget's class.
TEST_F(InputTabsTest, WindowHoldsExactlyTheBoundInputsByKind)
{
    // Every bound input of the main window, by tab (ev_, cv_, lv_), hidden ones included.
    const char* const evRanges[] = {
        "4..11",
        "50..55, 60..92, 100..113, 116, 120..134, 140..153, 156, 160..174, 180..193, 196, 200..214, 220..233, 236, "
        "240..254, 260..273, 276, 280..294, 300..313, 316, 320..334, 340..353, 356, 360..374, 380..393, 396, 400..414, "
        "420..433, 436, 440..454, 460..473, 476, 480..494, 500..513, 516, 520..534, 540..553, 556, 560..574, 580..593, "
        "596, 600..614, 620..633, 636, 640..654, 668..673, 676, 688..693, 696, 708..713, 716, 720..721",
        "740..741, 750..755, 761..766, 769..774, 776..781, 786..789, 791..796, 798, 802..806, 811..818",
        "900, 910..922, 930..942, 950..962, 970..982, 990..994, 1000..1004, 1010..1019, 1028..1031, 1040..1047, "
        "1050..1057, 1060..1067, 1080..1083, 1085..1087, 1091, 1096..1098, 1200, 1210..1213, 1220..1223, 1230..1233, "
        "1240..1243, 1260..1262, 1265..1267, 1270..1272, 1275..1277, 1280..1289, 1295..1317, 1319..1330, 1332, 1350, "
        "1360, 1362..1366, 1380..1383, 1388..1389, 1400..1403, 1420..1430, 1475..1478, 1490, 1500..1504, "
        "1510..1514, 1520..1524, 1530..1535, 1540..1543, 1545..1548, 1550..1553, 1555..1558, 1560..1563, "
        "1565..1568, 1570, 1575",
        "2200, 2210..2221, 2230..2241, 2245..2246, 2250..2256, 2260, 2270, 2280..2291, 2300..2311, 2315..2316, "
        "2320..2326, 2330, 2340, 2351..2352, 2355, 2360..2363, 2365..2370, 2380..2382, 2400, 2410..2412, "
        "2415..2416, 2420, 2422..2423, 2430..2431, 2435..2441",
        "2510, 2515, 2517, 2519, 2521, 2525..2527, 2530..2532, 2535..2539, 2550, 2552, 2554, 2560, 2565, "
        "2568..2570, 2575",
        "3200..3209, 3220..3229, 3240..3249, 3260..3269, 3280..3289, 3300..3339, 3350..3379, 3400..3469, "
        "3480..3549, 3570..3639, 3650..3679, 3700..3769, 3780..3849, 3870..3939",
    };
    // Names of bound checkboxes; these must be QCheckBox, while ev_ and lv_ names must be
    // TNumberEdit.
    const char* const cvRanges[] = {
        "114..115, 154..155, 194..195, 234..235, 274..275, 314..315, 354..355, 394..395, 434..435, 474..475, "
        "514..515, 554..555, 594..595, 634..635, 674..675, 694..695, 714..715",
        "756, 807",
        "1090, 1093, 1095, 1099, 1290..1291, 1331, 1440..1442, 1480..1483",
        "2247, 2317, 2371",
        "2522..2523",
    };
    std::set<QString> expected[3]; // ev, cv, lv
    for (const char* ranges : evRanges)
        for (int n : expand(ranges))
            expected[0].insert(QStringLiteral("ev_%1").arg(n));
    for (const char* ranges : cvRanges)
        for (int n : expand(ranges))
            expected[1].insert(QStringLiteral("cv_%1").arg(n));
    expected[2] = {QStringLiteral("lv_1"), QStringLiteral("lv_2")};
    // Size checks guard the range strings themselves, so a typo in a range fails here instead of
    // hiding a missing input.
    ASSERT_EQ(expected[0].size(), 1507u);
    ASSERT_EQ(expected[1].size(), 55u);

    std::set<QString> found[3];
    // Case-insensitive, so a name spelled "EV_5" is still collected; it keeps its case and is then
    // reported as extra.
    const QRegularExpression bound(QStringLiteral("^(ev|cv|lv)_\\d+$"), QRegularExpression::CaseInsensitiveOption);
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        if (!bound.match(name).hasMatch())
            continue;
        const QString prefix = name.left(3).toLower();
        const int kind = prefix == QLatin1String("ev_") ? 0 : prefix == QLatin1String("cv_") ? 1 : 2;
        // insert returns false when the same name was already seen, which means two widgets share
        // one variable.
        EXPECT_TRUE(found[kind].insert(name).second) << "twice: " << name.toStdString();
        if (kind == 1)
            EXPECT_NE(qobject_cast<QCheckBox*>(widget), nullptr) << name.toStdString();
        else
            EXPECT_NE(qobject_cast<TNumberEdit*>(widget), nullptr) << name.toStdString();
    }
    // Each expected name must be found and each found name must be expected.
    for (int kind = 0; kind < 3; ++kind) {
        for (const QString& name : expected[kind])
            EXPECT_TRUE(found[kind].count(name)) << "missing: " << name.toStdString();
        for (const QString& name : found[kind])
            EXPECT_TRUE(expected[kind].count(name)) << "extra: " << name.toStdString();
    }
    // Hidden inputs exist but are never shown; every other input sits on its page.
    EXPECT_TRUE(cv(807)->isHidden());
    EXPECT_TRUE(cv(1090)->isHidden());
    // cv_756 is visible, so isHidden distinguishes the inputs hidden on purpose.
    EXPECT_FALSE(cv(756)->isHidden());
}

TEST_F(InputTabsTest, BasementDepthInMetresStoredInHundredths)
{
    // The depth is typed in metres and stored in hundredths: 2.5 becomes 250.
    type(ev(11), QStringLiteral("2.5"));
    EXPECT_EQ(value(11), 250);
    EXPECT_EQ(state(11), 2);
    EXPECT_TRUE(ev(11)->isBold());
    // A wrong value is put on screen first, so the next check proves ShowAllValues rereads the
    // engine: 250 / 100 gives 2.5.
    ev(11)->showValue(0);
    tabs->ShowAllValues();
    EXPECT_DOUBLE_EQ(ev(11)->shownValue(), 2.5);
    EXPECT_EQ(ev(11)->text(), QStringLiteral("2.5"));
}

TEST_F(InputTabsTest, ADecimalInAWholeNumberInputIsStoredRoundedAsTheCommandLineStoresIt)
{
    // ev_4 (slope, %) takes each keystroke; ev_740 takes its value when left.
    for (TNumberEdit* field : {ev(4), ev(740)}) {
        SCOPED_TRACE(field->objectName().toStdString());
        // mid(3) drops "ev_", giving the variable number.
        const int n = field->objectName().mid(3).toInt();
        type(field, QStringLiteral("2,5"));
        // "2,5" becomes 2 and "7.5" becomes 8, halves going to the even number, and the hint
        // repeats the text as typed with its own separator.
        EXPECT_EQ(value(n), 2);
        EXPECT_EQ(field->text(), QStringLiteral("2"));
        EXPECT_EQ(lastBalloonHint(field), QStringLiteral("Valeur entière : 2,5 arrondi à 2"));
        type(field, QStringLiteral("7.5"));
        EXPECT_EQ(value(n), 8);
        EXPECT_EQ(field->text(), QStringLiteral("8"));
        EXPECT_EQ(lastBalloonHint(field), QStringLiteral("Valeur entière : 7.5 arrondi à 8"));
    }
}

TEST_F(InputTabsTest, ClearingAnInputStoresZero)
{
    // Sets a non-zero value first so that clearing visibly changes it.
    type(ev(740), QStringLiteral("25"));
    EXPECT_EQ(value(740), 25);
    type(ev(740), QString());
    EXPECT_EQ(value(740), 0);
    EXPECT_TRUE(ev(740)->text().isEmpty()); // "#": 0 shows empty
    type(ev(4), QStringLiteral("7"));       // a field that takes each keystroke
    type(ev(4), QString());
    EXPECT_EQ(value(4), 0);
}

TEST_F(InputTabsTest, LayerThicknessChecks)
{
    struct Case {
        int variable;
        const char* typed;
        bool accepted;
    };
    // Variable 108 accepts 0 to 15 and 106 accepts 0 or 10 to 30; the cases run in order on one
    // fixture, so "before" is what the previous case left.
    const Case cases[] = {
        {108, "12", true}, {108, "16", false}, {106, "5", false}, {106, "0", true}, {106, "25", true},
        // the building columns: "GNT 0/31.5" on their first row, "cloutage" (no check) on their last
        {668, "16", false}, {688, "16", false}, {708, "16", false}, {708, "15", true}, {676, "16", true},
    };
    for (const Case& c : cases) {
        TNumberEdit* field = ev(c.variable);
        const std::int32_t before = value(c.variable);
        type(field, QLatin1String(c.typed));
        if (c.accepted) {
            // An accepted value is stored as the whole number typed, with no message on the field.
            EXPECT_EQ(value(c.variable), QByteArray(c.typed).toInt()) << c.variable << " " << c.typed;
            EXPECT_TRUE(field->errorText().isEmpty());
        } else {
            EXPECT_EQ(value(c.variable), before) << c.variable << " " << c.typed;
            EXPECT_EQ(field->errorText().toStdString(),
                      c.variable == 106 ? "Veuillez saisir une valeur comprise entre 10 et 30 ou nulle"
                                        : "Veuillez saisir une valeur comprise entre 0 et 15");
            // A refused value leaves the focus in the field with its message, and nothing reaches
            // the engine.
            EXPECT_TRUE(field->hasFocus());
            // Without revert the refused text and focus would stay and spoil the next case.
            field->revert();
        }
    }
    EXPECT_TRUE(port.shown.empty()); // shown at the field, not in a message box
}

TEST_F(InputTabsTest, SiteAreaCheckWarnsAndKeepsTheValues)
{
    // lv_1 edits variable 50, the site area, as value(50) shows below.
    type(lv(1), QStringLiteral("200"));
    type(ev(5), QStringLiteral("2"));
    EXPECT_TRUE(port.shown.empty()); // 60 m² of buildings on 200 m²
    type(ev(6), QStringLiteral("3")); // 150 + 60 > 200
    // Exactly one message, and only after the third input makes the buildings exceed the site.
    EXPECT_EQ(port.texts(), std::vector<std::string>{kSiteArea});
    // The warning does not undo anything: the site area and both counts keep the typed values.
    EXPECT_EQ(value(50), 200);
    EXPECT_EQ(value(5), 2);
    EXPECT_EQ(value(6), 3);
    EXPECT_TRUE(ev(6)->hasFocus());

    // A larger surface typed digit by digit is judged once, when it is complete.
    port.shown.clear();
    type(lv(1), QStringLiteral("1000"));
    // Typed as partial values, 1, 10 and 100 m² would each be under the 210 m² of buildings, so an
    // empty port shows only 1000 was judged.
    EXPECT_TRUE(port.shown.empty());
    EXPECT_EQ(value(50), 1000);
}

TEST_F(InputTabsTest, AbortAtTheResetQuestionChangesNothing)
{
    // Sets a value that the reset must leave as it is.
    type(ev(915), QStringLiteral("120")); // a pipe length under the network total
    // Cleared so the final check shows the aborted edit did not mark the project modified.
    global.ProjetModifie = false;
    const std::vector<std::int32_t> before = allValues();
    const int stateBefore = state(900);
    // The scripted port answers the next question with Abort.
    port.answers = {Answer::Abort};
    type(ev(900), QStringLiteral("300"));
    // Typing into ev_900 asks exactly one question before changing anything.
    ASSERT_EQ(port.shown.size(), 1u);
    EXPECT_TRUE(port.shown[0].question);
    EXPECT_EQ(allValues(), before);
    EXPECT_EQ(state(900), stateBefore);
    // The field shows the old value again, not the 300 typed.
    EXPECT_DOUBLE_EQ(ev(900)->shownValue(), before[900 - 1]);
    EXPECT_EQ(ev(900)->text(), TNumberEdit::formatValue(before[900 - 1], 0));
    EXPECT_FALSE(global.ProjetModifie);
    // The pipe length typed earlier survives the aborted question.
    EXPECT_EQ(value(915), 120);
}

TEST_F(InputTabsTest, LinkedFieldEditsItsVariableAndTheInputsFollow)
{
    // The linked field writes variable 50, which ev_50 then shows, and its state becomes 2 as for
    // a typed value.
    type(lv(1), QStringLiteral("18000"));
    EXPECT_EQ(value(50), 18000);
    EXPECT_EQ(state(50), 2);
    EXPECT_EQ(ev(50)->text(), QStringLiteral("18000"));
    EXPECT_GT(value(51), 0); // the descending pass proposed the section surfaces
    EXPECT_EQ(ev(51)->text(), QString::number(value(51)));
    EXPECT_TRUE(global.ProjetModifie);
    // Saving becomes available once a value is typed.
    EXPECT_TRUE(form->miEnregistrer->isEnabled());

    type(ev(2510), QStringLiteral("5000")); // lv_2 shows the same variable
    EXPECT_EQ(lv(2)->text(), QStringLiteral("5000"));
}

TEST_F(InputTabsTest, CheckBoxRunsNoPassButStartsTheTimer)
{
    const std::vector<std::int32_t> before = allValues();
    showPageOf(cv(2522));
    // The click is 6 pixels from the left edge, where the box itself sits, so it toggles the
    // checkbox.
    QTest::mouseClick(cv(2522), Qt::LeftButton, {}, QPoint(6, cv(2522)->height() / 2));
    std::vector<std::int32_t> after = allValues();
    EXPECT_EQ(after[2522 - 1], 1);
    EXPECT_EQ(state(2522), 2);
    // Putting back the one expected change lets the whole-vector comparison prove no other
    // variable moved.
    after[2522 - 1] = before[2522 - 1];
    EXPECT_EQ(after, before);
    // The timer is running but no pass has run yet; the recalculation comes only when it fires.
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(recalculations, 0);
    EXPECT_TRUE(waitFor([&] { return recalculations == 1; }, 2000)); // 150 ms later
}

TEST_F(InputTabsTest, ShowingValuesNeverStartsACalculation)
{
    global.ProjetModifie = false;
    // Writes the engine value directly, bypassing the field, as a loaded project would.
    engine.data().variables[900].Valeur = 75;
    tabs->ShowAllValues();
    // Both refresh paths run: all values, then a chosen list of variables.
    tabs->ShowVariables({900, 915});
    EXPECT_EQ(ev(900)->text(), QStringLiteral("75"));
    // Neither refresh starts the timer, sets the modified flag or shows a message.
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_FALSE(global.ProjetModifie);
    EXPECT_TRUE(port.shown.empty());
}

TEST_F(InputTabsTest, NarrowThreeDigitCellsUseSmallerText)
{
    TNumberEdit* cell = ev(100); // 24-pixel layer cell, maximum 999
    ASSERT_LT(cell->width(), 25);
    // Three digits in the narrow cell switch to small text, and two digits switch back.
    type(cell, QStringLiteral("150"));
    EXPECT_TRUE(cell->isSmall());
    type(cell, QStringLiteral("99"));
    EXPECT_FALSE(cell->isSmall());
    // The same three digits in a wide field keep normal text.
    type(ev(900), QStringLiteral("150")); // wide field
    EXPECT_FALSE(ev(900)->isSmall());
}

TEST_F(InputTabsTest, SurfaceColumnsTurnGreyWhileTheirSurfaceIsZero)
{
    // Surface ev_60 non-zero: its columns are active.
    type(ev(60), QStringLiteral("500"));
    EXPECT_FALSE(ev(100)->isDimmed());
    EXPECT_FALSE(ev(116)->isDimmed());
    // Clearing the surface stores 0 and greys its columns.
    type(ev(60), QString());
    EXPECT_TRUE(ev(100)->isDimmed());
    EXPECT_TRUE(ev(116)->isDimmed());
    EXPECT_TRUE(ev(120)->isDimmed()); // its "sur sous sol" column has its own surface, 0 too
    EXPECT_NE(value(101), 0);         // the values stay
}

TEST_F(InputTabsTest, LeavingEnteteNeedsASurfaceAndBuildings)
{
    // With no surface or buildings the page change is refused and the message shown once.
    clickTab(form->TS2);
    EXPECT_EQ(form->pc->currentWidget(), form->TS1);
    EXPECT_EQ(port.texts(), std::vector<std::string>{kRefusedPageChange});

    // The warning for buildings with no surface is expected here and cleared below.
    type(ev(5), QStringLiteral("24")); // (too many buildings for no surface: a warning)
    port.shown.clear();
    lv(1)->setFocus();
    QTest::keyClicks(lv(1), QStringLiteral("18000")); // still in the field: the click takes it
    clickTab(form->TS2);
    // The unconfirmed 18000 is stored when the tab is clicked, which then allows leaving.
    EXPECT_EQ(value(50), 18000);
    EXPECT_EQ(form->pc->currentWidget(), form->TS2);
    EXPECT_TRUE(port.shown.empty());
    // Elsewhere the header block sits in the right-hand panel, compact.
    EXPECT_EQ(tabs->headerBlock()->parentWidget(), form->pn_ent);
    EXPECT_EQ(tabs->headerBlock()->mode(), THeaderBlock::Mode::InPanel);
    EXPECT_FALSE(tabs->headerBlock()->me_COMMENTAIRES->isVisible());
    // Back on the header tab the block returns to TS1 in its full mode.
    clickTab(form->TS1);
    EXPECT_EQ(tabs->headerBlock()->parentWidget(), form->TS1);
    EXPECT_EQ(tabs->headerBlock()->mode(), THeaderBlock::Mode::InTab);

    // A road project has no such rule and its header stays put.
    global.TypeProjet = "V";
    for (int n : {50, 5, 6})
        engine.data().variables[n].Valeur = 0;
    tabs->ShowAllValues();
    clickTab(form->TS3);
    EXPECT_EQ(form->pc->currentWidget(), form->TS3);
    EXPECT_NE(tabs->headerBlock()->parentWidget(), form->pn_ent);
}

TEST_F(InputTabsTest, DescriptifBringsThePriceBaseCommands)
{
    // A surface and one building satisfy the header tab rule, so TS9 can be reached.
    type(lv(1), QStringLiteral("1000"));
    type(ev(6), QStringLiteral("1"));
    clickTab(form->TS9);
    ASSERT_EQ(form->pc->currentWidget(), form->TS9);
    EXPECT_TRUE(form->mnuBasePrix->menuAction()->isVisible());
    for (QAction* action : {form->mnuImprimer->menuAction(), form->mnuExportExcel->menuAction(),
                            form->miTousLesArticles, form->miArticlesComplementaires})
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    // Leaving TS9 hides the price-base menu and disables printing and the article commands again.
    clickTab(form->TS4);
    EXPECT_FALSE(form->mnuBasePrix->menuAction()->isVisible());
    EXPECT_FALSE(form->mnuImprimer->menuAction()->isEnabled());
    EXPECT_FALSE(form->miTousLesArticles->isEnabled());
}

TEST_F(InputTabsTest, HeaderTextsMarkTheProjectModified)
{
    // Texts set by the program fill the fields without marking the project modified.
    tabs->SetHeaderTexts("Les Tilleuls", "Phase N°2", "ligne 1\nligne 2");
    EXPECT_EQ(tabs->headerBlock()->te_PROJECT->text(), QStringLiteral("Les Tilleuls"));
    EXPECT_EQ(tabs->headerComments(), "ligne 1\nligne 2");
    EXPECT_FALSE(global.ProjetModifie); // set by the program
    // One keystroke by the user marks it modified and adds to the phase text.
    QTest::keyClicks(tabs->headerBlock()->te_PHASE, QStringLiteral("b"));
    EXPECT_TRUE(global.ProjetModifie);
    EXPECT_TRUE(form->miEnregistrer->isEnabled());
    EXPECT_EQ(tabs->headerPhase(), "Phase N°2b");
}

TEST_F(InputTabsTest, CopyTelephoneOntoCable)
{
    // Telephone values typed, cable values that must be replaced (an empty telephone row gives 0).
    engine.data().variables[2200].Valeur = 430;
    engine.data().variables[2212].Valeur = 1720;
    // 2247 is a checkbox; its copy is cv_2317.
    engine.data().variables[2247].Valeur = 1;
    // 2326 is the cable copy of 2256, left at 0 on the telephone side, so the copy must overwrite
    // the 99 with 0.
    engine.data().variables[2326].Valeur = 99;
    tabs->ShowAllValues();
    // NbRafraich is read before the click; a larger value afterwards shows the copy recalculated
    // at once.
    const int refreshes = global.NbRafraich;
    auto* copy = named<QToolButton>(QStringLiteral("imgCopier"));
    showPageOf(copy);
    QTest::mouseClick(copy, Qt::LeftButton);
    const std::set<int> telephone = expand("2200, 2210..2221, 2230..2241, 2245..2247, 2250..2256, 2260");
    // 1 + 12 + 12 + 3 + 7 + 1 numbers, each copied to the number 70 higher.
    ASSERT_EQ(telephone.size(), 36u);
    for (int n : telephone)
        EXPECT_EQ(value(n + 70), value(n)) << n;
    EXPECT_EQ(value(2326), 0);
    EXPECT_EQ(ev(2270)->text(), QStringLiteral("430"));
    EXPECT_EQ(ev(2282)->text(), QStringLiteral("1720"));
    EXPECT_TRUE(cv(2317)->isChecked());
    EXPECT_TRUE(global.ProjetModifie);
    EXPECT_TRUE(form->miEnregistrer->isEnabled());
    EXPECT_GT(global.NbRafraich, refreshes); // recalculated at once
}

TEST_F(InputTabsTest, LockMenuOfGroupTwoInDeveloperMode)
{
    global.ModeDev = true;
    // Developer mode turns on lock images and variable-number tooltips.
    form->ApplyDeveloperMode();
    auto* locked = named<TLockImage>(QStringLiteral("bulock_2"));
    auto* unlocked = named<TLockImage>(QStringLiteral("buunlock_2"));
    EXPECT_EQ(locked->toolTip(), QStringLiteral("Lock N°2"));
    EXPECT_TRUE(ev(900)->toolTip().startsWith(QStringLiteral("Variable N° 900")));
    // The "Calcul Descendant" line appears only for a variable whose DeclDesc is 1.
    EXPECT_EQ(ev(900)->toolTip().contains(QStringLiteral("\r\nCalcul Descendant")),
              engine.data().variables[900].DeclDesc == 1);

    // Typing into a member of group 2 locks the group: lockStates[2] becomes 1 and the lock image
    // shows.
    type(ev(100), QStringLiteral("5"));
    EXPECT_EQ(engine.data().lockStates[2], 1);
    EXPECT_FALSE(locked->isHidden());
    EXPECT_TRUE(unlocked->isHidden());

    QMenu* opened = nullptr;
    // The hook records which menu would be shown instead of opening it, so the test is not blocked
    // by a popup.
    tabs->PopupMenu = [&](QMenu* menu, const QPoint&) { opened = menu; };
    QTest::mouseClick(locked, Qt::LeftButton);
    ASSERT_EQ(opened, tabs->pmUnlock);
    // The menu's first action names the group clicked.
    EXPECT_EQ(tabs->pmAction->text(), QStringLiteral("Action Lock N°2"));
    EXPECT_TRUE(tabs->pmdeverrouiller->isVisible());
    EXPECT_FALSE(tabs->pmVerrouiller->isVisible());

    // Unlocking sets every member of group 2 to state 1 and removes their bold text.
    tabs->pmdeverrouiller->trigger();
    EXPECT_EQ(engine.data().lockStates[2], 0);
    for (int v : engine.data().groupMembers[2])
        ASSERT_EQ(state(v), 1) << v;
    EXPECT_FALSE(ev(100)->isBold());
    EXPECT_TRUE(locked->isHidden());
    EXPECT_FALSE(unlocked->isHidden());

    // The open-lock image gives the same menu with only the lock command visible.
    QTest::mouseClick(unlocked, Qt::LeftButton);
    EXPECT_TRUE(tabs->pmVerrouiller->isVisible());
    EXPECT_FALSE(tabs->pmdeverrouiller->isVisible());
    // Locking brings the members back to state 2, in bold.
    tabs->pmVerrouiller->trigger();
    EXPECT_EQ(engine.data().lockStates[2], 1);
    EXPECT_EQ(state(60), 2);
    EXPECT_TRUE(ev(60)->isBold());

    // Reset: every member 0, untouched, no calculation and the project not marked modified.
    global.ProjetModifie = false;
    // The timer is stopped so the check below proves the reset did not start it.
    form->Timer1->stop();
    // Marked so that the reset's clearing of DescendantSaisi can be seen.
    engine.data().variables[60].DescendantSaisi = 1;
    tabs->pmUnlockReInit->trigger();
    EXPECT_EQ(engine.data().lockStates[2], 0);
    for (int v : engine.data().groupMembers[2]) {
        ASSERT_EQ(value(v), 0) << v;
        ASSERT_EQ(state(v), 0) << v;
    }
    EXPECT_EQ(engine.data().variables[60].DescendantSaisi, 0);
    EXPECT_TRUE(ev(100)->text().isEmpty());
    EXPECT_FALSE(cv(114)->isChecked());
    EXPECT_FALSE(global.ProjetModifie);
    EXPECT_FALSE(form->Timer1->isActive());
    // After the reset the group is unlocked, so the open-lock image shows.
    EXPECT_FALSE(unlocked->isHidden());

    // Out of developer mode the images stay hidden.
    global.ModeDev = false;
    // Leaving developer mode hides both images and restores the normal tooltips.
    form->ApplyDeveloperMode();
    EXPECT_TRUE(locked->isHidden() && unlocked->isHidden());
    EXPECT_FALSE(ev(900)->toolTip().startsWith(QStringLiteral("Variable")));
}

TEST_F(InputTabsTest, GreenInputsReadOnlyInARoadProject)
{
    const char* const names[] = {"ev_50",   "ev_51",   "ev_52",   "ev_53",   "ev_54",   "ev_55",   "ev_1200",
                                 "ev_900",  "ev_1350", "ev_2200", "ev_2270", "ev_2340", "ev_2400", "lv_2"};
    // In a road project the listed inputs become read-only; ev_5 stays editable.
    global.TypeProjet = "V";
    tabs->VerrouillageCasesVertes();
    for (const char* name : names)
        EXPECT_TRUE(named<TNumberEdit>(QLatin1String(name))->isReadOnly()) << name;
    EXPECT_FALSE(ev(5)->isReadOnly());
    const std::int32_t before = value(900);
    // Typing into a read-only input leaves the engine value unchanged.
    type(ev(900), QStringLiteral("250"));
    EXPECT_EQ(value(900), before);

    global.TypeProjet = "B"; // a new building project
    tabs->VerrouillageCasesVertes();
    for (const char* name : names)
        EXPECT_FALSE(named<TNumberEdit>(QLatin1String(name))->isReadOnly()) << name;
    type(ev(900), QStringLiteral("250"));
    EXPECT_EQ(value(900), 250);
}

} // namespace
} // namespace kelvo

// The engine on a small calculation model (fixtures/petit-modele): start-up loading, the input,
// linked-field and check-box sequences, the passes, script failures, road elements, the links
// pass with totals and the DPGF refresh, timings.

#include "calc/calculationdata.h"
#include "calc/engine.h"
#include "pricebasefixture.h"

#include "base/safefile.h"
#include "base/userport.h"
#include "pricebase/calculationmodelfile.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <regex>
#include <unistd.h>

using namespace kelvo;
namespace fs = std::filesystem;

namespace {

// Ends with a slash so that file names can be appended directly.
const std::string kModel = std::string(KELVO_TEST_DIR) + "/fixtures/petit-modele/";
// The question asked before a change that would reset typed descendants.
const char* const kResetQuestion = "Si vous continuez cela va réinitialiser le projet\r\nVoulez-vous continuer ?";
// The message shown when the buildings need more area than the site has.
const char* const kSiteArea = "Le projet comporte trop de bâtiments par rapport à la surface du terrain";

// Every notification, as text: "shown:51,52", "modified", ...
struct RecordingObserver : EngineObserver {
    // Notifications in the order they arrive.
    std::vector<std::string> events;

    // Joins the numbers with commas, with no trailing comma.
    static std::string list(const std::vector<int>& numbers)
    {
        std::string text;
        for (int n : numbers)
            text += (text.empty() ? "" : ",") + std::to_string(n);
        return text;
    }
    void variablesShown(const std::vector<int>& numbers) override { events.push_back("shown:" + list(numbers)); }
    void linkedFieldsRefreshed() override { events.push_back("linked"); }
    void linkedFieldShown(int lv, std::int32_t value) override
    {
        events.push_back("lv" + std::to_string(lv) + "=" + std::to_string(value));
    }
    void lockStatesChanged() override { events.push_back("locks"); }
    void recalculationRequested() override { events.push_back("timer"); }
    void projectModified() override { events.push_back("modified"); }
    void saveEnabled() override { events.push_back("save"); }
    void siteAreaExceeded() override { events.push_back("focus ev_6"); }
    void dpgfRefreshed() override { events.push_back("dpgf"); }
    void totalsChanged() override { events.push_back("totals"); }

    // True if the event appears anywhere in the list, whatever comes before or after it.
    bool saw(const std::string& event) const
    {
        return std::find(events.begin(), events.end(), event) != events.end();
    }
};

struct EngineTest : ::testing::Test {
    // One folder per process and per test, so tests running side by side never share the files the
    // engine writes.
    fs::path temporary = fs::temp_directory_path() /
                         ("kelvo_engine_" + std::to_string(::getpid()) + "_" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ScriptedUserPort port;
    RecordingObserver observer;
    // The engine gets the model folder as its application folder and the temporary folder for the
    // files it writes.
    Engine engine{port, {kModel, " ", temporary.string()}};

    // Loading must succeed; if it fails, the first message shown is printed. The project type is
    // set before the defaults are applied. The observer is attached last, so start-up
    // notifications are not recorded.
    void SetUp() override
    {
        fs::create_directories(temporary);
        ASSERT_TRUE(engine.loadApplicationData()) << (port.texts().empty() ? "" : port.texts().front());
        engine.global().TypeProjet = "B";
        engine.applyDefaults();
        engine.setObserver(&observer);
    }
    void TearDown() override { fs::remove_all(temporary); }

    std::int32_t value(int n) const { return engine.data().variables[n].Valeur; }
    int state(int n) const { return engine.data().variables[n].Etat; }
    // Loads the small price base from the model folder.
    void openBase() { engine.loadPriceBase(kModel + "petite-base.dpg"); }

    // An application folder holding the small model with `from` replaced by `to` in its
    // initV2.xml.
    fs::path modelFolderWith(const std::string& from, const std::string& to)
    {
        // Copies the other model files, then rewrites initV2.xml with the first occurrence of from
        // replaced. A from that is not found is reported, and the file is then copied unchanged.
        const fs::path folder = temporary / "appli";
        fs::create_directories(folder);
        for (const char* name : {"saisies.xml", "indices.xml", "Voirie.lst"})
            fs::copy_file(kModel + name, folder / name);
        std::string model = readFileBytes(kModel + "initV2.xml");
        const std::size_t at = model.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            model.replace(at, from.size(), to);
        writeFileAtomically((folder / "initV2.xml").string(), model);
        return folder;
    }
};

} // namespace

TEST_F(EngineTest, StartUpReadsTheApplicationFolderAndGeneratesTheScripts)
{
    // Loading marks the sums ready, records the model file, generates the sums script from the
    // model's expressions and builds the main program, which does not contain the SURFACES text.
    EXPECT_TRUE(engine.global().SommesPretes);
    EXPECT_EQ(engine.global().FichierInit, kModel + "initV2.xml");
    EXPECT_EQ(engine.sumsScript(),
              "begin" + std::string(37, ' ') + "\nR1:=V51+V52;\nR2:=V60*1.5;\nend;" + std::string(39, ' ') + "\n");
    EXPECT_NE(engine.mainProgram().find("else if P = 50 then begin V51 := V50 * 0.6;"), std::string::npos);
    EXPECT_EQ(engine.mainProgram().find("SURFACES"), std::string::npos);
    EXPECT_EQ(engine.indices().TP01[1].valeur, 126);
    ASSERT_EQ(engine.elementCatalogue().size(), 2u);
    EXPECT_EQ(engine.elementCatalogue()[0].DESI, "Voirie légère");
    EXPECT_EQ(engine.elementCatalogue()[1].DIAM, "200");
    // The defaults were applied in SetUp, so V30 holds the model's default in the typed state 2.
    EXPECT_EQ(value(30), 8); // the model's default
    EXPECT_EQ(state(30), 2);
    EXPECT_TRUE(std::regex_match(engine.statusPanels()[kPanelInitOrOpen], std::regex("Init Val:\\d+ms")));
}

TEST_F(EngineTest, AnIncompleteModelReadsWhatItCanAndLeavesTheLinksPassOff)
{
    // The letter O makes the number 60 unreadable.
    const fs::path folder = modelFolderWith("<var>60</var>", "<var>6O</var>"); // a letter O in a number

    ScriptedUserPort otherPort;
    Engine other(otherPort, {folder.string(), " ", temporary.string()});
    // Loading reports a failure with one message naming the bad text, and keeps what was read
    // before it.
    EXPECT_FALSE(other.loadApplicationData());
    EXPECT_FALSE(other.global().SommesPretes);
    ASSERT_EQ(otherPort.texts().size(), 1u);
    EXPECT_NE(otherPort.texts()[0].find("6O"), std::string::npos);
    EXPECT_EQ(other.data().linkedVariable(1), 50); // read before the faulty number

    other.loadPriceBase(kModel + "petite-base.dpg");
    // With the sums not ready, the links pass does nothing: no formula runs and its panel stays
    // empty.
    other.linksPass();
    EXPECT_EQ(other.priceBase().articles[3].R, 0); // the formula "1" did not run
    EXPECT_EQ(other.statusPanels()[kPanelLinks], "");
}

// The model's row "V60 = V61 + V62" written with a 0 between the two sources: the row ends at
// the 0, so V60 is V61 alone.
TEST_F(EngineTest, AnAscendingRowSumsItsSourcesUpToTheFirstZero)
{
    // A 0 is inserted between the two sources of the row.
    const fs::path folder = modelFolderWith("<n>61</n><n>62</n>", "<n>61</n><n>0</n><n>62</n>");

    ScriptedUserPort otherPort;
    Engine other(otherPort, {folder.string(), " ", temporary.string()});
    ASSERT_TRUE(other.loadApplicationData());
    other.global().TypeProjet = "B";
    other.data().variables[62].Valeur = 5;
    other.data().variables[64].Valeur = 3;
    other.inputChanged(61, 7);
    EXPECT_EQ(other.data().variables[60].Valeur, 7);  // not 12
    EXPECT_EQ(other.data().variables[63].Valeur, 10); // the next row still runs: V60 + V64
}

TEST_F(EngineTest, AnInputChangeRunsThePassesItsFlagsAskFor)
{
    // V50: descending pass with P = 50 (the surfaces split), site-area check.
    EXPECT_EQ(engine.inputChanged(50, 1000), InputOutcome::Done);
    // The typed value is stored in state 2 and locks group 1. The descending pass writes 0.6 and
    // 0.4 of it, 600 and 400, in the computed state 1.
    EXPECT_EQ(value(50), 1000);
    EXPECT_EQ(state(50), 2);
    EXPECT_EQ(engine.data().lockStates[1], 1);
    EXPECT_EQ(value(51), 600);
    EXPECT_EQ(value(52), 400);
    EXPECT_EQ(state(51), 1);
    EXPECT_EQ(state(52), 1);
    EXPECT_EQ(value(70), 0); // no general pass for V50
    EXPECT_TRUE(engine.global().ProjetModifie);
    // The computed variables are shown first, then the linked fields and the typed variable, then
    // modified, locks and the recalculation timer.
    EXPECT_EQ(observer.events, (std::vector<std::string>{"shown:51,52", "linked", "shown:50", "modified", "locks",
                                                         "timer"}));
    EXPECT_TRUE(port.texts().empty());

    // V61: ascending pass (rows in order: V63 sees the V60 just computed), then general pass.
    engine.data().variables[64].Valeur = 3;
    engine.inputChanged(61, 7);
    EXPECT_EQ(value(60), 7);
    // V60 is V61 + V62 = 7 + 0, and V63 then reads this new V60: 7 + 3 = 10.
    EXPECT_EQ(value(63), 10);
    EXPECT_TRUE(observer.saw("shown:60,63"));
    EXPECT_TRUE(observer.saw("shown:70")); // LOGEMENTS of the general pass, M = "70,"
    EXPECT_EQ(state(70), 1);

    const StatusPanels& panels = engine.statusPanels();
    // Each pass puts its timing in its own panel; only the ascending one has a space before ms.
    EXPECT_TRUE(std::regex_match(panels[kPanelDescending], std::regex("Desc:\\d+ms")));
    EXPECT_TRUE(std::regex_match(panels[kPanelAscending], std::regex("Ascendant:\\d+ ms")));
    EXPECT_TRUE(std::regex_match(panels[kPanelGeneral], std::regex("Général:\\d+ms")));
    // The general pass leaves its program, the main program, in the debug folder.
    EXPECT_TRUE(fs::exists(temporary / "DESCGEN.pas"));
    EXPECT_EQ(readFileBytes((temporary / "DESCGEN.pas").string()), engine.mainProgram());
    fs::remove(temporary / "DESCGEN.pas"); // written again by the next general pass
    engine.generalPass(0);
    EXPECT_EQ(readFileBytes((temporary / "DESCGEN.pas").string()), engine.mainProgram());
}

TEST_F(EngineTest, TypedValuesAreStoredAsWholeNumbersAndVariable11InHundredths)
{
    struct Case {
        int n;
        std::optional<double> typed;
        std::int32_t stored;
    };
    // Variable 11 is stored in hundredths (1.234 gives 123). Halves go to the even neighbour (2.5
    // gives 2, 3.5 gives 4, -1.5 gives -2). Values beyond 32 bits are clamped, and an empty input
    // stores 0.
    const Case cases[] = {
        {11, 2.5, 250},    {11, 1.234, 123},         {11, std::nullopt, 0}, {5, 2.5, 2},
        {5, 3.5, 4},       {5, -1.5, -2},            {5, std::nullopt, 0},  {15, 1e12, INT32_MAX},
        {15, -1e12, INT32_MIN},
    };
    for (const Case& c : cases) {
        // Presetting 77 means a stored 0 proves the empty input was written.
        engine.data().variables[c.n].Valeur = 77;
        engine.inputChanged(c.n, c.typed);
        EXPECT_EQ(value(c.n), c.stored) << c.n << " " << c.typed.value_or(-999);
    }
}

TEST_F(EngineTest, TheSiteAreaMessageDoesNotStopTheSequence)
{
    // The site area is 200, then V5 = 2, which passes the check.
    engine.inputChanged(50, 200);
    engine.inputChanged(5, 2);
    EXPECT_TRUE(port.texts().empty());
    engine.inputChanged(6, 3); // 50 x 3 + 30 x 2 = 210 > 200
    // The message is shown once. V6 keeps its typed value, and the general pass gives V70 = 2 × 2
    // + 4 × 3 = 16.
    EXPECT_EQ(port.texts(), std::vector<std::string>{kSiteArea});
    EXPECT_TRUE(observer.saw("focus ev_6"));
    EXPECT_EQ(value(6), 3);
    EXPECT_EQ(value(70), 2 * 2 + 4 * 3); // the general pass ran all the same
}

TEST_F(EngineTest, AbortingTheResetQuestionChangesNothing)
{
    engine.inputChanged(50, 1000);
    // V53's parent is V51, and V51's parent is V50, so typing V53 flags both.
    engine.inputChanged(53, 4); // a grandchild of V50: V51 and V50 have a typed descendant
    ASSERT_EQ(engine.data().variables[50].DescendantSaisi, 1);
    engine.global().ProjetModifie = false;
    observer.events.clear();
    // A full copy of the tables, to compare against after the abort.
    const auto before = std::make_unique<CalculationData>(engine.data());

    // The scripted port answers the next question with Abort.
    port.answers = {Answer::Abort};
    EXPECT_EQ(engine.inputChanged(50, 3000), InputOutcome::Aborted);
    EXPECT_EQ(port.shown.back().text, kResetQuestion);
    EXPECT_TRUE(port.shown.back().question);
    // Every variable and every lock state must match the copy.
    for (int n = 1; n <= CalculationData::kVariables; ++n) {
        ASSERT_EQ(value(n), before->variables[n].Valeur) << n;
        ASSERT_EQ(state(n), before->variables[n].Etat) << n;
        ASSERT_EQ(engine.data().variables[n].DescendantSaisi, before->variables[n].DescendantSaisi) << n;
    }
    for (int g = 0; g <= 255; ++g)
        ASSERT_EQ(engine.data().lockStates[g], before->lockStates[g]) << g;
    EXPECT_FALSE(engine.global().ProjetModifie);
    EXPECT_EQ(observer.events, (std::vector<std::string>{"shown:50", "linked"})); // the old value shown back

    // Yes: the descendants are reset first, then the sequence runs.
    port.answers = {Answer::Yes};
    EXPECT_EQ(engine.inputChanged(50, 3000), InputOutcome::Done);
    EXPECT_EQ(value(53), 0);
    EXPECT_EQ(state(53), 0);
    EXPECT_EQ(engine.data().variables[50].DescendantSaisi, 0);
    // 3000 × 0.6 = 1800.
    EXPECT_EQ(value(51), 1800); // reset, then computed again by the descending pass
    // The reset V53 is shown first, then V51 and V52 from the descending pass.
    EXPECT_TRUE(observer.saw("shown:53,51,52"));
    EXPECT_TRUE(engine.global().ProjetModifie);
}

TEST_F(EngineTest, AMainProgramFailingAfterSettingMStillMarksItsVariables)
{
    // V15 is typed beforehand; the failing program still moves it to state 1 because M names it.
    engine.data().variables[15].Etat = 2;
    engine.inputChanged(12, 1);
    EXPECT_EQ(value(15), 5);  // set before the failure
    EXPECT_EQ(value(16), 0);  // after it: not run
    EXPECT_EQ(state(12), 1);  // typed, then named by M
    EXPECT_EQ(state(15), 1);
    EXPECT_TRUE(observer.saw("shown:12,15"));

    ASSERT_EQ(engine.scriptFailures().size(), 1u);
    const ScriptFailure& failure = engine.scriptFailures()[0];
    const std::string file = (temporary / "descendant.pas").string();
    // The program is written to descendant.pas in the debug folder, which here is the temporary
    // one.
    EXPECT_EQ(failure.file, file);
    EXPECT_EQ(readFileBytes(file), engine.mainProgram());
    const std::string& program = engine.mainProgram();
    // The error line is 1 plus the number of line ends before the division by V14, which is 0.
    EXPECT_EQ(failure.error.line, 1 + std::count(program.begin(), program.begin() + program.find("1 div V14"), '\n'));
    EXPECT_EQ(failure.message, "Erreur dans le calcul descendant \r\nPour débugger : regarder le fichier \"" + file +
                                   "\" qui vient d'être créer.\r\nMessage Complet : " + failure.error.text());
    EXPECT_EQ(port.texts(), std::vector<std::string>{failure.message});
    // Shown once, as a warning.
    EXPECT_EQ(port.shown[0].severity, Severity::Warning);
}

TEST_F(EngineTest, DebugFilesGoToTheProjectFolderOnceTheProjectIsSaved)
{
    const fs::path project = temporary / "projet";
    fs::create_directories(project);
    // Setting the project path and folder stands for a saved project.
    engine.global().CheminProjet = (project / "Chantier.am").string();
    engine.global().RepProjet = project.string();
    // The pass writes descendant.pas into the project folder, which is now the debug folder.
    engine.descendingPass(12);
    EXPECT_TRUE(fs::exists(project / "descendant.pas"));
    EXPECT_EQ(engine.debugFolder(), project.string() + "/");

    engine.global().RepProjet = (project / "disparu").string(); // cannot take it: temporary folder
    engine.generalPass(12);
    // The general pass's file falls back to the temporary folder.
    EXPECT_EQ(engine.scriptFailures().back().file, (temporary / "general.pas").string());
    EXPECT_EQ(engine.scriptFailures().back().passName, "dans le calcul general");
}

TEST_F(EngineTest, ALinkedFieldRunsTheThreePassesOnItsVariable)
{
    // Link entry 1 names V50, so the value, rounded to 1000, goes to V50 as if it had been typed
    // there.
    EXPECT_EQ(engine.linkedFieldChanged(1, 1000.4), InputOutcome::Done);
    EXPECT_EQ(value(50), 1000);
    EXPECT_EQ(state(50), 2);
    EXPECT_EQ(value(51), 600);                       // descending pass with P = 50
    EXPECT_TRUE(observer.saw("shown:60,63"));        // ascending pass
    EXPECT_TRUE(observer.saw("shown:70"));           // general pass
    EXPECT_TRUE(observer.saw("lv1=1000"));
    EXPECT_TRUE(observer.saw("modified"));
}

TEST_F(EngineTest, ALinkedFieldWithoutLinkEntryOnlyShowsItsValueBack)
{
    const auto before = std::make_unique<CalculationData>(engine.data());
    // Field 2 has no link entry: no variable changes and no pass runs, yet the field is shown back
    // and the project counts as modified.
    EXPECT_EQ(engine.linkedFieldChanged(2, 42), InputOutcome::Done);
    for (int n = 1; n <= CalculationData::kVariables; ++n)
        ASSERT_EQ(value(n), before->variables[n].Valeur) << n;
    EXPECT_EQ(engine.statusPanels()[kPanelDescending], "");
    EXPECT_EQ(observer.events, (std::vector<std::string>{"lv2=42", "modified", "locks", "timer"}));
    EXPECT_TRUE(engine.global().ProjetModifie);
}

TEST_F(EngineTest, ACheckBoxStoresItsStateAndRunsNoPass)
{
    // V53 is in lock group 2.
    engine.checkBoxClicked(53, true);
    EXPECT_EQ(value(53), 1);
    EXPECT_EQ(state(53), 2);
    EXPECT_EQ(engine.data().lockStates[2], 1);
    EXPECT_EQ(engine.data().variables[51].DescendantSaisi, 0); // ancestors not flagged
    // Here locks and timer come before modified, the reverse of the input sequence.
    EXPECT_EQ(observer.events, (std::vector<std::string>{"locks", "timer", "modified"}));
    engine.checkBoxClicked(53, false);
    EXPECT_EQ(value(53), 0);
}

TEST_F(EngineTest, RoadElementsAddAndRemoveTheirContributionThroughTheGeneralPass)
{
    engine.global().TypeProjet = "V";
    engine.inputChanged(62, 5);
    const RoadElementRow row{1, "PROFIL1", "Voirie", "V61", 3.5, 120, "imgDst1"};
    // Mode 1 adds the row's contribution, 3.5 × 120 = 420, into V61; then V60 = 420 + V62's 5.
    engine.generalPassOn(row, 1);
    EXPECT_EQ(value(61), 420);
    EXPECT_EQ(state(61), 1);
    EXPECT_EQ(value(60), 425); // V61 has the ascending flag: a road project sums at once

    engine.roadElements().push_back(row);
    engine.setCurrentRoadElement(0);
    // Mode 2, with the row as the current element, removes the contribution again: V61 goes back
    // to 0 and V60 to 5.
    engine.generalPass(2);
    EXPECT_EQ(value(61), 0);
    EXPECT_EQ(value(60), 5);

    engine.global().TypeProjet = "B"; // a building project does not sum from the general pass
    engine.generalPass(1);
    // V61 gets 420 again, but V60 stays at 5.
    EXPECT_EQ(value(61), 420);
    EXPECT_EQ(value(60), 5);
}

TEST_F(EngineTest, TheFullRecalculationPricesTheDpgf)
{
    // The base is opened before the recalculation so that there are articles to price.
    openBase();
    engine.inputChanged(50, 1000);
    engine.inputChanged(5, 4);
    engine.fullRecalculation();
    const PriceBase& base = engine.priceBase();
    EXPECT_EQ(base.articles[1].R, 1000);            // S1 = V51 + V52
    EXPECT_EQ(base.articles[4].R, 1);               // block formula: T1 := V60 * 2; result := T1 + 1
    EXPECT_EQ(base.lots.lots[1].lines[2].QTE, 90);  // (600 x 0.3 + 1) x 0.5 = 90.5 -> 90
    EXPECT_TRUE(base.articles[2].REDQTE);           // 90 + 90 <> 181
    // 2500 + 1080 + 0.12 + 30 + 6400 + 900 + 1035 = 11 945.12; adding chapter 13's 1200 gives the
    // displayed 13 145.12.
    EXPECT_DOUBLE_EQ(base.lots.totalWithoutChapter13, 2500 + 1080 + 0.12 + 30 + 6400 + 900 + 1035);
    EXPECT_EQ(base.lots.chapter13Total, 1200);
    EXPECT_EQ(engine.displayedTotal(), "13 145.12");
    EXPECT_TRUE(observer.saw("dpgf"));
    EXPECT_EQ(engine.dpgf().mdlot.front().ID, "01");
    // There was one DPGF refresh, and both busy flags are down again.
    EXPECT_EQ(engine.global().NbRafraich, 1);
    EXPECT_FALSE(engine.global().Occupe);
    EXPECT_FALSE(engine.global().CalculEnCours);
    const StatusPanels& panels = engine.statusPanels();
    EXPECT_TRUE(std::regex_match(panels[kPanelScripts], std::regex("Scripts:\\d+ms")));
    EXPECT_TRUE(std::regex_match(panels[kPanelLinks], std::regex("Calc Liens:\\d+ms")));
    EXPECT_TRUE(std::regex_match(panels[kPanelRefresh], std::regex("refresh_md:\\d+ms")));
    EXPECT_TRUE(std::regex_match(panels[kPanelVisibility], std::regex("R1:\\d+ms")));
    EXPECT_EQ(panels[kPanelRefreshCount], "Nb:1");

    engine.global().ModePrintVar = true; // nothing at all in PRINT_VAR mode
    engine.inputChanged(5, 8);
    engine.fullRecalculation();
    EXPECT_EQ(base.articles[5].R, 8);
    // The refresh count staying at 1 shows no refresh ran in this mode.
    EXPECT_EQ(engine.global().NbRafraich, 1);
}

TEST_F(EngineTest, FailingSumsAndLinksScriptsAreReportedAndThePassGoesOn)
{
    // 0102 divides by V14, which is 0.
    auto base = test::makePriceBase({
        {"0101", "V50", {{1, 2, 1}}},
        {"0102", "begin result:=V50 div V14; end;", {{1, 1, 1}}}, // division by zero
        {"0103", "3", {{1, 10, 1}}},
    });
    engine.usePriceBase(*base, {});
    // A fresh copy of the model, with sum 2 made to fail the same way.
    auto model = readCalculationModel(kModel + "initV2.xml");
    model->sumExpressions[2] = "V1 div V14";
    engine.useCalculationModel(*model);
    engine.data().variables[50].Valeur = 7;
    engine.linksPass();
    ASSERT_EQ(engine.scriptFailures().size(), 2u);
    EXPECT_EQ(engine.scriptFailures()[0].passName, "dans le calcul des sommes");
    EXPECT_EQ(engine.scriptFailures()[0].file, (temporary / "sommes.pas").string());
    EXPECT_EQ(readFileBytes((temporary / "sommes.pas").string()), engine.sumsScript());
    // Sum 1, here 0, is assigned before sum 2 fails.
    EXPECT_EQ(engine.data().sums[1].Valeur, 0); // assigned before the failure
    EXPECT_EQ(engine.data().sums[2].Valeur, 2); // still its own number
    EXPECT_EQ(engine.scriptFailures()[1].passName, "dans le calcul des liens");
    EXPECT_EQ(engine.scriptFailures()[1].file, (temporary / "liens.pas").string());
    EXPECT_EQ(readFileBytes((temporary / "liens.pas").string()), engine.linksScript());
    // 0101 is V50 = 7. 0102 fails, so the formula 3 of 0103 never runs.
    EXPECT_EQ(engine.priceBase().articles[1].R, 7);            // before the failure
    EXPECT_EQ(engine.priceBase().articles[3].R, 0);            // after it
    // The totals step still runs: 0101's 7 × 2 = 14.
    EXPECT_EQ(engine.priceBase().lots.lots[1].total, 14);      // the totals step ran

    // A formula with a syntax error: the formulas before it are computed, then the pass fails
    // there, at every links pass, with the error's place in the links script.
    auto broken = test::makePriceBase({
        {"0101", "V50", {{1, 2, 1}}},
        {"0102", "begin result:=V50*2; end;\r\n", {{1, 1, 1}}},
        {"0103", "V50 +* 2", {{1, 10, 1}}},
        {"0104", "5", {{1, 10, 1}}},
    });
    engine.usePriceBase(*broken, {});
    // Restores the sums from the model file, replacing the failing sum 2.
    engine.initialiseCalculationData(); // the file's sums again
    engine.data().variables[50].Valeur = 7;
    engine.clearScriptFailures();
    // Two passes give two failures, because the pass fails the same way each time.
    engine.linksPass();
    engine.linksPass();
    ASSERT_EQ(engine.scriptFailures().size(), 2u);
    const ScriptFailure& failure = engine.scriptFailures()[1];
    EXPECT_EQ(failure.pass, ScriptPass::Links);
    EXPECT_EQ(engine.priceBase().articles[1].R, 7);
    EXPECT_EQ(engine.priceBase().articles[2].R, 14);
    // 0101 gives 7 and 0102 gives 14; then 0103 stops the pass, so 0104 stays at 0.
    EXPECT_EQ(engine.priceBase().articles[3].R, 0);
    EXPECT_EQ(engine.priceBase().articles[4].R, 0);
    EXPECT_EQ(failure.error.text(), "Ligne 5, colonne 10 : Expression attendue mais '*' trouvé");
    EXPECT_NE(failure.message.find("Message Complet : " + failure.error.text()), std::string::npos);
    EXPECT_EQ(readFileBytes(failure.file), engine.linksScript());
}

TEST_F(EngineTest, APriceEditMovesTheTotalsAndTheRowAtOnce)
{
    openBase();
    engine.inputChanged(5, 4);
    engine.inputChanged(6, 1);
    engine.fullRecalculation(); // V70 = 12 connections at 800
    observer.events.clear();
    const double before = engine.priceBase().lots.lots[1].total;
    // The price goes from 800 to 810 on 12 units. The lot total grows by 12 × 10 = 120, and the
    // row shows 12 × 810 = 9720.
    EXPECT_TRUE(engine.lineEdited({"0301", 810, 12, 1}));
    EXPECT_EQ(engine.priceBase().lots.lots[1].total, before + 120);
    const MdlotRow& row = engine.dpgf().mdlot[static_cast<std::size_t>(engine.dpgf().findRow("0301"))];
    EXPECT_EQ(row.PU, 810);
    EXPECT_EQ(row.TOTAL(), 9720);
    // The chapter adds its other 900.
    EXPECT_EQ(engine.dpgf().dxchapitre[2].TOTAL, 9720 + 900);
    EXPECT_TRUE(engine.global().BaseModifiee);
    // Only the totals and save notifications are sent; no recalculation is asked for.
    EXPECT_EQ(observer.events, (std::vector<std::string>{"totals", "save"}));
    // An unknown ID is refused.
    EXPECT_FALSE(engine.lineEdited({"9999", 1, 1, 1}));
}

TEST_F(EngineTest, ActualisationDiscountAndNewIndices)
{
    openBase();
    engine.inputChanged(50, 1000);
    engine.fullRecalculation(); // TP01 2500 + 0.12 + 30 + 900 + 1080 + 1035 (REDQTE 0102), TP09 1200
    EXPECT_EQ(engine.global().IndiceTP01, 120);
    EXPECT_EQ(engine.global().IndiceTP09, 100);
    const double tp01 = engine.priceBase().lots.totalWithoutChapter13;
    const double tp09 = engine.priceBase().lots.chapter13Total;

    // With actualisation, each coefficient is the latest index over the base index: 126/120 = 1.05
    // for TP01 and 110/100 = 1.1 for TP09.
    engine.setActualisation(true); // 126 / 120 and 110 / 100
    EXPECT_DOUBLE_EQ(engine.global().CoefTP01, 1.05);
    EXPECT_DOUBLE_EQ(engine.displayedTotalValue(), tp01 * 1.05 + tp09 * 1.1);
    engine.setDiscount(10);
    // A discount of 10 takes 10 percent off the actualised total.
    EXPECT_DOUBLE_EQ(engine.displayedTotalValue(), (tp01 * 1.05 + tp09 * 1.1) * 0.9);
    EXPECT_TRUE(observer.saw("totals"));

    IndexTables indices = engine.indices();
    indices.TP01[2] = {"2024-03", 132};
    // 132/120 = 1.1.
    engine.setIndices(indices); // ticked: the coefficient follows the new latest value
    EXPECT_DOUBLE_EQ(engine.global().CoefTP01, 1.1);

    engine.setActualisation(false);
    engine.setDiscount(0);
    // Unticked, the coefficient goes back to 1 and the totals are plain again.
    EXPECT_EQ(engine.global().CoefTP01, 1.0);
    EXPECT_DOUBLE_EQ(engine.displayedTotalValue(), tp01 + tp09);
}

TEST_F(EngineTest, LotSwitchAndFiltersRebuildTheTables)
{
    openBase();
    engine.inputChanged(50, 1000);
    engine.fullRecalculation();
    engine.setCurrentRow(engine.dpgf().findRow("0102"));
    engine.selectLot(2);
    EXPECT_EQ(engine.priceBase().lots.currentLot, 2);
    EXPECT_EQ(engine.dpgf().currentRow, 0); // a lot switch keeps no focus
    EXPECT_FALSE(engine.global().SansRepositionnement);
    EXPECT_EQ(engine.dpgf().dxchapitre[0].TOTAL, 1035);

    // A lot number above 12 is brought down to 12.
    engine.selectLot(40);
    EXPECT_EQ(engine.priceBase().lots.currentLot, 12);
    engine.selectLot(1);
    engine.setFilters({true, true});
    EXPECT_EQ(engine.dpgf().mdlot.size(), 5u); // four headers and the complementary article
    EXPECT_EQ(engine.filters().complementary, true);
}

// A cell of the tree grids: stored as typed, only the direct parent learns of it, the ascending
// and general passes its flags ask for, and never the reset question nor the descending pass.
TEST_F(EngineTest, ATreeCellChangeSetsTheDirectParentOnlyAndNeverAsks)
{
    std::vector<int> locks;
    // The lock states are saved to prove that a tree cell locks nothing.
    for (int g = 0; g <= 255; ++g)
        locks.push_back(engine.data().lockStates[g]);
    EXPECT_TRUE(engine.treeCellChanged(53, 4.4)); // V53's parent is V51, whose parent is V50
    // 4.4 rounds to 4, and only V51, the direct parent, is flagged.
    EXPECT_EQ(value(53), 4);
    EXPECT_EQ(state(53), 2);
    EXPECT_EQ(engine.data().variables[51].DescendantSaisi, 1);
    EXPECT_EQ(engine.data().variables[50].DescendantSaisi, 0);
    for (int g = 0; g <= 255; ++g)
        EXPECT_EQ(engine.data().lockStates[g], locks[static_cast<std::size_t>(g)]) << g;
    EXPECT_TRUE(engine.global().ProjetModifie);
    // Unlike the input sequence, no locks event is sent.
    EXPECT_EQ(observer.events, (std::vector<std::string>{"linked", "shown:53", "modified", "timer"}));

    // V50 has the descending flag and a typed descendant: no question, no descending pass.
    engine.data().variables[50].DescendantSaisi = 1;
    EXPECT_TRUE(engine.treeCellChanged(50, 1000));
    EXPECT_TRUE(port.shown.empty());
    EXPECT_EQ(value(50), 1000);
    // Without the descending pass, V51 keeps 0 and V53 keeps its 4.
    EXPECT_EQ(value(51), 0);
    EXPECT_EQ(value(53), 4);

    // V61: ascending pass then general pass with P = 0.
    engine.data().variables[64].Valeur = 3;
    observer.events.clear();
    EXPECT_TRUE(engine.treeCellChanged(61, 7));
    EXPECT_EQ(value(60), 7);
    EXPECT_EQ(value(63), 10);
    EXPECT_TRUE(observer.saw("shown:70"));
    EXPECT_EQ(engine.data().trigger, 0);

    struct Case {
        int n;
        std::optional<double> typed;
        bool done;
        std::int32_t stored;
    };
    // An empty cell stores 0 and 2.5 gives 2. Variable 11 is stored as a whole 2, not in
    // hundredths. The numbers 0 and 5001 are out of range and refused.
    const Case cases[] = {{5, std::nullopt, true, 0}, {5, 2.5, true, 2}, {11, 2.5, true, 2}, {0, 3, false, 0},
                          {5001, 3, false, 0}};
    for (const Case& c : cases) {
        // Out-of-range numbers have no slot to preset.
        if (c.n >= 1 && c.n <= 5000)
            engine.data().variables[c.n].Valeur = 77;
        EXPECT_EQ(engine.treeCellChanged(c.n, c.typed), c.done) << c.n;
        if (c.done) {
            EXPECT_EQ(value(c.n), c.stored) << c.n;
        }
    }
}

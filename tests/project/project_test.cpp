// The project lifecycle on the small model of tests/calc/fixtures/petit-modele: new, open (the
// price base looked for, the question when it is missing), save and save under a new name, the
// round trip through the file, failed operations that leave the project as it was, menus and
// titles.

#include "lifecyclefixture.h"

#include "configparser.h"

#include "base/safefile.h"
#include "base/version.h"
#include "calc/calculationdata.h"
#include "pricebase/pricebase.h"
#include "project/projectproperties.h"
#include "project/projecttitle.h"

#include <regex>

namespace kelvo::test {
namespace {

using Lifecycle = LifecycleTest;

// A new project takes its price base from the one path queued in s.port.files, which answers the
// single open dialog, and takes its kind from the argument. Everything planted just before must be
// gone afterwards. The project counts as modified but has no path yet, so the fourth flag of
// menuState, the one later read as Enregistrer, stays false.
TEST_F(Lifecycle, NewProjectOnAChosenPriceBase)
{
    Session s;
    // Left-overs of a previous project that must not reach the new one.
    s.engine.roadElements().push_back({4, "PROFIL1", "Voirie", "V60", 3.5, 120, "imgDst1"});
    // Lock group 6 is set here so that the reset to 0 checked below proves a new project clears
    // the lock states.
    s.engine.data().lockStates[6] = 1;
    s.engine.global().TypeProjet = "V";
    s.port.files.push_back(kBase);
    ASSERT_TRUE(s.project.newProject("B"));

    ASSERT_EQ(s.port.dialogs.size(), 1u);
    EXPECT_EQ(s.port.dialogs[0].title, "Choisir un fichier de base de prix");
    EXPECT_EQ(s.port.dialogs[0].filter, "Base (*.dpg)|*.dpg");
    EXPECT_FALSE(s.port.dialogs[0].save);
    const TGlobal& g = s.engine.global();
    EXPECT_EQ(g.TypeProjet, "B");
    EXPECT_EQ(g.CheminBase, kBase);
    EXPECT_EQ(g.NomBase, "petite-base.dpg");
    EXPECT_TRUE(g.CheminProjet.empty());
    EXPECT_TRUE(g.NomProjet.empty());
    // Only the shape is checked: two digits, two digits and four digits separated by slashes.
    // Whether the date is real is not checked.
    EXPECT_TRUE(std::regex_match(g.DateCreation, std::regex(R"(\d\d/\d\d/\d{4})"))) << g.DateCreation;
    EXPECT_TRUE(g.ProjetModifie); // closing asks although "Enregistrer" is disabled
    EXPECT_FALSE(g.BaseModifiee);
    EXPECT_TRUE(g.ProjetOuvert);
    // The parentheses around the braced initializer are needed because its commas would otherwise
    // split the macro arguments.
    EXPECT_EQ(s.project.menuState(), (ProjectMenuState{true, true, true, false, true}));
    EXPECT_EQ(s.project.baseTitle(), "Nouveau Projet - Kelvo VRD");
    EXPECT_EQ(s.project.texts(), ProjectTexts{});
    // The progress texts must come in this order, and the last one is empty.
    EXPECT_EQ(s.view.operations, (std::vector<std::string>{"Initialisation", "Chargement du projet", ""}));
    EXPECT_EQ(s.view.projects, 1);
    EXPECT_EQ(s.view.headers, 1);

    // The model's defaults, typed; quantities reset for a new project.
    EXPECT_EQ(s.engine.data().variables[30].Valeur, 8);
    // State 2 marks a typed value. State 1 marks a computed one, as V51 shows in the round trip
    // below.
    EXPECT_EQ(s.engine.data().variables[30].Etat, 2);
    const PriceBase& base = s.engine.priceBase();
    // The index returned by find serves both the article table and every lot's line table, so
    // these tables are indexed in parallel.
    const int deblais = base.find("0102");
    // The same article line gets coefficient 1 in lot 1 and 0 in lot 2 once quantities are reset,
    // whatever the file held.
    EXPECT_EQ(base.lots.lots[1].lines[deblais].FORMULE_COEF, 1.0); // 0.5 in the file
    EXPECT_EQ(base.lots.lots[2].lines[deblais].FORMULE_COEF, 0.0); // 0.5 in the file
    EXPECT_EQ(base.articles[base.find("0103")].R, 1.0);             // links pass ran
    EXPECT_TRUE(s.engine.roadElements().empty());
    EXPECT_EQ(s.engine.data().lockStates[6], 0);
    // No file was read, so no road element id was read either, and the optional stays empty.
    EXPECT_FALSE(s.project.lastRoadElementIdRead());
}

// Each failing case starts from a saved, opened project and must leave it exactly as the Snapshot
// recorded it. Only the expected message may appear.
TEST_F(Lifecycle, FailedNewLeavesTheProjectAsItWas)
{
    // The XML is cut off before its elements close, so loading this price base must fail.
    const std::string malformed = write("abimee.dpg", "<dpgf><articles><item>");
    const struct {
        const char* name;
        std::optional<std::string> chosen;
        const char* message; // start of the message shown, "" for none
    } cases[] = {
        {"choice cancelled", std::nullopt, ""},
        {"no such file", dir("absente.dpg"), "Le fichier "},
        {"malformed price base", malformed, "Le fichier \""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        // A real current project is needed to show that a failure does not replace it with a
        // half-built one.
        openSavedProject(s);
        const Snapshot before(s);
        // A nullopt answers the dialog as a cancel. A path is returned as the chosen file.
        s.port.files.push_back(c.chosen);
        EXPECT_FALSE(s.project.newProject("V"));
        EXPECT_EQ(Snapshot(s), before);
        // An empty message string has a zero first character, and in that case nothing may be
        // shown.
        if (*c.message) {
            ASSERT_EQ(s.port.shown.size(), 1u);
            // rfind with position 0 searches only at the start, so a result of 0 means the text
            // begins with the expected prefix.
            EXPECT_EQ(s.port.shown[0].text.rfind(c.message, 0), 0u) << s.port.shown[0].text;
        } else {
            EXPECT_TRUE(s.port.shown.empty());
        }
    }
}

// Session a builds and saves a project. Session b, which has its own engine and left-overs, opens
// the file and must end with the same variables, states, locks, texts, discount and road elements.
TEST_F(Lifecycle, RoundTripThroughTheFile)
{
    Session a;
    a.port.files.push_back(kBase);
    ASSERT_TRUE(a.project.newProject("V"));
    a.engine.inputChanged(50, 1000);  // typed; V51 and V52 computed (state 1)
    // V52 is typed below V50 and keeps state 2 after the recalculation. Reopening must restore
    // that state, and the last check of this test relies on it.
    a.engine.inputChanged(52, 350);   // typed below V50
    a.engine.inputChanged(5, 12);
    // The value is entered in hundredths, so 2.6 is written as 260 in the VARIABLES section.
    a.engine.inputChanged(11, 2.6);   // hundredths
    a.engine.inputChanged(62, -7);
    a.engine.checkBoxClicked(53, true);
    // This value is written straight into the data, not through inputChanged, so only the file can
    // carry it into session b.
    a.engine.data().variables[4999].Valeur = 123456; // a variable without input
    // These non-ASCII texts check that the on-disk encoding survives the round trip.
    a.project.setName("Voie nouvelle « ZA »");
    a.project.setPhase("APD – phase 2");
    // The newline makes the stored comment contain a CR LF pair in its hex form.
    a.project.setComment("X\nY");
    const std::vector<RoadElementRow> roads = {{1, "PROFIL1", "Voirie", "V60", 3.5, 120, "imgDst1"},
                                               {2, "PROFIL1", "Bordure", "V761", 1, 120, "imgDst2"},
                                               {7, "PROFIL2", "Reseau", "V942", 300, 45.25, ""}};
    a.engine.roadElements() = roads;
    a.engine.setDiscount(5);
    a.engine.setActualisation(true);
    // Recalculating before saving lets session b's displayed total be compared with a's.
    a.engine.fullRecalculation();
    // This queued path answers the save dialog opened by saveAs.
    a.port.files.push_back(dir("Chantier.am"));
    ASSERT_TRUE(a.project.saveAs());
    EXPECT_EQ(a.port.dialogs.back().title, "Enregistrer le projet");
    EXPECT_EQ(a.port.dialogs.back().filter, "Vavur Orozo (*.am)|*.am");
    EXPECT_EQ(a.port.dialogs.back().defaultSuffix, ".am");
    EXPECT_TRUE(a.port.shown.empty()) << a.port.texts().front();

    // Saving under X.am gave the project its own price base X.dpg, named by the file.
    const TGlobal& ga = a.engine.global();
    EXPECT_EQ(ga.CheminProjet, dir("Chantier.am"));
    EXPECT_EQ(ga.CheminBase, dir("Chantier.dpg"));
    EXPECT_EQ(ga.NomProjet, "Chantier.am");
    EXPECT_EQ(ga.NomBase, "Chantier.dpg");
    EXPECT_FALSE(ga.ProjetModifie);
    EXPECT_EQ(a.project.baseTitle(), "Chantier.am - Kelvo VRD");
    EXPECT_FALSE(a.project.menuState().Enregistrer);
    // Only the listed SECTION/KEY entries are read, from a parser other than the project reader,
    // so the format on disk is checked on its own.
    const auto file = readWithConfigParser(dir("Chantier.am"), {"HEAD/TYPPROJ", "HEAD/VERSION", "HEAD/DPGF",
                                                                "HEAD/LASTMODIF", "GLOBALS/COMMENTAIRE",
                                                                "GLOBALS/RABAIS", "GLOBALS/ACTUALISER",
                                                                "VARIABLES/V11", "STATUS/V51", "VOIRIES/PROFID7"});
    EXPECT_EQ(file.at("HEAD/TYPPROJ"), "V");
    EXPECT_EQ(file.at("HEAD/VERSION"), GetVersionValue("Version"));
    EXPECT_EQ(file.at("HEAD/DPGF"), dir("Chantier.dpg"));
    // LASTMODIF holds the same text that the save stored in DateModif.
    EXPECT_EQ(file.at("HEAD/LASTMODIF"), ga.DateModif);
    // The comment is stored as hex of its Windows bytes, with CR LF after each line: "X\nY"
    // becomes 580D0A590D0A.
    EXPECT_EQ(file.at("GLOBALS/COMMENTAIRE"), "580D0A590D0A");
    EXPECT_EQ(file.at("GLOBALS/RABAIS"), "5");
    EXPECT_EQ(file.at("GLOBALS/ACTUALISER"), "1");
    EXPECT_EQ(file.at("VARIABLES/V11"), "260");
    EXPECT_EQ(file.at("STATUS/V51"), "1");
    // A road row is written as its seven fields joined by '|' in struct order. The empty picture
    // name leaves a trailing '|'.
    EXPECT_EQ(file.at("VOIRIES/PROFID7"), "7|PROFIL2|Reseau|V942|300|45.25|");
    // The project's own price base was written next to it as XML.
    EXPECT_EQ(readFileBytes(dir("Chantier.dpg")).find("<dpgf>") != std::string::npos, true);

    Session b;
    // This row stands for an earlier project's elements. Opening the file must replace it, not
    // append to it.
    b.engine.roadElements().push_back({9, "PROFIL3", "Voirie", "V61", 2, 10, "imgDst4"}); // a previous project's
    ASSERT_TRUE(b.project.openFile(dir("Chantier.am")));
    EXPECT_TRUE(b.port.shown.empty()) << b.port.texts().front();
    // ASSERT stops at the first differing variable instead of reporting thousands of them.
    for (int n = 1; n <= CalculationData::kVariables; ++n) {
        ASSERT_EQ(b.engine.data().variables[n].Valeur, a.engine.data().variables[n].Valeur) << "V" << n;
        ASSERT_EQ(b.engine.data().variables[n].Etat, a.engine.data().variables[n].Etat) << "V" << n;
    }
    EXPECT_EQ(b.engine.data().variables[51].Etat, 1);
    EXPECT_EQ(b.engine.data().variables[52].Etat, 2);
    EXPECT_EQ(b.engine.data().variables[53].Valeur, 1);
    // All 256 lock groups must come back as session a left them.
    for (int group = 0; group <= 255; ++group)
        EXPECT_EQ(b.engine.data().lockStates[group], a.engine.data().lockStates[group]) << "groupe " << group;
    EXPECT_EQ(b.engine.data().lockStates[2], 1);
    EXPECT_EQ(b.project.texts(), a.project.texts());
    EXPECT_EQ(b.engine.discount(), 5);
    EXPECT_TRUE(b.engine.actualisation());
    EXPECT_EQ(b.engine.global().CoefTP01, a.engine.global().CoefTP01);
    EXPECT_EQ(b.engine.displayedTotalValue(), a.engine.displayedTotalValue());
    EXPECT_EQ(b.engine.roadElements(), roads);
    // The last id read is that of the final row, 7, even though the ids 1, 2 and 7 are not
    // consecutive.
    EXPECT_EQ(b.project.lastRoadElementIdRead(), 7);
    const TGlobal& gb = b.engine.global();
    EXPECT_EQ(gb.TypeProjet, "V");
    EXPECT_EQ(gb.CheminBase, dir("Chantier.dpg"));
    EXPECT_EQ(gb.DateModif, ga.DateModif);
    EXPECT_FALSE(gb.ProjetModifie);
    EXPECT_EQ(b.project.baseTitle(), "Chantier.am - Kelvo VRD");
    EXPECT_EQ(b.project.menuState(), (ProjectMenuState{true, false, true, false, true}));
    // The first status panel must begin with "Ouv:" after an open.
    EXPECT_EQ(b.engine.statusPanels()[0].rfind("Ouv:", 0), 0u);
    // The flags of typed descendants come back: changing V50 again asks before resetting V52.
    b.port.answers.push_back(Answer::Abort);
    EXPECT_EQ(b.engine.inputChanged(50, 10), InputOutcome::Aborted);
}

// The discount and actualisation travel with the project file. A new project resets them, and old
// or broken files read as zero and off.
TEST_F(Lifecycle, DiscountAndActualisationBelongToTheProject)
{
    Session s;
    s.port.files.push_back(kBase);
    ASSERT_TRUE(s.project.newProject("B"));
    s.engine.inputChanged(50, 1000);
    s.engine.inputChanged(5, 4);
    s.engine.fullRecalculation();
    const double full = s.engine.displayedTotalValue();
    ASSERT_GT(full, 0);
    s.engine.setDiscount(10);
    // With a 10 percent discount the displayed total is 0.9 times the full one, so 1000 would
    // display as 900.
    EXPECT_NEAR(s.engine.displayedTotalValue(), full * 0.9, 1e-6);
    s.port.files.push_back(dir("Rabais.am"));
    ASSERT_TRUE(s.project.saveAs());

    // A new project starts without discount; reopening brings the saved one back.
    s.port.files.push_back(kBase);
    ASSERT_TRUE(s.project.newProject("B"));
    // The discount saved in Rabais.am must not leak into the next new project.
    EXPECT_EQ(s.engine.discount(), 0);
    EXPECT_FALSE(s.engine.actualisation());
    ASSERT_TRUE(s.project.openFile(dir("Rabais.am")));
    EXPECT_EQ(s.engine.discount(), 10);
    EXPECT_NEAR(s.engine.displayedTotalValue(), full * 0.9, 1e-6);

    // A file written before these keys existed, or with a value that is no number, reads 0.
    for (const char* globals : {"", "RABAIS=beaucoup\r\nACTUALISER=oui\r\n"}) {
        // The same file is rewritten on each pass. DPGF holds kBase's full path, so the price base
        // is found directly.
        write("Ancien.am", "[HEAD]\r\nTYPPROJ=B\r\nDPGF=" + kBase + "\r\n[GLOBALS]\r\nPROJET=Ancien\r\n" +
                                        globals + "[VARIABLES]\r\nV5=3\r\n");
        ASSERT_TRUE(s.project.openFile(dir("Ancien.am")));
        EXPECT_EQ(s.engine.discount(), 0);
        EXPECT_FALSE(s.engine.actualisation());
    }
}

// The dialogs start in the folder RepProjets until a save or open remembers another one in
// DernierRepertoire. A remembered folder that no longer exists falls back to RepProjets.
TEST_F(Lifecycle, DialoguesStartInTheProjectsFolderWithTheTitleProposed)
{
    Session s;
    s.engine.global().RepProjets = dir("Projets Kelvo");
    fs::create_directories(dir("Projets Kelvo"));
    s.port.files.push_back(kBase);
    ASSERT_TRUE(s.project.newProject("B"));
    // Never saved: the closing questions name the project by its title.
    EXPECT_EQ(s.project.displayName(), "Nouveau Projet");
    // While unsaved, displayName is the title as typed, separators included. An empty title falls
    // back to "Nouveau Projet".
    s.project.setName("Lotissement : Les Tilleuls / tranche 2");
    EXPECT_EQ(s.project.displayName(), "Lotissement : Les Tilleuls / tranche 2");
    s.project.setName("");
    EXPECT_EQ(s.project.displayName(), "Nouveau Projet");
    // The proposed file is the display name plus ".am", inside the folder given.
    EXPECT_EQ(s.project.proposedProjectFile(dir("P")), dir("P/Nouveau Projet.am"));
    s.project.setName("Lotissement : Les Tilleuls / tranche 2");

    // The first save opens in the projects folder with the title as the file name.
    s.port.files.push_back(std::nullopt);
    // The dialog is cancelled, so save returns false, but the dialog still records where it
    // started.
    EXPECT_FALSE(s.project.save());
    // In the proposed file name, ':' and '/' become '_': "Lotissement : Les Tilleuls / tranche 2"
    // gives "Lotissement _ Les Tilleuls _ tranche 2.am".
    EXPECT_EQ(s.port.dialogs.back().folder, dir("Projets Kelvo/Lotissement _ Les Tilleuls _ tranche 2.am"));
    // "Ouvrir" starts there too until a project was opened or saved elsewhere.
    s.port.files.push_back(std::nullopt);
    EXPECT_FALSE(s.project.open());
    EXPECT_EQ(s.port.dialogs.back().folder, dir("Projets Kelvo"));

    fs::create_directories(dir("Chantiers"));
    s.port.files.push_back(dir("Chantiers/Tilleuls.am"));
    ASSERT_TRUE(s.project.save());
    // Once the project is saved, displayName becomes the file name and no longer the title.
    EXPECT_EQ(s.project.displayName(), "Tilleuls.am");
    // Saving remembers the folder of the file chosen, and the next open dialog starts there.
    EXPECT_EQ(s.engine.global().DernierRepertoire, dir("Chantiers"));
    s.port.files.push_back(std::nullopt);
    EXPECT_FALSE(s.project.open());
    EXPECT_EQ(s.port.dialogs.back().folder, dir("Chantiers"));
    // A remembered folder that went away: the projects folder again.
    s.engine.global().DernierRepertoire = dir("Disparu");
    s.port.files.push_back(std::nullopt);
    EXPECT_FALSE(s.project.open());
    EXPECT_EQ(s.port.dialogs.back().folder, dir("Projets Kelvo"));
}

// The first save asks for a name and must not overwrite either the project file or the price base
// of the same name. Other files in the folder do not block it.
TEST_F(Lifecycle, SavingUnderANameThatExistsIsRefused)
{
    const struct {
        const char* name;
        const char* existing; // file already in the folder
        bool refused;
    } cases[] = {
        {"price base of the same name", "Chantier.dpg", true},
        {"project file itself", "Chantier.am", true},
        {"other files only", "Autre.dpg", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied for each case, so the planted file is the only entry when the save
        // starts.
        fs::remove_all(folder);
        fs::create_directories(folder);
        const std::string existing = write(c.existing, "ne pas écraser");
        Session s;
        s.port.files.push_back(kBase);
        ASSERT_TRUE(s.project.newProject("B"));
        s.port.files.push_back(dir("Chantier.am"));
        bool savingSeen = false;
        // The probe runs at save steps and keeps the SauvegardeEnCours flag seen on its latest
        // call. A save that goes ahead must show it set.
        s.project.saveStepProbe = [&](SaveStep) { savingSeen = s.engine.global().SauvegardeEnCours; };
        EXPECT_EQ(s.project.save(), !c.refused); // the first save asks for a name
        // The in-progress flag must be cleared whether the save succeeded or was refused.
        EXPECT_FALSE(s.engine.global().SauvegardeEnCours);
        EXPECT_EQ(readFileBytes(existing), "ne pas écraser");
        if (c.refused) {
            EXPECT_EQ(s.port.texts(), std::vector<std::string>{"Le fichier " + existing + " existe déjà "});
            EXPECT_TRUE(s.engine.global().CheminProjet.empty());
            EXPECT_EQ(s.engine.global().CheminBase, kBase);
            EXPECT_TRUE(s.engine.global().ProjetModifie); // closing still asks
            // After a refusal the folder still holds just the planted file, so no partial project
            // or base was left behind.
            EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
        } else {
            EXPECT_TRUE(savingSeen);
            EXPECT_TRUE(fs::exists(dir("Chantier.dpg")));
            EXPECT_EQ(s.engine.global().CheminProjet, dir("Chantier.am"));
        }
    }
}

// The DPGF path stored in the file is resolved against the project's folder. For example,
// "C:\Chantiers\B.dpg" finds folder/B.dpg, and "bases\B.dpg" treats the backslash as a separator
// and finds folder/bases/B.dpg. An absolute path that exists is used as it is.
TEST_F(Lifecycle, OpeningFindsThePriceBaseFromTheProjectFolder)
{
    const struct {
        const char* name;
        const char* stored;    // DPGF as written in the file
        const char* baseFile;  // where the price base is, under the project's folder
    } cases[] = {
        {"bare file name", "B.dpg", "B.dpg"},
        {"path written on Windows", "C:\\Chantiers\\B.dpg", "B.dpg"},
        {"relative path written on Windows", "bases\\B.dpg", "bases/B.dpg"},
        {"absolute path of another machine", "/home/autre/Chantiers/B.dpg", "B.dpg"},
        {"absolute path that exists", "@", "ailleurs/B.dpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder / "bases");
        fs::create_directories(folder / "ailleurs");
        const std::string base = dir(c.baseFile);
        fs::copy_file(kBase, base);
        const std::string stored = std::string(c.stored) == "@" ? base : c.stored;
        // Written on Windows: CR LF, keys and sections in other cases, blanks around "=".
        const std::string project = write("Projet.am", "[head]\r\ntypproj = B\r\nDpgf = " + stored +
                                                           "\r\n[VARIABLES]\r\nv5 = 12\r\n[status]\r\nV5=2\r\n");
        Session s;
        ASSERT_TRUE(s.project.openFile(project));
        EXPECT_TRUE(s.port.shown.empty()) << s.port.texts().front();
        EXPECT_EQ(s.engine.global().CheminBase, base);
        EXPECT_EQ(s.engine.global().NomBase, "B.dpg");
        // V5 is read through the lower-case key and the blanks, so the variables section was
        // parsed as well.
        EXPECT_EQ(s.engine.data().variables[5].Valeur, 12);
    }
}

// When the stored price base cannot be found, a question is shown first with Error severity. Only
// Yes followed by a chosen file opens the project. Every other path leaves the current project
// exactly as it was.
TEST_F(Lifecycle, MissingPriceBaseAsksWhetherToChooseOne)
{
    const std::string question =
        "Le fichier de base des prix n'existe pas ou n'a pas été trouvé.\r\nVoulez-vous le créer ?";
    const struct {
        const char* name;
        Answer answer;
        std::optional<std::string> chosen;
        bool opened;
    } cases[] = {
        {"cancel", Answer::Cancel, std::nullopt, false},
        {"yes, then a price base", Answer::Yes, kBase, true},
        {"yes, then the dialogue cancelled", Answer::Yes, std::nullopt, false},
    };
    // The stored base is a Windows path whose folder does not exist here, so the lookup fails.
    const std::string project = write("Projet.am", "[HEAD]\nTYPPROJ=B\nDPGF=C:\\Chantiers\\Perdue.dpg\n"
                                                   "[VARIABLES]\nV5=3\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        openSavedProject(s);
        const Snapshot before(s);
        s.port.answers.push_back(c.answer);
        s.port.files.push_back(c.chosen);
        EXPECT_EQ(s.project.openFile(project), c.opened);
        ASSERT_FALSE(s.port.shown.empty());
        EXPECT_EQ(s.port.shown[0].text, question);
        EXPECT_EQ(s.port.shown[0].severity, Severity::Error);
        if (c.opened) {
            EXPECT_EQ(s.engine.global().CheminBase, kBase);
            EXPECT_EQ(s.engine.data().variables[5].Valeur, 3);
        } else {
            EXPECT_EQ(Snapshot(s), before);
        }
        // When Yes is followed by a cancelled dialog, two more messages follow the question: the
        // stored folder is missing, and then the file is missing.
        if (c.answer == Answer::Yes && !c.chosen) {
            // The stored folder does not exist here either; then the load finds no price base.
            EXPECT_EQ(s.port.texts(), (std::vector<std::string>{question,
                                                                 "Le dossier \"C:\\Chantiers\" de la base de prix "
                                                                 "\"C:\\Chantiers\\Perdue.dpg\" n'existe pas.",
                                                                 "Le fichier C:\\Chantiers\\Perdue.dpg n'existe pas"}));
        }
    }
}

// Each failing open shows exactly one Error message beginning with the expected text. The current
// project, including its unsaved change, must be unchanged afterwards.
TEST_F(Lifecycle, FailedOpenLeavesTheCurrentProjectUntouched)
{
    const std::string malformedBase = write("Abimee.dpg", "<dpgf><articles>");
    // The project names its malformed base by a bare file name, which is found in the project's
    // folder. The failure therefore comes from reading the base, not from finding it.
    const std::string onMalformed = write("SurAbimee.am", "[HEAD]\nTYPPROJ=V\nDPGF=Abimee.dpg\n[VARIABLES]\nV5=99\n"
                                                          "[VOIRIES]\nPROFID1=1|PROFIL1|Voirie|V60|3|10|imgDst1\n");
    const struct {
        const char* name;
        std::string path;
        std::string message;
    } cases[] = {
        {"empty path", "", "Chemin vide"},
        {"missing file", dir("Absent.am"), "Le fichier " + dir("Absent.am") + " n'existe pas"},
        {"malformed price base", onMalformed, "Le fichier \"" + dir("Abimee.dpg") + "\" n'a pas pu être lu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        openSavedProject(s);
        // An unsaved edit is made so that the Snapshot also covers work that a failed open must
        // not discard.
        s.engine.inputChanged(5, 4); // unsaved work
        const Snapshot before(s);
        // Messages from the setup are cleared so that only the one from the failed open is
        // counted.
        s.port.shown.clear();
        EXPECT_FALSE(s.project.openFile(c.path));
        EXPECT_EQ(Snapshot(s), before);
        ASSERT_EQ(s.port.shown.size(), 1u);
        EXPECT_EQ(s.port.shown[0].text.rfind(c.message, 0), 0u) << s.port.shown[0].text;
        EXPECT_EQ(s.port.shown[0].severity, Severity::Error);
    }
}

// The kind is read from TYPPROJ, and road elements only for kind "V". A left-over row is always
// replaced, even by an empty list, and saving again writes the kind back as read.
TEST_F(Lifecycle, KindAndRoadElementsAsTheFileHolds)
{
    fs::copy_file(kBase, dir("P.dpg"));
    const struct {
        const char* name;
        std::string text;
        const char* kind;
        std::vector<RoadElementRow> roads;
    } cases[] = {
        {"no kind: a building project", "[HEAD]\nDPGF=P.dpg\n[VOIRIES]\nPROFID3=3|PROFIL1|Voirie|V60|3.5|120|\n", "L",
         {}},
        {"road element without picture", "[HEAD]\nTYPPROJ=V\nDPGF=P.dpg\n[VOIRIES]\nPROFID3=3|PROFIL1|Voirie|V60|3.5|120|\n",
         "V", {{3, "PROFIL1", "Voirie", "V60", 3.5, 120, ""}}},
        {"road project without elements", "[HEAD]\nTYPPROJ=V\nDPGF=P.dpg\n", "V", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.engine.roadElements().push_back({40, "PROFIL2", "Voirie", "V61", 2, 10, "imgDst4"});
        ASSERT_TRUE(s.project.openFile(write("P.am", c.text)));
        EXPECT_EQ(s.engine.global().TypeProjet, c.kind);
        EXPECT_EQ(s.engine.roadElements(), c.roads);
        // An id is reported as read only when rows were actually read.
        EXPECT_EQ(s.project.lastRoadElementIdRead().has_value(), !c.roads.empty());
        EXPECT_EQ(s.project.texts(), ProjectTexts{});
        // The first profile tab shows in every case, even for the road project with no elements.
        EXPECT_EQ(profileTabsShown(s.engine.roadElements())[0], true);
        // Saved again, the kind stays as read.
        s.project.markModified();
        ASSERT_TRUE(s.project.save());
        EXPECT_EQ(readProjectHeader(dir("P.am")).TypeProjet, c.kind);
        fs::remove(dir("P.am"));
    }
}

// The number after "PROFIL" picks tab number minus one among ten: PROFIL2 turns on index 1 and
// PROFIL10 turns on index 9. With no PROFIL1 row, index 0 stays off.
TEST_F(Lifecycle, ProfileTabsFollowTheElements)
{
    const std::vector<RoadElementRow> rows = {{1, "PROFIL2", "Voirie", "V60", 3, 10, ""},
                                              {2, "PROFIL10", "Voirie", "V60", 3, 10, ""}};
    const std::array<bool, 10> expected = {false, true, false, false, false, false, false, false, false, true};
    EXPECT_EQ(profileTabsShown(rows), expected);
}

// In print-var mode each variable reads as its own number. Saving is then refused with one
// message, the file keeps its stored values, and the project stays modified.
TEST_F(Lifecycle, PrintVarModeNeverOverwritesTheStoredValues)
{
    Session s;
    openSavedProject(s);
    const std::string path = s.engine.global().CheminProjet;
    const std::string stored = readFileBytes(path);
    s.engine.global().ModePrintVar = true;
    ASSERT_TRUE(s.project.openFile(path));
    // V5 reads as 5, its number, whatever the file stores.
    EXPECT_EQ(s.engine.data().variables[5].Valeur, 5);
    s.project.markModified();
    s.port.shown.clear();
    EXPECT_FALSE(s.project.save());
    EXPECT_EQ(s.port.shown.size(), 1u);
    EXPECT_EQ(readFileBytes(path), stored);
    EXPECT_TRUE(s.engine.global().ProjetModifie);
}

// The menu flags and the modified state through the lifecycle: no project, opened, edited, saved,
// then a new project.
TEST_F(Lifecycle, HeaderTextsAndMenusThroughTheLifecycle)
{
    Session s;
    // With no project open, only the first two flags are on.
    EXPECT_EQ(s.project.menuState(), (ProjectMenuState{true, true, false, false, false}));
    EXPECT_EQ(s.project.baseTitle(), kTitleNoProject);
    openSavedProject(s);
    EXPECT_FALSE(s.project.menuState().Enregistrer);
    // Setting the same text does not count as a change.
    s.project.setName(s.project.texts().Nom); // unchanged text: nothing to save
    EXPECT_FALSE(s.engine.global().ProjetModifie);
    s.project.setPhase("Phase N°2");
    EXPECT_TRUE(s.engine.global().ProjetModifie);
    EXPECT_TRUE(s.project.menuState().Enregistrer);
    ASSERT_TRUE(s.project.save());
    EXPECT_FALSE(s.engine.global().ProjetModifie);
    EXPECT_FALSE(s.project.menuState().Enregistrer);
    EXPECT_EQ(readProjectHeader(s.engine.global().CheminProjet).Phase, "Phase N°2");
    // enableSave turns Enregistrer on without setting ProjetModifie.
    s.project.enableSave(); // a road element changed
    EXPECT_TRUE(s.project.menuState().Enregistrer);
    EXPECT_FALSE(s.engine.global().ProjetModifie);
    // A new project after an opened one offers "Ouvrir" again.
    s.port.files.push_back(kBase);
    ASSERT_TRUE(s.project.newProject("B"));
    EXPECT_TRUE(s.project.menuState().Ouvrir);
}

// writePriceBase, which the closing question uses, writes the edited price base in place and
// clears BaseModifiee.
TEST_F(Lifecycle, ClosingQuestionWritesThePriceBase)
{
    Session s;
    openSavedProject(s);
    const std::string base = s.engine.global().CheminBase;
    // Editing article 0103's line to 9 marks the price base as modified.
    EXPECT_TRUE(s.engine.lineEdited({"0103", 9.0, 1.0, 1}));
    EXPECT_TRUE(s.engine.global().BaseModifiee);
    ASSERT_TRUE(s.project.writePriceBase());
    EXPECT_FALSE(s.engine.global().BaseModifiee);
    // The new price of 9 must now be in the file on disk.
    EXPECT_NE(readFileBytes(base).find("<pu>9"), std::string::npos);
}

// A project copied in a file manager names the original's price base: its saves never write
// that file. The first save (or the closing question's write of the price base) gives it its
// own copy beside it, says so once, and points the project at it.
TEST_F(Lifecycle, AProjectNeverWritesAnotherProjectsPriceBase)
{
    fs::create_directories(folder / "autre");
    fs::copy_file(kBase, folder / "autre" / "A.dpg");
    const std::string original = readFileBytes(dir("autre/A.dpg"));
    const struct {
        const char* name;
        bool closingQuestion;
    } cases[] = {{"Enregistrer", false}, {"question en fermant", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // B.dpg from the previous case is removed, so each case has to create it again.
        fs::remove(dir("B.dpg"));
        // DPGF points to autre/A.dpg, which is not beside B.am under the name B.dpg.
        const std::string project = write("B.am", "[HEAD]\r\nTYPPROJ=B\r\nDPGF=autre/A.dpg\r\n[VARIABLES]\r\nV5=3\r\n");
        Session s;
        ASSERT_TRUE(s.project.openFile(project));
        EXPECT_EQ(s.engine.global().CheminBase, dir("autre/A.dpg"));
        ASSERT_TRUE(s.engine.lineEdited({"0103", 9.0, 1.0, 1}));
        if (c.closingQuestion)
            ASSERT_TRUE(s.project.writePriceBase());
        else
            ASSERT_TRUE(s.project.save());
        EXPECT_EQ(readFileBytes(dir("autre/A.dpg")), original);
        // The new own base takes the project's file name with ".dpg": B.am gives B.dpg.
        EXPECT_EQ(s.engine.global().CheminBase, dir("B.dpg"));
        EXPECT_EQ(s.engine.global().NomBase, "B.dpg");
        EXPECT_FALSE(s.engine.global().BaseModifiee);
        EXPECT_EQ(readProjectHeader(project).CheminBase, dir("B.dpg"));
        // The price is written with two decimals, so 9 appears as 9.00.
        EXPECT_NE(readFileBytes(dir("B.dpg")).find("<pu>9.00</pu>"), std::string::npos);
        ASSERT_EQ(s.port.shown.size(), 1u);
        EXPECT_EQ(s.port.shown[0].severity, Severity::Information);
        EXPECT_EQ(s.port.shown[0].text, "La base de prix de ce projet était \"" + dir("autre/A.dpg") +
                                            "\", qui n'est pas à côté de lui sous le même nom : le projet a "
                                            "maintenant sa propre base \"" + dir("B.dpg") + "\". Le fichier \"" +
                                            dir("autre/A.dpg") + "\" n'a pas été modifié.");
        // Told once: the next saves write the project's own base in place, quietly.
        s.project.setName("Copie");
        ASSERT_TRUE(s.project.save());
        EXPECT_EQ(s.port.shown.size(), 1u);
        EXPECT_EQ(readFileBytes(dir("autre/A.dpg")), original);
    }
}

// A price base whose articles beyond 2000 were not read is never written back over itself,
// neither by "Enregistrer" nor by the closing question; "Enregistrer sous" gives the project
// its own, whole base.
TEST_F(Lifecycle, APriceBaseCutAt2000ArticlesIsNotRewrittenInPlace)
{
    // 2100 articles are added to kBase's own, and the base then reports 2107. That leaves 107
    // articles beyond the 2000 read, which the refusal message counts.
    std::string base = readFileBytes(kBase);
    std::string items;
    for (int k = 1; k <= 2100; ++k)
        items += "<item><id>01" + std::to_string(10000 + k) + "</id><formule_origine>1</formule_origine></item>";
    base.insert(base.find("</articles>"), items);
    write("Grand.dpg", base);
    const std::string project = write("Grand.am", "[HEAD]\r\nTYPPROJ=B\r\nDPGF=Grand.dpg\r\n");
    Session s;
    ASSERT_TRUE(s.project.openFile(project));
    // Opening gives exactly one warning, about the articles not read.
    ASSERT_EQ(s.port.texts().size(), 1u);
    EXPECT_EQ(s.port.texts()[0],
              "Le fichier " + dir("Grand.dpg") + " contient 2107 articles : seuls les 2000 premiers articles sont lus.");
    s.port.shown.clear();
    s.project.setName("Grand");
    EXPECT_FALSE(s.project.save());
    EXPECT_FALSE(s.project.writePriceBase());
    const std::string refusal = "La base de prix \"" + dir("Grand.dpg") +
                                "\" contient 2107 articles, dont seuls les 2000 premiers ont été lus : l'enregistrer à "
                                "sa place effacerait les 107 autres. Le projet n'est pas enregistré ; « Enregistrer "
                                "sous » l'enregistre sous un autre nom avec sa propre base.";
    // Both save and writePriceBase refuse with the same text, and the base file stays byte for
    // byte as written.
    EXPECT_EQ(s.port.texts(), (std::vector<std::string>{refusal, refusal}));
    EXPECT_EQ(readFileBytes(dir("Grand.dpg")), base);
    EXPECT_TRUE(s.engine.global().ProjetModifie);
    EXPECT_TRUE(s.project.menuState().Enregistrer);
    // saveUnder gives the project a new name with its own base. From then on a plain save works,
    // and Grand.dpg is still untouched.
    ASSERT_TRUE(s.project.saveUnder(dir("Copie.am")));
    EXPECT_TRUE(s.project.save());
    EXPECT_EQ(readFileBytes(dir("Grand.dpg")), base);
}

TEST_F(Lifecycle, PropertiesTexts)
{
    // Sizes are rounded up to whole Ko of 1024 bytes: 1 byte gives 1 Ko, 2048 gives 2 and 2049
    // gives 3. Zero stays 0.
    const std::pair<long long, const char*> sizes[] = {
        {0, "0 Ko (0 octets)"}, {1, "1 Ko (1 octets)"}, {2048, "2 Ko (2048 octets)"}, {2049, "3 Ko (2049 octets)"}};
    for (auto [bytes, text] : sizes)
        EXPECT_EQ(fileSizeText(bytes), text);
    // Index values get four decimals and are padded to eight characters: 7.25 becomes "  7.2500".
    EXPECT_EQ(indexValueText(104.5), "104.5000");
    EXPECT_EQ(indexValueText(7.25), "  7.2500");

    Session s;
    s.port.files.push_back(kBase);
    ASSERT_TRUE(s.project.newProject("B"));
    const ProjectProperties fresh = projectProperties(s.engine.global());
    // A project that was never saved has no file, so its size reads as 0.
    EXPECT_EQ(fresh.TailleProjet, "0 Ko (0 octets)"); // never saved: no file
    EXPECT_EQ(fresh.NomBase, "petite-base.dpg");
    EXPECT_EQ(fresh.TailleBase, fileSizeText(static_cast<long long>(fs::file_size(kBase))));
    EXPECT_FALSE(fresh.DateModifBase.empty());
    // The TP01 date and index come from the fixture's price base.
    EXPECT_EQ(fresh.DateTP01, "2024-01");
    EXPECT_EQ(fresh.IndiceTP01, indexValueText(s.engine.global().IndiceTP01));
}

} // namespace
} // namespace kelvo::test

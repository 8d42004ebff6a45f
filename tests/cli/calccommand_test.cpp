// kelvovrd-cli calc on the small model of tests/calc/fixtures/petit-modele: typed values, the
// JSON totals against figures worked out by hand, the same figures through the engine's API,
// the text DPGF, script failures and wrong command lines.

#include "clirunner.h"
#include "json.h"

#include "base/safefile.h"
#include "base/userport.h"
#include "calc/engine.h"
#include "pricebase/pricebase.h"

namespace {

using kelvo::test::Json;
using kelvo::test::JsonReader;
using kelvo::test::article;
using kelvo::test::variable;

const std::string kModel = std::string(KELVO_SOURCE_DIR) + "/tests/calc/fixtures/petit-modele";
const std::string kBase = kModel + "/petite-base.dpg";
// The typed inputs shared by the JSON and DPGF tests: 4 villas, 1 block, 1000 m2 split into V61 =
// 7 and V62 = 5.
const std::string kSets = " --set V5=4 --set V6=1 --set V50=1000 --set V61=7 --set V62=5";


TEST_F(Cli, CalcPricesTheTypedValuesAsWorkedOutByHand)
{
    // The base's bytes are kept so the test can check afterwards that calc only read the file.
    const std::string before = kelvo::readFileBytes(kBase);
    const Outcome o = run("--appdir " + kModel + " calc --base " + kBase + kSets + " --json");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const Json out = JsonReader::parse(o.out);

    // V5 = 4 villas, V6 = 1 block: connections V70 = 2 x 4 + 4 x 1 = 12 (general pass).
    // V50 = 1000 m2: V51 = 600, V52 = 400 (descending pass). V61 = 7, V62 = 5: V60 = 12 (ascending).
    EXPECT_EQ(variable(out, 70, "valeur"), 12);
    EXPECT_EQ(variable(out, 70, "etat"), 1);
    EXPECT_EQ(variable(out, 51, "valeur"), 600);
    EXPECT_EQ(variable(out, 50, "etat"), 2);
    EXPECT_EQ(variable(out, 60, "valeur"), 12);
    EXPECT_EQ(variable(out, 30, "valeur"), 8); // the model's default
    EXPECT_EQ(variable(out, 14, "valeur"), -1); // zero: not listed

    // Lot 1:  0101  S1 = 1000 m2 x 2.50           2 500.00
    //         0102  (600 x 0.3 + 1) x 0.5 = 90.5 -> 90 m3 x 12.00   1 080.00
    //         0103  1 x 0.125 -> 0.12 (half to even)                0.12
    //         0201  (12 x 2) + 1 = 25 ml x 30.00                  750.00
    //         0301  12 u x 800.00                              9 600.00
    //         0302  complementary, 2 u x 450.00                  900.00
    //         1301  400 m2 x 3.00 (chapter 13: TP09)           1 200.00
    // Lot 2:  0102  90 m3 x 11.50                               1 035.00
    const Json& deblais = article(out, "0102");
    // 0102's R is 600 x 0.3 + 1 = 181. Each of its two lots gets 181 x 0.5 = 90.5, rounded half to
    // even to 90.
    EXPECT_EQ(deblais["R"].number(), 181);
    EXPECT_EQ(deblais["lots"][0]["qte"].number(), 90);
    EXPECT_EQ(deblais["lots"][1]["qte"].number(), 90);
    EXPECT_EQ(deblais["lots"][1]["montant"].number(), 1035);
    EXPECT_TRUE(deblais["redqte"].boolean()); // 90 + 90 <> 181
    EXPECT_EQ(deblais["sigma"].number(), 1);
    // Every article lists 12 lots, matching the 12 entries of out["lots"].
    EXPECT_EQ(deblais["lots"].size(), 12u);
    EXPECT_EQ(article(out, "0103")["lots"][0]["montant"].number(), 0.12);
    EXPECT_EQ(article(out, "0201")["R"].number(), 25);
    EXPECT_EQ(article(out, "0302")["pc"].boolean(), true);
    EXPECT_EQ(article(out, "1301")["chapitre"].number(), 13);

    // Lot 1's total of 16030.12 is the sum of its seven lines, and tp01 leaves out chapter 13's
    // 1200, giving 14830.12. Chapter 1, at index 0, is 2500 + 1080 + 0.12 = 3580.12, and chapter
    // 3, at index 2, is 9600 + 900 = 10500.
    const Json& lot1 = out["lots"][0];
    EXPECT_EQ(lot1["nom"].text(), "VRD");
    EXPECT_DOUBLE_EQ(lot1["total"].number(), 16030.12);
    EXPECT_DOUBLE_EQ(lot1["tp01"].number(), 14830.12);
    EXPECT_EQ(lot1["tp09"].number(), 1200);
    EXPECT_EQ(lot1["chapitres"].size(), 15u);
    EXPECT_DOUBLE_EQ(lot1["chapitres"][0].number(), 3580.12);
    EXPECT_EQ(lot1["chapitres"][2].number(), 10500);
    EXPECT_EQ(out["lots"][1]["total"].number(), 1035);
    EXPECT_EQ(out["lots"].size(), 12u);
    // montantTP01 adds lot 2's 1035 to 14830.12, giving 15865.12. Adding TP09's 1200 gives a total
    // of 17065.12.
    EXPECT_DOUBLE_EQ(out["montantTP01"].number(), 15865.12);
    EXPECT_EQ(out["montantTP09"].number(), 1200);
    EXPECT_DOUBLE_EQ(out["total"].number(), 17065.12);
    EXPECT_EQ(out["totalAffiche"].text(), "17 065.12");
    EXPECT_EQ(out["erreurs"].size(), 0u);

    // Typed before the total surface: the site-area message, twice, on standard error.
    EXPECT_EQ(o.err, "Erreur : Le projet comporte trop de bâtiments par rapport à la surface du terrain\n"
                     "Erreur : Le projet comporte trop de bâtiments par rapport à la surface du terrain\n");
    EXPECT_EQ(kelvo::readFileBytes(kBase), before); // only read

    // The engine's API on the same files gives the same figures.
    kelvo::ScriptedUserPort port;
    // The engine is driven by hand through the same files. It loads application data, sets project
    // kind B and its defaults, loads the base, runs a links pass, refreshes the DPGF, applies each
    // typed input and runs a full recalculation.
    kelvo::Engine engine(port, {kModel, " ", dir_.string()});
    ASSERT_TRUE(engine.loadApplicationData());
    engine.global().TypeProjet = "B";
    engine.applyDefaults();
    engine.loadPriceBase(kBase);
    engine.linksPass();
    engine.refreshDpgf();
    for (auto [n, value] : {std::pair{5, 4}, {6, 1}, {50, 1000}, {61, 7}, {62, 5}})
        engine.inputChanged(n, value);
    engine.fullRecalculation();
    EXPECT_EQ(engine.displayedTotal(), out["totalAffiche"].text());
    EXPECT_EQ(engine.priceBase().lots.totalWithoutChapter13, out["montantTP01"].number());
}

// The text DPGF shows lot headers, chapter titles, article lines, the chapter 13 total and TOTAL
// HT. Lot 3 does not appear in the text, though the JSON lists 12 lots.
TEST_F(Cli, CalcPrintsTheDpgfOfEachLotWithLines)
{
    const Outcome o = run("--appdir " + kModel + " calc --base " + kBase + kSets);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    for (const char* expected : {"LOT N°1 - VRD\n", "01  Terrassements\n", "0102       Déblais", "  Total chapitre 13",
                                 "LOT N°2 - Finitions\n", "TOTAL HT", "17 065.12\n"})
        EXPECT_NE(o.out.find(expected), std::string::npos) << expected << "\n" << o.out;
    EXPECT_EQ(o.out.find("LOT N°3"), std::string::npos);
    // Searching from "LOT N°2" onward checks that chapter 2's title appears only in lot 1's
    // section.
    EXPECT_EQ(o.out.find("02  Voirie", o.out.find("LOT N°2")), std::string::npos); // no line of it in lot 2
}

TEST_F(Cli, CalcReportsScriptFailuresAndStillPrints)
{
    std::string base = kelvo::readFileBytes(kBase);
    // 36 is the length of "<formule_origine>1</formule_origine>". The first formula of 1 becomes 1
    // divided by V14, which is not set here.
    base.replace(base.find("<formule_origine>1</formule_origine>"), 36, "<formule_origine>1 div V14</formule_origine>");
    const std::string path = write("divise.dpg", base);
    const fs::path temporary = dir_ / "tmp";
    fs::create_directories(temporary);
    // TMPDIR points at a fresh directory, so the script file written for debugging can be located
    // and checked.
    const Outcome o = run("--appdir " + kModel + " calc --base " + path + " --json", "TMPDIR=" + temporary.string());
    EXPECT_EQ(o.exitCode, 1);
    const Json out = JsonReader::parse(o.out);
    // Both errors carry the pass name, the path of the written script and a message that starts
    // with the failing line.
    ASSERT_EQ(out["erreurs"].size(), 2u); // the opening's links pass and the recalculation's
    EXPECT_EQ(out["erreurs"][0]["passe"].text(), "dans le calcul des liens");
    EXPECT_EQ(out["erreurs"][0]["fichier"].text(), (temporary / "liens.pas").string());
    EXPECT_EQ(out["erreurs"][0]["message"].text().rfind("Ligne 5, colonne ", 0), 0u);
    EXPECT_TRUE(fs::exists(temporary / "liens.pas"));
    EXPECT_NE(o.err.find("Attention : Erreur dans le calcul des liens \nPour débugger : regarder le fichier \"" +
                         (temporary / "liens.pas").string() + "\" qui vient d'être créer.\nMessage Complet : Ligne 5"),
              std::string::npos)
        << o.err;
}

// Without --appdir, calc uses the shipped data. With only V50 set it still prints the DPGF, and
// nothing is written to standard error.
TEST_F(Cli, CalcUsesTheShippedDataByDefault)
{
    const Outcome o = run("calc --base \"" + std::string(KELVO_SOURCE_DIR) + "/data/Base de prix VRD.dpg\" --set V50=10000");
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.out.find("TOTAL HT"), std::string::npos);
    EXPECT_EQ(o.err, "");
}

// Wrong arguments exit with 2, and files that are missing or cannot be loaded exit with 1. Each
// message starts with the given text, and standard output stays empty. V0 and V5001 are refused
// like X5, being outside 1 to 5000. In the last case, a second --appdir naming the empty test
// directory takes effect, so loading fails.
TEST_F(Cli, CalcRefusesWrongCommandLines)
{
    struct Case {
        std::string arguments;
        int exitCode;
        std::string errStart;
    };
    const Case cases[] = {
        {"calc", 2, "Usage : kelvovrd-cli [--appdir DOSSIER] calc"},
        {"calc --base " + kBase + " --set X5=1", 2, "--set : Vn=VALEUR attendu"},
        {"calc --base " + kBase + " --set V0=1", 2, "--set : Vn=VALEUR attendu"},
        {"calc --base " + kBase + " --set V5001=1", 2, "--set : Vn=VALEUR attendu"},
        {"calc --base " + kBase + " --set V5=abc", 2, "--set : Vn=VALEUR attendu"},
        {"calc --base " + kBase + " --kind Z", 2, "--kind : B (bâtiment) ou V (voirie) attendu : Z"},
        {"calc --base " + kBase + " --vite", 2, "Option inconnue : --vite"},
        {"calc projet.am", 1, "Erreur : Le fichier projet.am n'existe pas"},
        {"calc projet.am --kind V", 2, "--kind : le type d'un projet est celui de son fichier"},
        {"calc --base " + (dir_ / "absente.dpg").string(), 1, "Erreur : "},
        {"--appdir " + dir_.string() + " calc --base " + kBase, 1, "Erreur : "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Every case is prefixed with the model's --appdir, so only the arguments under test
        // differ.
        const Outcome o = run("--appdir " + kModel + " " + c.arguments);
        EXPECT_EQ(o.exitCode, c.exitCode);
        EXPECT_EQ(o.err.rfind(c.errStart, 0), 0u) << o.err;
        EXPECT_EQ(o.out, "");
    }
}

TEST_F(Cli, CalcTakesAnEmptyValueAsAnEmptiedField)
{
    // The second --set V50= empties the field typed just before it.
    const Outcome o = run("--appdir " + kModel + " calc --base " + kBase + " --set V50=1000 --set V50= --json");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const Json out = JsonReader::parse(o.out);
    // An emptied field reads -1, like a variable that is not listed, and V51, derived from V50,
    // reads -1 too.
    EXPECT_EQ(variable(out, 50, "valeur"), -1);
    EXPECT_EQ(variable(out, 51, "valeur"), -1); // the surfaces split again, from 0
}

} // namespace

// kelvovrd-cli new, set and calc PROJET.am on the small model of tests/calc/fixtures/petit-modele:
// a project created, changed and priced through the files; refusals that write nothing; the
// shipped example project priced in every chapter.

#include "clirunner.h"
#include "json.h"

#include <algorithm>
#include <map>
#include <regex>

namespace {

using kelvo::test::article;
using kelvo::test::Json;
using kelvo::test::JsonReader;
using kelvo::test::variable;

const std::string kModel = std::string(KELVO_SOURCE_DIR) + "/tests/calc/fixtures/petit-modele";
const std::string kBase = kModel + "/petite-base.dpg";

class ProjectCommands : public Cli {
protected:
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    Outcome cli(const std::string& arguments) { return run("--appdir " + kModel + " " + arguments); }
    Json calc(const std::string& project)
    {
        const Outcome o = cli("calc " + project + " --json");
        EXPECT_EQ(o.exitCode, 0) << o.err;
        return JsonReader::parse(o.out);
    }
    // Every file of the folder with its bytes.
    std::map<std::string, std::string> folder() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename() != "out.txt" && entry.path().filename() != "err.txt")
                files[entry.path().filename().string()] = slurp(entry.path());
        return files;
    }
};

TEST_F(ProjectCommands, NewSetAndCalcThroughTheFiles)
{
    Outcome o = cli("new --kind V --base " + kBase + " --out " + path("Essai.am") +
                    " --set V50=1000 --set V5=4 --tick 53=1 --set V52=350");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.out, "Projet enregistré : " + path("Essai.am") + "\nBase de prix : " + path("Essai.dpg") + "\n");
    EXPECT_TRUE(fs::exists(path("Essai.dpg")));

    Json out = calc(path("Essai.am"));
    EXPECT_EQ(out["project"]["kind"].text(), "V");
    EXPECT_EQ(out["project"]["name"].text(), "Nouveau Projet");
    EXPECT_EQ(out["project"]["phase"].text(), "Phase N°1");
    EXPECT_EQ(out["project"]["file"].text(), path("Essai.am"));
    EXPECT_EQ(out["project"]["base"].text(), path("Essai.dpg"));
    EXPECT_EQ(variable(out, 70, "valeur"), 8); // 2 x 4 villas (general pass)
    EXPECT_EQ(variable(out, 53, "valeur"), 1);
    EXPECT_EQ(variable(out, 53, "etat"), 2);
    EXPECT_EQ(variable(out, 30, "valeur"), 8); // the model's default
    EXPECT_EQ(variable(out, 51, "valeur"), 600);
    // Quantities reset for a new project: lot 1 takes the whole quantity, lot 2 none (0.5 and 0.5
    // in the price base the project was created on).
    EXPECT_EQ(article(out, "0102")["lots"][0]["coef"].number(), 1);
    EXPECT_EQ(article(out, "0102")["lots"][1]["coef"].number(), 0);

    // Title and phase given on the command line.
    o = cli("new --kind B --base " + kBase + " --out " + path("Nomme.am") +
            " --name \"Lotissement Les Tilleuls\" --phase \"APD\" --set V5=2");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const Json named = calc(path("Nomme.am"));
    EXPECT_EQ(named["project"]["name"].text(), "Lotissement Les Tilleuls");
    EXPECT_EQ(named["project"]["phase"].text(), "APD");

    // The discount kept in the project file applies to the displayed total.
    const double amounts = named["montantTP01"].number() + named["montantTP09"].number();
    ASSERT_GT(amounts, 0);
    EXPECT_DOUBLE_EQ(named["total"].number(), amounts);
    std::string file = slurp(path("Nomme.am"));
    const std::size_t key = file.find("RABAIS=0\r\n");
    ASSERT_NE(key, std::string::npos) << file;
    file.replace(key, 10, "RABAIS=12.5\r\n");
    write("Nomme.am", file);
    const Json discounted = calc(path("Nomme.am"));
    EXPECT_NEAR(discounted["total"].number(), amounts * 0.875, 1e-6);
    EXPECT_NE(discounted["totalAffiche"].text(), named["totalAffiche"].text());

    o = cli("set " + path("Essai.am") + " V6=1");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    out = calc(path("Essai.am"));
    EXPECT_EQ(variable(out, 70, "valeur"), 12);
    EXPECT_EQ(article(out, "0301")["lots"][0]["qte"].number(), 12);

    // V52 was typed below V50: changing V50 asks first. Abort keeps everything.
    o = cli("set " + path("Essai.am") + " V50=2000 --answer abort");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.err.find(" -> Abandon\n"), std::string::npos) << o.err;
    out = calc(path("Essai.am"));
    EXPECT_EQ(variable(out, 50, "valeur"), 1000);
    EXPECT_EQ(variable(out, 52, "valeur"), 350);
    o = cli("set " + path("Essai.am") + " V50=2000");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.err.find(" -> Oui\n"), std::string::npos) << o.err;
    out = calc(path("Essai.am"));
    EXPECT_EQ(variable(out, 50, "valeur"), 2000);
    EXPECT_EQ(variable(out, 52, "valeur"), 800); // reset, then split again
}

TEST_F(ProjectCommands, RefusalsWriteNothing)
{
    write("Existant.am", "[HEAD]\nTYPPROJ=B\nDPGF=Existant.dpg\n");
    write("Existant.dpg", slurp(kBase));
    write("Pris.dpg", "ne pas écraser");
    write("Perdu.am", "[HEAD]\nTYPPROJ=B\nDPGF=C:\\Chantiers\\Perdu.dpg\n[VARIABLES]\nV5=3\n");
    std::string failing = slurp(kBase);
    failing.replace(failing.find("<formule_origine>1</formule_origine>"), 36, "<formule_origine>1 div V14</formule_origine>");
    write("Divise.dpg", failing);
    const std::string newOn = "new --kind B --base " + kBase + " --out ";
    const struct {
        std::string arguments;
        int exitCode;
        std::string errStart;
    } cases[] = {
        {"new --base " + kBase + " --out " + path("X.am"), 2, "Usage : kelvovrd-cli [--appdir DOSSIER] new"},
        {newOn + path("X.am") + " --tick 53=2", 2, "--tick : n=0 ou n=1 attendu"},
        {newOn + path("X.am") + " --answer peut-etre", 2, "--answer : yes ou abort attendu"},
        {"new --kind B --base " + path("absente.dpg") + " --out " + path("X.am"), 1,
         "Erreur : Le fichier " + path("absente.dpg") + " n'existe pas\n"},
        {newOn + path("Existant.am"), 1, "Erreur : Le fichier " + path("Existant.am") + " existe déjà \n"},
        {newOn + path("Pris.am"), 1, "Erreur : Le fichier " + path("Pris.dpg") + " existe déjà \n"},
        {"new --kind B --base " + path("Divise.dpg") + " --out " + path("X.am"), 1,
         "Attention : Erreur dans le calcul des liens"},
        {"set " + path("Absent.am") + " V5=1", 1, "Erreur : Le fichier " + path("Absent.am") + " n'existe pas\n"},
        {"set " + path("Perdu.am") + " V5=1 --answer abort", 1,
         "Erreur : Le fichier de base des prix n'existe pas ou n'a pas été trouvé.\nVoulez-vous le créer ? -> Annuler\n"},
        {"set " + path("Perdu.am") + " V5=1", 1,
         "Erreur : Le fichier de base des prix n'existe pas ou n'a pas été trouvé.\nVoulez-vous le créer ? -> Oui\n"},
        {"set " + path("Existant.am") + " --set V5=1", 2, "Option inconnue : --set"},
        {"set " + path("Existant.am") + " X5=1", 2, "Vn=VALEUR attendu"},
        {"set", 2, "Usage : kelvovrd-cli [--appdir DOSSIER] set"},
        // A value for a variable that no input of the window edits (V30 is computed, V53 a box).
        {"set " + path("Existant.am") + " V5=1 V30=4", 2, "--set : aucune saisie ev_30 ne modifie la variable V30"},
        {newOn + path("X.am") + " --set V53=1", 2, "--set : aucune saisie ev_53 ne modifie la variable V53"},
        {newOn + path("X.am") + " --tick 5=1", 2, "--tick : aucune case cv_5 ne modifie la variable V5"},
        {"calc " + path("Existant.am") + " --set V4999=1", 2, "--set : aucune saisie ev_4999"},
        {newOn + path("X.am") + " --name", 2, "--name : une valeur est attendue"},
    };
    const auto before = folder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome o = cli(c.arguments);
        EXPECT_EQ(o.exitCode, c.exitCode);
        EXPECT_EQ(o.err.rfind(c.errStart, 0), 0u) << o.err;
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(folder(), before);
    }
}

TEST_F(ProjectCommands, ShippedBuildingExamplePricesEveryChapter)
{
    const Outcome o = run("calc \"" + std::string(KELVO_SOURCE_DIR) + "/data/exemples/Lotissement Les Tilleuls.am\"");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out.rfind("Projet : Lotissement Les Tilleuls - Phase N°1\n", 0), 0u) << o.out.substr(0, 200);
    std::map<int, double> chapters;
    const std::regex total(R"(  Total chapitre (\d\d) +([0-9 ]+\.\d\d))");
    for (auto it = std::sregex_iterator(o.out.begin(), o.out.end(), total); it != std::sregex_iterator(); ++it) {
        std::string amount = (*it)[2];
        amount.erase(std::remove(amount.begin(), amount.end(), ' '), amount.end());
        chapters[std::stoi((*it)[1])] += std::stod(amount);
    }
    for (int c = 1; c <= 15; ++c)
        EXPECT_GT(chapters[c], 0.0) << "chapitre " << c;
}

} // namespace

namespace {

// Counts typed into the tree and shrub grids reach the planting articles of the building example;
// numbers that are no cell of the three grids are refused and write nothing.
TEST_F(ProjectCommands, TreeCellsReachThePlantingArticles)
{
    const std::string examples = std::string(KELVO_SOURCE_DIR) + "/data/exemples/";
    write("Tilleuls.am", slurp(examples + "Lotissement Les Tilleuls.am"));
    write("Lotissement Les Tilleuls.dpg", slurp(examples + "Lotissement Les Tilleuls.dpg"));
    const Json before = JsonReader::parse(run("calc " + path("Tilleuls.am") + " --json").out);

    // Refusals first: 2842 is counted in 2848, 2830 falls between two rows, 5 is a tab's input.
    const auto files = folder();
    for (const char* wrong : {"2842=1", "2830=1", "5=1", "4157=1", "2975=x"}) {
        const Outcome o = run("set " + path("Tilleuls.am") + " --tree " + wrong);
        EXPECT_EQ(o.exitCode, 2) << wrong;
        EXPECT_EQ(o.err.rfind("--tree : n=VALEUR attendu", 0), 0u) << o.err;
    }
    EXPECT_EQ(folder(), files);

    const Outcome o = run("set " + path("Tilleuls.am") + " --tree 2975=3 --tree 2848=2 --tree 2600=4 --tree 4000=5");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const Json after = JsonReader::parse(run("calc " + path("Tilleuls.am") + " --json").out);
    EXPECT_EQ(variable(after, 2975, "valeur"), 3);
    EXPECT_EQ(variable(after, 2975, "etat"), 2);
    EXPECT_EQ(variable(after, 2848, "valeur"), 2);
    EXPECT_EQ(variable(after, 2842, "valeur"), variable(before, 2842, "valeur"));
    EXPECT_EQ(variable(after, 4000, "valeur"), 5);

    // The example's 24 alignment trees were spread by the model (V2975 computed); the typed
    // counts replace them: "Tilleul 16/18" alone in class 6, "Erable pourpre 20/25" in class 8,
    // the first ornamental and shrub classes.
    EXPECT_EQ(article(before, "1113B")["R"].number(), 24);
    EXPECT_EQ(article(after, "1113B")["R"].number(), 3);
    EXPECT_EQ(article(after, "1113C")["R"].number() - article(before, "1113C")["R"].number(), 2);
    EXPECT_EQ(article(after, "1114A")["R"].number() - article(before, "1114A")["R"].number(), 4);
    EXPECT_EQ(article(after, "1115A")["R"].number() - article(before, "1115A")["R"].number(), 5);
}

} // namespace

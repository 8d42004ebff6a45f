// kelvovrd-cli road on a copy of the shipped road example: the rows listed as the file stores
// them, elements added, widths, diameters, lengths and profiles changed through the files, and
// refusals that print their message and write nothing.

#include "clirunner.h"
#include "json.h"

#include <map>

namespace {

using kelvo::test::Json;
using kelvo::test::JsonReader;
using kelvo::test::variable;

const std::string kData = std::string(KELVO_SOURCE_DIR) + "/data";

// A variable's value in calc --json (which lists only the non-zero ones).
int value(const Json& output, int n)
{
    // Maps the helper's -1 for an unlisted variable to 0, so differences such as v61 + 360 still
    // work when the variable starts unlisted.
    const int listed = variable(output, n, "valeur");
    return listed == -1 ? 0 : listed;
}

class RoadCommand : public Cli {
protected:
    void SetUp() override
    {
        // Each test edits its own copies of the example's .am and .dpg inside dir_.
        Cli::SetUp();
        for (const char* extension : {".am", ".dpg"})
            fs::copy_file(kData + "/exemples/Voie nouvelle ZA" + std::string(extension),
                          dir_ / ("Voie nouvelle ZA" + std::string(extension)));
        // Quoted because the file name has spaces; road() and calc() paste it into their command
        // lines.
        project = "\"" + (dir_ / "Voie nouvelle ZA.am").string() + "\"";
    }
    Outcome road(const std::string& arguments) { return run("--appdir \"" + kData + "\" road " + project + " " + arguments); }
    Json calc()
    {
        const Outcome o = run("--appdir \"" + kData + "\" calc " + project + " --json");
        EXPECT_EQ(o.exitCode, 0) << o.err;
        return JsonReader::parse(o.out);
    }
    std::vector<std::string> rows()
    {
        // Returns one string per line of "road list", in the '|'-separated form the tests compare
        // against.
        const Outcome o = road("list");
        EXPECT_EQ(o.exitCode, 0) << o.err;
        std::vector<std::string> lines;
        std::istringstream in(o.out);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::map<std::string, std::string> files() const
    {
        // Both files' contents, taken before and after a command to prove that a refusal wrote
        // nothing.
        return {{"am", slurp(dir_ / "Voie nouvelle ZA.am")}, {"dpg", slurp(dir_ / "Voie nouvelle ZA.dpg")}};
    }

    std::string project;
};

TEST_F(RoadCommand, ListsTheRowsAsTheFileStoresThem)
{
    const std::vector<std::string> lines = rows();
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], "1|PROFIL1|Voirie|V72|1.8|180|imgDst1");
    EXPECT_EQ(lines[19], "20|PROFIL2|Reseau|V2380|1|120|ImgDistReseau8");
    const Outcome o = road("list --json");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const Json json = JsonReader::parse(o.out);
    ASSERT_EQ(json.size(), 20u);
    // Index 8 is the row numbered 9, because the list numbers its rows from 1.
    EXPECT_EQ(json[8]["TYPE"].text(), "V1211");
    EXPECT_EQ(json[8]["LARG"].number(), 200);
    EXPECT_EQ(json[8]["IMAGE"].text(), "ImgDistReseau2");
    const Json priced = calc();
    ASSERT_EQ(priced["roadElements"].size(), 20u);
    EXPECT_EQ(priced["roadElements"][19]["PROFIL"].text(), "PROFIL2");
}

TEST_F(RoadCommand, ElementsAddedReachTheVariables)
{
    const int v61 = value(calc(), 61);
    Outcome o = road("add 1 V61");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(rows().back(), "21|PROFIL1|Voirie|V61|2|180|imgDst13");
    // The new V61 row has width 2 on the 180 m profile: 2 × 180 = 360.
    EXPECT_EQ(value(calc(), 61), v61 + 360);
    // A hidden profile is shown first and takes the length typed. The reopened project's new
    // slots are numbered from the slot made last by the rebuild (imgDst13, row 21).
    o = road("add 3 V1213 --length 50");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(rows().back(), "22|PROFIL3|Reseau|V1213|315|50|ImgDistReseau14");
    o = road("add 3 V763");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(rows().back(), "23|PROFIL3|Bordure|V763|1|50|imgDst15");
    const Json priced = calc();
    // Both new elements of profile 3 count the profile's 50 m length.
    EXPECT_EQ(value(priced, 1213), 50);
    EXPECT_EQ(value(priced, 763), 50);
}

TEST_F(RoadCommand, RefusalsWriteNothing)
{
    const auto before = files();
    const struct {
        const char* arguments;
        int code;
        const char* message;
    } cases[] = {
        {"add 4 V60", 1, "Renseigner une longueur"},
        {"add 1 V1212", 1, "le type V1212 n'est pas un élément des palettes"},
        {"add 1 V9", 1, "le type V9 n'est pas un élément des palettes"},
        {"add 11 V60", 2, "un numéro de profil de 1 à 10 est attendu"},
        {"width 4 3.456", 1, "La longueur d'une voirie est incorrecte"},
        {"width 4 1000", 1, "La longueur d'une voirie est incorrecte"},
        {"width 4 0,05", 1, "La longueur minimum autorisée est de 0.10 m"},
        {"width 2 3", 1, "l'élément 2 n'a pas de largeur à saisir"},
        {"width 99 3", 1, "aucun élément de voirie n'a l'identifiant 99"},
        {"diameter 9 999", 1, "le diamètre 999 n'est pas proposé pour l'élément 9 (315, 250, 200, 160)"},
        {"diameter 11 200", 1, "l'élément 11 n'a pas de diamètre à choisir"},
        {"length 3 100", 1, "le Profil 3 n'existe pas"},
        {"length 2 1,5", 2, "un nombre entier de mètres est attendu"},
        {"delete-profile 1", 1, "Le profil 1 ne peux pas être supprimé"},
        {"width 4", 2, "Usage"},
    };
    for (const auto& c : cases) {
        const Outcome o = road(c.arguments);
        EXPECT_EQ(o.exitCode, c.code) << c.arguments;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << c.arguments << ": " << o.err;
        EXPECT_EQ(files(), before) << c.arguments;
    }
    // Answering no prints the question and exits 0 without changing either file.
    const Outcome kept = road("delete-profile 2 --answer no");
    EXPECT_EQ(kept.exitCode, 0) << kept.err;
    EXPECT_NE(kept.err.find("Supprimer le Profil 2"), std::string::npos);
    EXPECT_EQ(files(), before);
}

TEST_F(RoadCommand, WidthsDiametersLengthsAndProfilesChange)
{
    ASSERT_EQ(road("width 4 7,5").exitCode, 0);
    // "7,5" is stored as 7.5, so V60 becomes 7.5 × 180 = 1350.
    EXPECT_EQ(rows()[3], "4|PROFIL1|Voirie|V60|7.5|180|imgDst4");
    EXPECT_EQ(value(calc(), 60), 1350);

    // Row 9 was V1211 with diameter 200; choosing 250 changes its type to V1212, which moves the
    // 180 m from V1211 to V1212.
    ASSERT_EQ(road("diameter 9 250").exitCode, 0);
    EXPECT_EQ(rows()[8], "9|PROFIL1|Reseau|V1212|250|180|ImgDistReseau2");
    Json priced = calc();
    EXPECT_EQ(value(priced, 1212), 180);
    EXPECT_EQ(value(priced, 1211), 0);

    ASSERT_EQ(road("length 2 150").exitCode, 0);
    for (const std::string& line : rows())
        EXPECT_NE(line.find(line.find("PROFIL2") != std::string::npos ? "|150|" : "|180|"), std::string::npos) << line;
    EXPECT_EQ(value(calc(), 61), 750); // 5 m x 150 m

    const Outcome o = road("delete-profile 2");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    // Deleting profile 2 takes the list from 20 rows to 13. V61 and V75 drop to 0, while V60 keeps
    // profile 1's 1350.
    EXPECT_EQ(rows().size(), 13u);
    priced = calc();
    EXPECT_EQ(value(priced, 61), 0);
    EXPECT_EQ(value(priced, 75), 0);
    EXPECT_EQ(value(priced, 60), 1350);
}

} // namespace

/*
 * These tests exercise the project file format directly, without a session. A ProjectFileContent
 * points at a caller-owned ProjectBody, projectFileBytes renders it, and writeFileAtomically puts
 * it on disk. readProjectHeader and readProjectBody then read the file back separately, the latter
 * given the print-var mode and the project kind. Body arrays are zero-based, so variable n sits at
 * index n - 1. Each test gets a fresh temporary folder, named by the process id, which is removed
 * before and after the test.
 */
#include "base/encoding.h"
#include "base/error.h"
#include "base/safefile.h"
#include "project/projectfile.h"

#include "configparser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kelvo {
namespace {

class ProjectFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps concurrent test runs from sharing a folder.
        folder = fs::temp_directory_path() / ("kelvo-projectfile-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // The file is written in binary mode, so CR LF pairs and single-byte characters reach the disk
    // exactly as given.
    std::string writeRaw(const std::string& name, const std::string& bytes)
    {
        std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    fs::path folder;
};

TEST_F(ProjectFile, RoadProjectRoundTrip)
{
    ProjectBody body;
    body.Valeur[5 - 1] = 12;
    body.Etat[5 - 1] = 2;
    body.Valeur[11 - 1] = 250;
    body.Etat[11 - 1] = 1;
    // Index 4999 is variable 5000.
    body.Valeur[4999] = -7;
    body.voiries = {{1, "PROFIL1", "Voirie", "V60", 3.5, 120, "imgDst1"},
                    {2, "PROFIL1", "Bordure", "V761", 1, 120, "imgDst2"},
                    {7, "PROFIL2", "Reseau", "V942", 300, 45.25, "ImgDistReseau1"}};
    ProjectFileContent content;
    content.header.TypeProjet = "V";
    content.header.CheminBase = "/home/estimateur/Chantier.dpg";
    content.header.Nom = "Voie nouvelle « ZA »";
    content.header.Phase = "APD – phase 2";
    content.header.Commentaire = "Première ligne\nDeuxième ligne à 12 €";
    content.version = "1.0.0.1";
    content.lastModif = "03/02/2009 14:05:07";
    // The content holds only the address of the local body, so body must live until the bytes are
    // produced.
    content.body = &body;
    std::string path = (folder / "Chantier.am").string();
    writeFileAtomically(path, projectFileBytes(content));

    ProjectHeader header = readProjectHeader(path);
    EXPECT_EQ(header.TypeProjet, "V");
    EXPECT_EQ(header.CheminBase, content.header.CheminBase);
    EXPECT_EQ(header.Nom, content.header.Nom);
    EXPECT_EQ(header.Phase, content.header.Phase);
    EXPECT_EQ(header.Commentaire, content.header.Commentaire);
    EXPECT_EQ(header.DateModif, "03/02/2009 14:05:07");

    // The false means values are read as stored. Kind "V" makes the VOIRIES section be read.
    ProjectBody read = readProjectBody(path, false, "V");
    EXPECT_EQ(read.Valeur, body.Valeur);
    EXPECT_EQ(read.Etat, body.Etat);
    EXPECT_EQ(read.voiries, body.voiries);
    EXPECT_EQ(read.DernierIdVoirie, 7);

    const auto parsed = test::readWithConfigParser(
        path, {"HEAD/TYPPROJ", "VARIABLES/V5", "STATUS/V5", "VOIRIES/PROFID7", "GLOBALS/PROJET", "GLOBALS/COMMENTAIRE"});
    // Exactly these five sections are present, with nothing extra.
    EXPECT_EQ(parsed.at("sections"), "GLOBALS,HEAD,STATUS,VARIABLES,VOIRIES");
    EXPECT_EQ(parsed.at("HEAD/TYPPROJ"), "V");
    EXPECT_EQ(parsed.at("VARIABLES/V5"), "12");
    EXPECT_EQ(parsed.at("STATUS/V5"), "2");
    EXPECT_EQ(parsed.at("VOIRIES/PROFID7"), "7|PROFIL2|Reseau|V942|300|45.25|ImgDistReseau1");
    EXPECT_EQ(parsed.at("GLOBALS/PROJET"), content.header.Nom);
    EXPECT_EQ(parsed.at("GLOBALS/COMMENTAIRE"), encodeComment(content.header.Commentaire));
    // Windows-1252 on disk, CR LF line ends.
    std::string bytes = readFileBytes(path);
    EXPECT_NE(bytes.find("PROJET=Voie nouvelle \xAB ZA \xBB\r\n"), std::string::npos);
    // No creation date key is written. Reading falls back to the file's creation time instead.
    EXPECT_EQ(bytes.find("DATECREATE"), std::string::npos);
}

TEST_F(ProjectFile, CommentIsUpperCaseHexOfWindowsBytesWithCrLf)
{
    EXPECT_EQ(encodeComment("X\nY"), "580D0A590D0A");
    // A CR LF pair is added after the last line even when the text has no newline. Empty text
    // stays empty.
    EXPECT_EQ(encodeComment("AB"), "41420D0A");
    EXPECT_EQ(encodeComment("é"), "E90D0A");
    EXPECT_EQ(encodeComment(""), "");
    EXPECT_EQ(decodeComment("580D0A590D0A"), "X\nY");
    EXPECT_EQ(decodeComment("4142zz43"), "AB"); // stops at the first non-hexadecimal character
    EXPECT_EQ(decodeComment("E90D0A"), "é");
}

TEST_F(ProjectFile, ReadsFilesWrittenOnWindows)
{
    std::string path = writeRaw("Ancien.am",
                                "[head]\r\nlastmodif = 01/01/2010 10:00:00\r\nDPGF = C:\\Chantiers\\Lotissement.dpg\r\n"
                                "[Globals]\r\nProjet=R\xE9sidence\r\n"
                                "[variables]\r\nv5 = 12\r\nV6=abc\r\nV7=99999999999\r\nV8=3.5\r\n"
                                "[STATUS]\r\nV5=2\r\n");
    ProjectHeader header = readProjectHeader(path);
    EXPECT_EQ(header.TypeProjet, "L"); // no kind: behaves as a building project
    EXPECT_EQ(header.CheminBase, "C:\\Chantiers\\Lotissement.dpg");
    EXPECT_EQ(header.Nom, "Résidence");
    // Without a stored phase, "Phase N°1" is the default.
    EXPECT_EQ(header.Phase, "Phase N°1");
    EXPECT_EQ(header.Commentaire, "");
    EXPECT_FALSE(header.DateCreation.empty()); // the file's creation time
    ProjectBody body = readProjectBody(path, false, header.TypeProjet);
    EXPECT_EQ(body.Valeur[4], 12);
    EXPECT_EQ(body.Etat[4], 2);
    EXPECT_EQ(body.Valeur[5], 0); // not an integer
    EXPECT_EQ(body.Valeur[6], 0); // out of the 32-bit range
    // 3.5 is not an integer, so it reads as 0 too.
    EXPECT_EQ(body.Valeur[7], 0);
}

TEST_F(ProjectFile, RoadElementsAreReadOnlyForRoadProjects)
{
    std::string path = writeRaw("Route.am", "[HEAD]\nTYPPROJ=V\n[VOIRIES]\nPROFID3=3|PROFIL1|Voirie|V60|3.5|120|\n"
                                            "PROFID4= 4 |PROFIL1|Voirie|V61|x|\t12 |imgDst2\n");
    ProjectBody road = readProjectBody(path, false, "V");
    ASSERT_EQ(road.voiries.size(), 2u);
    EXPECT_EQ(road.voiries[0], (RoadElementRow{3, "PROFIL1", "Voirie", "V60", 3.5, 120, ""}));
    EXPECT_EQ(road.voiries[1], (RoadElementRow{4, "PROFIL1", "Voirie", "V61", 0, 12, "imgDst2"}));
    EXPECT_EQ(road.DernierIdVoirie, 4);
    // The same file read as kind "B" yields no road elements.
    EXPECT_TRUE(readProjectBody(path, false, "B").voiries.empty());
}

TEST_F(ProjectFile, PrintVarModeGivesEveryVariableItsNumber)
{
    std::string path = writeRaw("P.am", "[HEAD]\n[VARIABLES]\nV5=12\n[STATUS]\nV5=2\n");
    // In print-var mode each value is its variable number and every state is 0, whatever the file
    // holds.
    ProjectBody body = readProjectBody(path, true, "B");
    EXPECT_EQ(body.Valeur[4], 5);
    EXPECT_EQ(body.Valeur[4999], 5000);
    EXPECT_EQ(body.Etat[4], 0);
}

TEST_F(ProjectFile, EmptyVariablesWriteNoSectionsAndMissingFileIsAnError)
{
    ProjectBody body;
    ProjectFileContent content;
    content.header.TypeProjet = "B";
    content.body = &body;
    std::string text = projectFileBytes(content);
    // An empty body writes none of the three body sections.
    EXPECT_EQ(text.find("[VARIABLES]"), std::string::npos);
    EXPECT_EQ(text.find("[STATUS]"), std::string::npos);
    EXPECT_EQ(text.find("[VOIRIES]"), std::string::npos);
    // A missing file throws Error; it does not yield a default header.
    EXPECT_THROW(readProjectHeader((folder / "absent.am").string()), Error);
}

} // namespace
} // namespace kelvo

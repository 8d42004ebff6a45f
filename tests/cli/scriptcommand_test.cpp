// kelvovrd-cli as a user runs it: exit codes, standard output and standard error.

#include "clirunner.h"

namespace {

// The script both reads inputs given with --set and keeps N across runs, so N, starting at 0 and
// increased once in each of three runs, ends at 3, while R10 = 4 x 2.5 = 10 and R2 = 10 + 0.5 =
// 10.5.
TEST_F(Cli, ScriptPrintsWhatItAssignedInNaturalOrder)
{
    const std::string file = write("ok.pas", "begin\n  R10 := V2 * 2.5;\n  R2 := R10 + S1;\n  N := N + 1;\nend.\n");
    // S1=0,5 is given with a decimal comma, and the expected R2 of 10.5 shows that the comma is
    // read as a decimal point.
    const Outcome o = run("script " + file + " --set V2=4 --set S1=0,5 --set N=0 --runs 3");
    EXPECT_EQ(o.exitCode, 0) << o.err;
    // Natural order compares the digits as a number, so R2 comes before R10, and N, having no
    // digits, sorts before both.
    EXPECT_EQ(o.out, "N=3\nR2=10.5\nR10=10\n");
    EXPECT_EQ(o.err, "");
}

TEST_F(Cli, ScriptErrorsGoToStandardErrorWithLineAndColumn)
{
    const std::string failing = write("run.pas", "begin\n  R1 := 7;\n  R2 := R1 div V3;\n  R3 := 1;\nend.\n");
    Outcome o = run("script " + failing);
    EXPECT_EQ(o.exitCode, 1);
    // R3 := 1 is not printed, so the run stops at the failing statement.
    EXPECT_EQ(o.out, "R1=7\n"); // what ran before the failure
    EXPECT_EQ(o.err, failing + " : Ligne 3, colonne 12 : Division par zéro\n");

    const std::string broken = write("compile.pas", "begin\n  R1 := ;\nend.\n");
    // A compile error stops the script before anything runs, so standard output stays empty,
    // unlike the run failure above.
    o = run("script " + broken);
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.out, "");
    // Column 9 is the ';' found where the expression should start.
    EXPECT_EQ(o.err, broken + " : Ligne 2, colonne 9 : Expression attendue mais ';' trouvé\n");

    // The script has no begin/end block, and it is still accepted; column 16 is where Vx starts.
    const std::string unknown = write("unknown.pas", "R1 := 1; R2 := Vx;");
    o = run("script " + unknown);
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.err, unknown + " : Ligne 1, colonne 16 : Identificateur inconnu : Vx\n");
}

TEST_F(Cli, ReadsWindowsCodePageScripts)
{
    // The \xE9 bytes are not valid UTF-8, yet Length counts each of them as one character, giving
    // 3.
    const std::string file = write("cp1252.pas", "R1 := Length('\xE9t\xE9'); // \xE9t\xE9\n");
    const Outcome o = run("script " + file);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.out, "R1=3\n");
}

TEST_F(Cli, WrongCommandLinesAreRefused)
{
    const std::string file = write("ok.pas", "R1 := 1;");
    struct Case {
        std::string arguments;
        int exitCode;
        std::string errStart;
    };
    const Case cases[] = {
        {"", 2, "Usage : kelvovrd-cli"},
        {"nope", 2, "Commande inconnue : nope"},
        {"script", 2, "Usage : kelvovrd-cli script"},
        {"script " + file + " --runs 0", 2, "--runs : nombre d'exécutions incorrect : 0"},
        {"script " + file + " --set V1", 2, "--set : NOM=VALEUR numérique attendu : V1"},
        {"script " + file + " --set V1=abc", 2, "--set : NOM=VALEUR numérique attendu : V1=abc"},
        {"script " + file + " --vite", 2, "Option inconnue : --vite"},
        {"script " + (dir_ / "absent.pas").string(), 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome o = run(c.arguments);
        EXPECT_EQ(o.exitCode, c.exitCode);
        // rfind with position 0 checks that the message starts with the expected text.
        EXPECT_EQ(o.err.rfind(c.errStart, 0), 0u) << o.err;
        EXPECT_FALSE(o.err.empty());
    }
}

TEST_F(Cli, HelpListsTheCommands)
{
    // --appdir comes before the command, and help goes to standard output with exit code 0.
    const Outcome o = run("--appdir /tmp --help");
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_NE(o.out.find("  script FICHIER [--runs N]"), std::string::npos);
}

} // namespace

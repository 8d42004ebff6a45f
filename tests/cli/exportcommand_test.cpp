// kelvovrd-cli export on the shipped example project: the workbook's chapter and lot totals
// (read back by python3-xlrd) equal calc's, for a lot in each format; wrong command lines.

#include "clirunner.h"
#include "json.h"

#include "../output/xls/readback.h"

#include <cmath>

namespace {

// The path is quoted because the example's name contains spaces and run passes arguments through
// the shell.
const std::string kProject = "\"" + std::string(KELVO_SOURCE_DIR) + "/data/exemples/Lotissement Les Tilleuls.am\"";

using kelvo::test::Json;
using kelvo::test::JsonReader;

class ExportCommand : public Cli {};

TEST_F(ExportCommand, WorkbookTotalsEqualTheCalculation)
{
    SKIP_WITHOUT_XLRD();
    const Outcome calc = run("calc " + kProject + " --json");
    ASSERT_EQ(calc.exitCode, 0) << calc.err;
    const Json lots = JsonReader::parse(calc.out)["lots"];
    // One lot is written per format: lot 1 to .xls and lot 2 to .xlsx, so both writers are checked
    // against calc.
    for (const auto& [lot, name] : {std::pair{1, "lot1.xls"}, std::pair{2, "lot2.xlsx"}}) {
        const std::string file = (dir_ / name).string();
        const Outcome o = run("export " + kProject + " --out " + file + " --lot " + std::to_string(lot));
        ASSERT_EQ(o.exitCode, 0) << o.err;
        const Json book = kelvo::test::readBack(file);
        const Json& cells = book["cells"];
        // The chapter totals in the order of the workbook, then the lot total.
        std::vector<double> chapters;
        // If no lot-total row is found, the value stays NaN. The final EXPECT_NEAR then fails,
        // because any comparison with NaN is false.
        double lotTotal = NAN;
        // Only rows 1 to 399 are searched. A label in column E is a text cell, and its amount sits
        // in column F of the same row.
        for (int row = 1; row < 400; ++row) {
            const std::string e = "E" + std::to_string(row), f = "F" + std::to_string(row);
            if (!cells.has(e) || cells[e]["type"].text() != "text")
                continue;
            if (cells[e]["value"].text() == "Montant Chapitre HT")
                chapters.push_back(cells[f]["value"].number());
            else if (cells[e]["value"].text() == "Montant Total lot HT")
                lotTotal = cells[f]["value"].number();
        }
        // The JSON lots are indexed from 0 while lot numbers start at 1, so lot 2 reads lots[1].
        const Json& expected = lots[lot - 1];
        // Only chapters with a non-zero total are compared, because the workbook lists just those.
        // Both lists are sorted, so their order does not matter; a tolerance of 0.005 allows half
        // a cent.
        std::vector<double> nonZero;
        for (size_t c = 0; c < expected["chapitres"].size(); ++c)
            if (expected["chapitres"][c].number() != 0)
                nonZero.push_back(expected["chapitres"][c].number());
        ASSERT_EQ(chapters.size(), nonZero.size()) << name;
        std::sort(chapters.begin(), chapters.end());
        std::sort(nonZero.begin(), nonZero.end());
        for (size_t c = 0; c < chapters.size(); ++c)
            EXPECT_NEAR(chapters[c], nonZero[c], 0.005) << name;
        EXPECT_NEAR(lotTotal, expected["total"].number(), 0.005) << name;
    }
}

TEST_F(ExportCommand, LibreOfficeRecalculatesTheCalculationsTotals)
{
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "LibreOffice is not installed (bash scripts/setup.sh --dev)";
    const Outcome calc = run("calc " + kProject + " --json");
    ASSERT_EQ(calc.exitCode, 0) << calc.err;
    const Json lot1 = JsonReader::parse(calc.out)["lots"][0];
    // What scripts/check-xls.sh must print: each chapter with a total, then the lot.
    std::string expected;
    char line[64];
    for (size_t c = 0; c < lot1["chapitres"].size(); ++c) {
        if (lot1["chapitres"][c].number() == 0)
            continue;
        // Chapters are numbered from 1 with two digits, so index 0 holding 1234.5 prints "Chapitre
        // 01 : 1234.50". A buffer of 64 characters holds such a line.
        std::snprintf(line, sizeof line, "Chapitre %02zu : %.2f\n", c + 1, lot1["chapitres"][c].number());
        expected += line;
    }
    std::snprintf(line, sizeof line, "Total lot : %.2f\n", lot1["total"].number());
    expected += line;
    // Export runs without --lot, so the expected text is built from lot 1 only, for both formats.
    for (const char* name : {"lot1.xls", "lot1.xlsx"}) {
        const std::string file = (dir_ / name).string();
        ASSERT_EQ(run("export " + kProject + " --out " + file).exitCode, 0);
        const std::string output = (dir_ / "check.txt").string();
        const std::string command =
            "bash " + std::string(KELVO_SOURCE_DIR) + "/scripts/check-xls.sh " + file + " >" + output + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << name;
        EXPECT_EQ(slurp(output), expected) << name;
    }
}

TEST_F(ExportCommand, WrongCommandLinesAndMissingProjects)
{
    struct Case {
        std::string arguments;
        int exitCode;
        const char* says;
    };
    const std::string out = (dir_ / "x.xls").string();
    // Each case must end with its exit code and a message naming the mistake. Missing --out or a
    // missing project gives the usage text; a bad --lot, an unknown option, an absent project and
    // an absent output folder each give their own message.
    const Case cases[] = {
        {"export " + kProject, 2, "Usage"},
        {"export --out " + out, 2, "Usage"},
        {"export " + kProject + " --out " + out + " --lot 13", 2, "--lot"},
        {"export " + kProject + " --out " + out + " --lot", 2, "--lot"},
        {"export " + kProject + " --out " + out + " --couleur", 2, "Option inconnue"},
        {"export " + (dir_ / "absent.am").string() + " --out " + out, 1, "absent.am"},
        {"export " + kProject + " --out " + (dir_ / "absent" / "x.xls").string(), 1, "absent/x.xls"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.arguments);
        EXPECT_EQ(o.exitCode, c.exitCode) << c.arguments << "\n" << o.err;
        // The message only has to appear somewhere in standard error, not at its start.
        EXPECT_NE(o.err.find(c.says), std::string::npos) << c.arguments << "\n" << o.err;
    }
    // No case may leave a workbook behind, not even the ones that fail only after the command line
    // was accepted.
    EXPECT_FALSE(fs::exists(out));
}

} // namespace

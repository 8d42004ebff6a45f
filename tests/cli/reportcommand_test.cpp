// kelvovrd-cli report: the example project's documents read back with independent readers
// (poppler's pdftotext, pdfinfo and pdffonts), compared with what "calc" prints.

#include "clirunner.h"

#include <map>
#include <regex>

namespace {

// The path contains spaces, so every command line wraps it in quotes.
const std::string kExample = std::string(KELVO_SOURCE_DIR) + "/data/exemples/Lotissement Les Tilleuls.am";

bool haveTool(const char* name)
{
    // std::system returns 0 when the shell's command -v finds the program; its output is
    // discarded.
    return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

class ReportCommand : public Cli {
protected:
    // Standard output of a reader's command line.
    std::string read(const std::string& command)
    {
        // Every call overwrites the same tool.txt. The tool's exit status is ignored, so a failing
        // tool yields whatever it managed to write.
        const fs::path out = dir_ / "tool.txt";
        std::system((command + " >" + out.string() + " 2>/dev/null").c_str());
        return slurp(out);
    }

    // Titles and totals stay as printed text, for example a space-grouped "3 500.00", so they
    // compare directly with the PDF text.
    struct Chapter {
        std::string title, total;
    };
    struct LotFigures {
        std::map<std::string, Chapter> chapters; // printed ones: total not 0.00
        std::string total;
    };

    // The lot's chapters and totals as "calc" prints them.
    LotFigures calcFigures(int lot)
    {
        // Runs calc on the example again for each lot, then cuts its output from the "LOT N°<lot>
        // - " heading to the end of the line that holds that lot's total.
        const Outcome o = run("calc \"" + kExample + "\"");
        EXPECT_EQ(o.exitCode, 0) << o.err;
        const std::string start = "LOT N°" + std::to_string(lot) + " - ";
        const std::size_t from = o.out.find(start);
        const std::size_t to = o.out.find("Total LOT N°" + std::to_string(lot), from);
        const std::string section = o.out.substr(from, o.out.find('\n', to) - from);
        LotFigures figures;
        std::map<std::string, std::string> titles;
        // A chapter heading is a line that starts with two digits and two spaces, followed by the
        // title; the title is keyed by the two-digit code.
        const std::regex heading(R"(\n(\d\d)  ([^\n]+))");
        for (auto it = std::sregex_iterator(section.begin(), section.end(), heading); it != std::sregex_iterator(); ++it)
            titles[(*it)[1]] = (*it)[2];
        // Totals may be negative and use spaces as digit groups; the "0.00" test is an exact text
        // match.
        const std::regex total(R"(  Total chapitre (\d\d) +([-0-9 ]+\.\d\d))");
        for (auto it = std::sregex_iterator(section.begin(), section.end(), total); it != std::sregex_iterator(); ++it)
            if ((*it)[2] != "0.00")
                figures.chapters[(*it)[1]] = {titles[(*it)[1]], (*it)[2]};
        // Takes the first lot total found in the section.
        const std::regex lotTotal(R"(Total LOT N°\d+ +([-0-9 ]+\.\d\d))");
        std::smatch m;
        if (std::regex_search(section, m, lotTotal))
            figures.total = m[1];
        return figures;
    }
};

TEST_F(ReportCommand, PricedDpgfOfTheExampleReadsBackWithTheProgramsFigures)
{
    if (!haveTool("pdftotext") || !haveTool("pdfinfo") || !haveTool("pdffonts"))
        GTEST_SKIP() << "poppler-utils is not installed";
    for (int lot : {1, 2}) {
        SCOPED_TRACE(lot);
        const std::string pdf = (dir_ / "dpgf.pdf").string();
        // Both lots write to the same dpgf.pdf, so each pass reads the file it has just produced.
        const Outcome o = run("report \"" + kExample + "\" --lot " + std::to_string(lot) + " --pdf " + pdf);
        ASSERT_EQ(o.exitCode, 0) << o.err;
        const LotFigures figures = calcFigures(lot);
        ASSERT_FALSE(figures.chapters.empty());
        ASSERT_FALSE(figures.total.empty());

        const std::string text = read("pdftotext -layout " + pdf + " -");
        EXPECT_NE(text.find("Lotissement Les Tilleuls\n"), std::string::npos);
        EXPECT_NE(text.find("Phase N°1\n"), std::string::npos);
        EXPECT_NE(text.find("Décomposition du Prix global et forfaitaire\n"), std::string::npos);
        for (const auto& [code, chapter] : figures.chapters) {
            // Escapes the regex metacharacters in the title with a backslash through "$&", so a
            // title such as "Divers (suite)" matches literally.
            EXPECT_TRUE(std::regex_search(text, std::regex("\n +" + code + " +" + std::regex_replace(chapter.title, std::regex(R"([()\[\].+*?])"), R"(\$&)"))))
                << code << " " << chapter.title;
            EXPECT_NE(text.find("Total Chapitre :"), std::string::npos);
            EXPECT_TRUE(std::regex_search(text, std::regex("Total Chapitre : +" + chapter.total + "\n"))) << code;
        }
        // The number of "Total Chapitre :" lines must equal the number of non-zero chapters in
        // calc's output, so the PDF prints no zero chapter and no extra one.
        std::size_t count = 0;
        for (std::size_t at = text.find("Total Chapitre :"); at != std::string::npos; at = text.find("Total Chapitre :", at + 1))
            ++count;
        EXPECT_EQ(count, figures.chapters.size());
        EXPECT_TRUE(std::regex_search(text, std::regex("Montant Total LOT : +" + figures.total + "\n"))) << figures.total;

        const std::string info = read("pdfinfo " + pdf);
        std::smatch pages;
        // The page count from pdfinfo checks the "Page 1 / N" footer against the document's real
        // length.
        ASSERT_TRUE(std::regex_search(info, pages, std::regex(R"(Pages: +(\d+))")));
        EXPECT_NE(text.find("Page 1 / " + std::string(pages[1])), std::string::npos);
        EXPECT_NE(info.find("(A4)"), std::string::npos) << info;

        const std::string fonts = read("pdffonts " + pdf);
        // Each pdffonts row holds a name, then the emb, sub and uni yes/no columns, then the
        // object and generation numbers; group 2 is the emb column. The header row has no yes/no
        // and never matches.
        const std::regex font(R"(\n(\S+) +.*? (yes|no) +(yes|no) +(yes|no) +\d+ +\d+)");
        int listed = 0;
        for (auto it = std::sregex_iterator(fonts.begin(), fonts.end(), font); it != std::sregex_iterator(); ++it, ++listed)
            EXPECT_EQ((*it)[2], "yes") << (*it)[1] << " is not embedded";
        // Requires at least one matched font row, since an empty match list would pass the loop
        // without checking anything.
        EXPECT_GT(listed, 0) << fonts;
    }
}

TEST_F(ReportCommand, TheOtherTemplatesAndRtf)
{
    if (!haveTool("pdftotext"))
        GTEST_SKIP() << "poppler-utils is not installed";
    const std::string blank = (dir_ / "vierge.pdf").string();
    ASSERT_EQ(run("report \"" + kExample + "\" --template DPGF_VIERGE.FR3 --pdf " + blank).exitCode, 0);
    const std::string blankText = read("pdftotext -layout " + blank + " -");
    EXPECT_NE(blankText.find("Total Chapitre :\n"), std::string::npos);
    // The blank template leaves chapter totals empty, so an amount from the priced example must
    // not appear.
    EXPECT_EQ(blankText.find("3 500.00"), std::string::npos);

    const std::string descriptive = (dir_ / "descriptif.pdf").string();
    ASSERT_EQ(run("report \"" + kExample + "\" --template DESCRIPTIF.FR3 --pdf " + descriptive).exitCode, 0);
    const std::string descriptiveText = read("pdftotext -layout " + descriptive + " -");
    EXPECT_NE(descriptiveText.find("Installation générale de chantier"), std::string::npos);
    EXPECT_NE(descriptiveText.find("Prestation comprenant le matériel"), std::string::npos);

    const std::string rtf = (dir_ / "dpgf.rtf").string();
    ASSERT_EQ(run("report \"" + kExample + "\" --rtf " + rtf).exitCode, 0);
    // An RTF document starts with "{\rtf1".
    EXPECT_EQ(slurp(rtf).rfind("{\\rtf1", 0), 0u);
}

TEST_F(ReportCommand, MistakesAreRefusedWithoutWritingAnything)
{
    struct Case {
        std::string args;
        int exitCode;
        // An empty errPart matches any error text, so that case checks only the exit code.
        const char* errPart;
    } cases[] = {
        {"report \"" + kExample + "\"", 2, "Usage"},
        {"report \"" + kExample + "\" --pdf a.pdf --rtf a.rtf", 2, "Usage"},
        {"report \"" + kExample + "\" --lot 13 --pdf OUT", 2, "--lot : un numéro de lot de 1 à 12"},
        {"report \"" + kExample + "\" --template AUTRE.FR3 --pdf OUT", 2, "--template"},
        {"report absent.am --pdf OUT", 1, "absent.am"},
        {"--appdir " + (std::string(KELVO_SOURCE_DIR) + "/tests/cli") + " report \"" + kExample + "\" --pdf OUT", 1, ""},
        {"report \"" + kExample + "\" --pdf " + "/nonexistent/folder/out.pdf", 1, "out.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Every "OUT" becomes out.pdf in the test folder, and the file must not exist after any
        // refusal.
        const Outcome o = run(std::regex_replace(c.args, std::regex("OUT"), (dir_ / "out.pdf").string()));
        EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
        EXPECT_NE(o.err.find(c.errPart), std::string::npos) << o.err;
        EXPECT_FALSE(fs::exists(dir_ / "out.pdf"));
    }
}

} // namespace

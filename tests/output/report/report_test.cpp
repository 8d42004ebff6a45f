// The report engine on small templates written here: reading and writing templates, refusals
// that name the file, placeholders and formats, scripts and run-wide variables, pages.

#include "reportfixture.h"

#include "output/report/reportdata.h"
#include "output/report/reportengine.h"
#include "output/report/reportfonts.h"
#include "output/report/reporttemplate.h"

#include "base/error.h"

#include <QTemporaryDir>

#include <sstream>

using namespace kelvo;
using namespace kelvo::report;
using namespace kelvo::test;

namespace {

// The environment is registered during static initialisation, so it is set up before any test in
// this binary runs; gtest takes ownership of the pointer.
const auto* const gui = ::testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment);

std::string wrapReport(const std::string& inner, const std::string& variables = "")
{
    // The page is 210 x 297 mm with 10 mm margins, so a page holds 277 mm between the margins;
    // passes="2" is what gives FinalPass and [TotalPages#] their values in the tests below.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report name=\"T\" passes=\"2\">\n"
           "<page width=\"210\" height=\"297\" margin-left=\"10\" margin-top=\"10\" margin-right=\"10\" "
           "margin-bottom=\"10\"/>\n<variables>" +
           variables + "</variables>\n" + inner + "</report>\n";
}

// A chapter "01" of `rows` articles.
ReportLines oneChapter(int rows)
{
    ReportLines lines;
    std::vector<ReportLine> articles;
    for (int i = 1; i <= rows; ++i) {
        char id[16];
        // The ids are zero-padded, 01001 to 01060, so their text order matches their numeric
        // order, which the is_sorted check relies on.
        std::snprintf(id, sizeof id, "01%03d", i);
        articles.push_back(article(id, i, 2));
    }
    // The chapter total 123.45 is what the group footer prints as "Total 123.45" with format
    // ",0.00".
    addChapter(lines, "01", "Terrassements", articles, 123.45);
    lines.lotTotal = 123.45;
    // These are the values that [Vars.titre] and [Vars.phase] print as "Projet" and "Phase".
    lines.Vars = {"Projet", "Phase", "Lot"};
    return lines;
}

PreparedReport run(const std::string& xml, const ReportLines& lines)
{
    // Every runtime error must name the template as « TEST.FR3 », so the name given here matters.
    const ReportTemplate t = parseTemplate(xml, "TEST.FR3");
    return prepareReport(t, makeReportData(lines));
}

// The header is grouped on lot1.RACINE and reprinted on each page. Its script copies lot1_TITRE
// into the run-wide variable Titre only on heading rows, so a reprinted header still shows the
// remembered title. The data band hides heading rows, and each data row is 10 mm high.
const char* const kGroupedList = R"(
<band kind="groupHeader" height="1" condition="lot1.RACINE" reprint="true" keep-together="true" outline="[lot1.RACINE] [lot1.TITRE]">
  <child height="6">
    <text name="Titre" left="0" top="0" width="100" height="6">
      <script>if lot1_H1 then Titre := lot1_TITRE; Text := Titre;</script>
    </text>
  </child>
</band>
<band kind="masterData" height="10" dataset="lot1">
  <script>Visible := not lot1_H1;</script>
  <text left="0" top="0" width="40" height="10"><content>[lot1.ID]</content></text>
</band>
<band kind="groupFooter" height="8">
  <text left="0" top="0" width="100" height="8" format=",0.00"><content>Total [lot1.TOTALCHAPITRE]</content></text>
</band>
<band kind="pageFooter" height="10">
  <text left="0" top="0" width="190" height="10"><content>Page [Page#] / [TotalPages#]</content></text>
</band>
)";

} // namespace

TEST(ReportTemplate, RefusalsNameTheFileAndTheFault)
{
    struct Case {
        const char* what;
        std::string xml;
        const char* expected;
    } cases[] = {
        {"not XML", "<report><band", "illisible"},
        {"another root", "<?xml version=\"1.0\"?><dpgf/>", "illisible"},
        {"unknown band kind", wrapReport("<band kind=\"titre\" height=\"3\"/>"), "« titre » de kind est inconnue"},
        {"band without kind", wrapReport("<band height=\"3\"/>"), "sans attribut kind"},
        {"bad number", wrapReport("<band kind=\"dataHeader\" height=\"3mm\"/>"), "« 3mm » de height"},
        {"bad colour", wrapReport("<band kind=\"dataHeader\" height=\"3\"><text color=\"grey\"/></band>"), "couleur « grey »"},
        {"unknown object", wrapReport("<band kind=\"dataHeader\" height=\"3\"><memo/></band>"), "<memo>"},
        {"master without dataset", wrapReport("<band kind=\"masterData\" height=\"3\"/>"), "sans dataset"},
        {"two master bands",
         wrapReport("<band kind=\"masterData\" dataset=\"lot1\" height=\"3\"/><band kind=\"masterData\" "
                    "dataset=\"lot1\" height=\"3\"/>"),
         "au plus une bande de données"},
        {"page too small", "<report><page width=\"5\"/></report>", "dimensions de la page"},
    };
    // Each case must throw Error, and the message must name both the file and the fault.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            parseTemplate(c.xml, "/data/DPGF.FR3");
            // ADD_FAILURE records the failure without leaving the loop, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("/data/DPGF.FR3"), std::string::npos) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
    }
}

TEST(ReportTemplate, AMissingFileIsNamed)
{
    try {
        readTemplate("/nonexistent/DPGF.FR3");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Le modèle d'impression « /nonexistent/DPGF.FR3 » est introuvable.");
    }
}

TEST(ReportTemplate, FaultsFoundWhenRunningNameTheTemplateAndThePlace)
{
    struct Case {
        const char* what;
        const char* band;
        const char* expected;
    } cases[] = {
        {"unknown field", R"(<band kind="dataHeader" height="5"><text name="A"><content>[lot1.PRIX]</content></text></band>)",
         "(bande en-tête de données, objet A) : le champ [lot1.PRIX] n'existe pas"},
        {"unknown dataset", R"(<band kind="masterData" dataset="lots" height="5"/>)", "le jeu de données « lots »"},
        {"unknown variable", R"(<band kind="dataHeader" height="5"><text><content>[Cumul]</content></text></band>)",
         "la variable [Cumul] n'existe pas"},
        {"script syntax", R"(<band kind="dataHeader" height="5"><script>if then</script></band>)", "Ligne 1"},
        {"script run failure",
         R"(<band kind="dataHeader" height="5"><text name="B"><script>Text := 1 div 0;</script></text></band>)",
         "objet B) : Ligne 1"},
        {"unknown identifier",
         R"(<band kind="dataHeader" height="5"><text><script>Text := lot1_PRIX;</script></text></band>)",
         "lot1_PRIX"},
    };
    // These templates parse without error and fail only in prepareReport, where the message must
    // also name the band and object.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            run(wrapReport(c.band), oneChapter(1));
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("« TEST.FR3 »"), std::string::npos) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
    }
}

TEST(ReportTemplate, WrittenBackUnchanged)
{
    // This is a round trip: the XML written from a parsed template parses back to an equal
    // template, and writing it again gives identical text.
    const ReportTemplate t = parseTemplate(wrapReport(kGroupedList, "<variable name=\"Titre\" value=\"\"/>"), "T.FR3");
    const std::string xml = templateToXml(t);
    const ReportTemplate again = parseTemplate(xml, "T.FR3");
    EXPECT_EQ(again, t);
    EXPECT_EQ(templateToXml(again), xml);

    // QTemporaryDir deletes its directory when it goes out of scope.
    QTemporaryDir dir;
    const std::string path = dir.filePath("copie.FR3").toStdString();
    writeTemplate(t, path);
    EXPECT_EQ(readTemplate(path), t);
}

// ",0.00" groups thousands with a space and rounds to two decimals, while an empty format prints
// 1234567.891 as it is. Field names match whatever their case. Brackets that are not placeholders
// stay as text, and &lt;Page#&gt; in the XML becomes [<Page#>].
TEST(ReportEngine, PlaceholdersFormatNumbersAndKeepOtherBrackets)
{
    ReportLines lines = oneChapter(1);
    lines.lotTotal = 1234567.891;
    struct Case {
        const char* content;
        const char* format;
        const char* expected;
    } cases[] = {
        {"[Vars.totallot]", ",0.00", "1 234 567.89"},
        {"[Vars.totallot]", "0.00", "1234567.89"},
        {"[Vars.totallot]", "", "1234567.891"},
        {"Total : [Vars.TOTALLOT] €", ",0.00", "Total : 1 234 567.89 €"},
        {"[Vars.titre] - [Vars.phase]", ",0.00", "Projet - Phase"},
        {"[a b] [x", "", "[a b] [x"},
        {"Page [&lt;Page#&gt;] / [&lt;TotalPages#&gt;]", "", "Page 1 / 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const std::string band = std::string(R"(<band kind="dataHeader" height="10"><text left="0" top="0" width="190" height="10" format=")") +
                                 c.format + "\"><content>" + c.content + "</content></text></band>";
        const PreparedReport report = run(wrapReport(band), lines);
        ASSERT_EQ(report.pages.size(), 1u);
        EXPECT_EQ(pageTexts(report.pages[0]), std::vector<std::string>{c.expected});
    }
}

TEST(ReportEngine, ThePageCountIsKnownOnTheFirstPage)
{
    // Sixty 10 mm rows cannot fit in the 277 mm of a page, so the report has more than two pages,
    // and the first page must already know the last page number.
    const PreparedReport report = run(wrapReport(kGroupedList, "<variable name=\"Titre\" value=\"\"/>"), oneChapter(60));
    const std::size_t n = report.pages.size();
    ASSERT_GT(n, 2u);
    for (std::size_t p = 0; p < n; ++p)
        EXPECT_TRUE(pageHas(report.pages[p], "Page " + std::to_string(p + 1) + " / " + std::to_string(n))) << p;
}

TEST(ReportEngine, AChapterCrossingAPageReprintsItsHeaderWithTheRememberedTitle)
{
    const PreparedReport report = run(wrapReport(kGroupedList, "<variable name=\"Titre\" value=\"\"/>"), oneChapter(60));
    ASSERT_GT(report.pages.size(), 1u);
    for (const PreparedPage& page : report.pages) {
        // The first region of every page is the chapter header, with the chapter's name.
        ASSERT_GE(page.regions.size(), 2u);
        EXPECT_EQ(page.regions[0].kind, BandKind::GroupHeader);
        // Region 0 is the group header, and region 1 is its child band, whose text is the chapter
        // title.
        EXPECT_EQ(regionTexts(page, 1), (RegionTexts{{10, "Terrassements"}}));
    }
    // Rows never split and none is lost or repeated.
    std::vector<std::string> ids;
    for (const PreparedPage& page : report.pages) {
        for (int r = 0; r < static_cast<int>(page.regions.size()); ++r)
            if (page.regions[static_cast<std::size_t>(r)].kind == BandKind::MasterData) {
                // Each row must end above 277 mm, that is 297 minus the 10 mm bottom margin minus
                // the 10 mm page footer.
                EXPECT_LE(page.regions[static_cast<std::size_t>(r)].top + 10, 297 - 10 - 10 + 1e-6);
                ids.push_back(regionTexts(page, r).at(10));
            }
    }
    // Sixty ids running from 01001 to 01060 in sorted order mean no row was dropped or printed
    // twice.
    ASSERT_EQ(ids.size(), 60u);
    EXPECT_EQ(ids.front(), "01001");
    EXPECT_EQ(ids.back(), "01060");
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    // One outline entry per chapter, on its first page.
    ASSERT_EQ(report.outline.size(), 1u);
    EXPECT_EQ(report.outline[0].text, QStringLiteral("01 Terrassements"));
    EXPECT_EQ(report.outline[0].page, 0);
    EXPECT_TRUE(pageHas(report.pages.back(), "Total 123.45"));
}

TEST(ReportEngine, VariablesLiveForTheWholeRunAndFinalPassTellsThePasses)
{
    // Counts the rows in the first pass only; the summary of the final pass shows the count.
    const std::string xml = wrapReport(R"(
<band kind="masterData" height="5" dataset="lot1">
  <script>if not FinalPass then Compte := Compte + 1;</script>
</band>
<band kind="reportSummary" height="5">
  <text left="0" top="0" width="100" height="5"><content>[Compte] lignes, [Passes] passes</content></text>
  <script>Passes := Passes + 1;</script>
</band>)",
                                       R"(<variable name="Compte" value="0"/><variable name="Passes" value="0"/>)");
    // Compte and Passes are not reset between passes. Compte therefore keeps its first-pass count,
    // and Passes reaches 2 because the summary script runs once in each pass.
    const PreparedReport report = run(xml, oneChapter(7));
    EXPECT_TRUE(reportContains(report, "8 lignes, 2 passes")); // 7 articles and the heading row
}

TEST(ReportEngine, AStretchedBandAllowedToSplitContinuesOnTheNextPage)
{
    ReportLines lines = oneChapter(2);
    std::string description;
    // The text has 900 numbered words with a line break after every 40, and it is long enough to
    // need more than one page.
    for (int i = 1; i <= 900; ++i)
        description += "mot" + std::to_string(i) + (i % 40 == 0 ? "\n" : " ");
    lines.lot1[1].DESCRIPTION = description;
    const std::string xml = wrapReport(R"(
<band kind="pageHeader" height="7">
  <text left="0" top="0" width="100" height="7"><content>En-tête</content></text>
</band>
<band kind="masterData" height="5" dataset="lot1">
  <script>Visible := not lot1_H1;</script>
  <text left="0" top="0" width="40" height="5"><content>[lot1.ID]</content></text>
  <child height="1" allow-split="true">
    <text left="0" top="0" width="190" height="1" stretch="true"><content>[lot1.DESCRIPTION]</content></text>
  </child>
</band>)");
    const PreparedReport report = run(xml, lines);
    ASSERT_GE(report.pages.size(), 2u);
    // Every word printed once, in order, across the pages.
    std::vector<std::string> words;
    for (const PreparedPage& page : report.pages)
        for (const std::string& t : pageTexts(page)) {
            std::istringstream in(t);
            // Only words starting with "mot" are collected, so the page header and the ids do not
            // count.
            for (std::string word; in >> word;)
                if (word.rfind("mot", 0) == 0)
                    words.push_back(word);
        }
    ASSERT_EQ(words.size(), 900u);
    for (int i = 1; i <= 900; ++i)
        EXPECT_EQ(words[static_cast<std::size_t>(i - 1)], "mot" + std::to_string(i));
    // The second article still prints after the split text, on the last page.
    EXPECT_TRUE(pageHas(report.pages.back(), "01002"));
    // Nothing drawn below the page's bottom margin, and no line of the continued text above the
    // place its part took on the next page.
    for (const PreparedPage& page : report.pages)
        for (const PreparedItem& item : page.items)
            if (const auto* t = std::get_if<PreparedText>(&item)) {
                // The top of each line is its baseline minus the font ascent, and it must not
                // start above the top of the line's region; 287 is the page's bottom margin.
                const FontMeasure m(t->font);
                const PreparedRegion& region = page.regions[static_cast<std::size_t>(t->region)];
                for (const TextLine& line : t->lines) {
                    EXPECT_LE(line.baseline, 287.0);
                    EXPECT_GE(line.baseline - m.ascent(), region.top - 1e-6) << line.text.toStdString();
                }
            }
}

TEST(ReportEngine, FindTextGoesFromPageToPage)
{
    const PreparedReport report = run(wrapReport(kGroupedList, "<variable name=\"Titre\" value=\"\"/>"), oneChapter(60));
    int item = -1;
    // The search starts at page 0, item 0, and writes the index of the matching item to item.
    FoundText found = findText(report, QStringLiteral("01060"), 0, 0, &item);
    EXPECT_EQ(found.page, static_cast<int>(report.pages.size()) - 1);
    // "page 1 /" matches "Page 1 / n", so the search ignores case; only the first page has that
    // text.
    found = findText(report, QStringLiteral("page 1 /"), 0, 0, &item);
    EXPECT_EQ(found.page, 0);
    // Resuming just after the found item finds no other match, and page -1 reports that nothing
    // was found.
    found = findText(report, QStringLiteral("page 1 /"), 0, item + 1, &item);
    EXPECT_EQ(found.page, -1);
}

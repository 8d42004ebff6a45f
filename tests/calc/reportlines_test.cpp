// The report lines of the current lot: which chapters and lines print, parents of sub-lines,
// the order, and the amounts, which must be the engine's own.

#include "calc/reportlines.h"
#include "calc/totals.h"
#include "pricebasefixture.h"

#include <gtest/gtest.h>

#include <map>

using namespace kelvo;
using test::makePriceBase;

namespace {

using Ids = std::vector<std::string>;

// A price base where article i gets R = results[id] (formula "V1" with coefficient 1 in lot 1)
// and the listed lines of lot 1 are inactive; then the totals step.
struct Case {
    const char* name;
    std::initializer_list<test::ArticleSpec> articles;
    std::map<std::string, double> results;
    // These IDs have their lot 1 line set to ACTIF 0 before the totals step.
    std::vector<std::string> inactive;
    Ids printed;                          // lot1 IDs, headings included
    // The expected PARENT for each printed ID. IDs that are not listed are not checked, and an
    // empty string means the row has no parent.
    std::map<std::string, std::string> parents;
};

// R is written directly with no formula evaluation, so totalsStep is the only engine step. It runs
// after R and ACTIF are set because the report takes its amounts from it.
std::unique_ptr<PriceBase> build(const Case& c)
{
    auto base = makePriceBase(c.articles);
    for (int i = 1; i <= base->articleCount(); ++i) {
        const TArticle& article = base->articles[i];
        if (auto found = c.results.find(article.ID); found != c.results.end())
            base->articles[i].R = found->second;
        for (const std::string& id : c.inactive)
            if (id == article.ID)
                base->lots.lots[1].lines[i].ACTIF = 0;
    }
    totalsStep(*base);
    return base;
}

// Lot 1's IDs in print order, chapter headings included.
Ids ids(const ReportLines& lines)
{
    Ids out;
    for (const ReportLine& row : lines.lot1)
        out.push_back(row.ID);
    return out;
}

} // namespace

TEST(ReportLines, ChoosesChaptersAndLinesAsPrinted)
{
    // In the second case, 0101A gives 2 x 10 = 20, which pulls in its parent 0101 of amount 0.
    // 0101B has no result and stays out. In the fourth case, chapter 02 has PU 0, so it totals 0
    // even with R values of 5 and 3.
    const Case cases[] = {
        {"an all-zero lot prints nothing",
         {{"0101", "V1", {{1, 10, 1}}}, {"0201", "V1", {{1, 10, 1}}}},
         {},
         {},
         {},
         {}},
        {"a shown sub-line shows its parent of quantity 0",
         {{"0101", "V1", {{1, 0, 1}}}, {"0101A", "V1", {{1, 10, 1}}}, {"0101B", "V1", {{1, 10, 1}}}},
         {{"0101A", 2}},
         {},
         {"01", "0101", "0101A"},
         {{"0101", ""}, {"0101A", "0101"}}},
        {"lower-case and digit endings are not sub-lines",
         {{"0101", "V1", {{1, 10, 1}}}, {"0101a", "V1", {{1, 10, 1}}}, {"01012", "V1", {{1, 10, 1}}}},
         {{"0101a", 1}, {"01012", 1}},
         {},
         {"01", "01012", "0101a"},
         {{"0101a", ""}, {"01012", ""}}},
        {"a chapter of zero total never prints, whatever its quantities",
         {{"0101", "V1", {{1, 10, 1}}}, {"0201", "V1", {{1, 0, 1}}}, {"0202", "V1", {{1, 0, 1}}}},
         {{"0101", 1}, {"0201", 5}, {"0202", 3}},
         {},
         {"01", "0101"},
         {}},
        {"an inactive line is left out, and alone it leaves its chapter out",
         {{"0101", "V1", {{1, 10, 1}}}, {"0102", "V1", {{1, 10, 1}}}, {"0201", "V1", {{1, 10, 1}}}},
         {{"0101", 1}, {"0102", 4}, {"0201", 7}},
         {"0102", "0201"},
         {"01", "0101"},
         {}},
        {"an inactive sub-line does not pull in its parent",
         {{"0101", "V1", {{1, 10, 1}}}, {"0101A", "V1", {{1, 10, 1}}}, {"0102", "V1", {{1, 10, 1}}}},
         {{"0101A", 1}, {"0102", 1}},
         {"0101A"},
         {"01", "0102"},
         {}},
        {"headings come right before their chapter's lines, in ID order",
         {{"0101", "V1", {{1, 1, 1}}}, {"0101A", "V1", {{1, 1, 1}}}, {"0102", "V1", {{1, 1, 1}}},
          {"1301", "V1", {{1, 1, 1}}}, {"1501", "V1", {{1, 1, 1}}}},
         {{"0101", 1}, {"0101A", 1}, {"0102", 1}, {"1301", 1}, {"1501", 1}},
         {},
         {"01", "0101", "0101A", "0102", "13", "1301", "15", "1501"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto base = build(c);
        const ReportLines lines = LoadReportLines(*base, "T", "P");
        EXPECT_EQ(ids(lines), c.printed);
        for (const ReportLine& row : lines.lot1) {
            // A row is a heading exactly when its ID has two characters, and only article rows
            // carry SHOWFLAG.
            EXPECT_EQ(row.H1, row.ID.size() == 2) << row.ID;
            EXPECT_EQ(row.SHOWFLAG, !row.H1) << row.ID;
            if (auto found = c.parents.find(row.ID); found != c.parents.end()) {
                EXPECT_EQ(row.PARENT, found->second) << row.ID;
            }
        }
        // When nothing prints, the lot total must be 0 as well.
        if (c.printed.empty()) {
            EXPECT_EQ(lines.lotTotal, 0.0);
        }
    }
}

TEST(ReportLines, HeadingRowsCarryTheChapterNameAndArticleRowsTheirLine)
{
    // The article title goes to the article row, while the heading row takes the chapter name
    // "Chapitre 1".
    auto base = makePriceBase({{"0101", "V1", {{1, 12.5, 1}}, false, "Terrassement"}});
    base->articles[1].R = 4;
    base->articles[1].DESCRIPTION = "Fouille en pleine masse";
    totalsStep(*base);

    const ReportLines lines = LoadReportLines(*base, "T", "P");
    ASSERT_EQ(lines.lot1.size(), 2u);
    const ReportLine& heading = lines.lot1[0];
    EXPECT_TRUE(heading.H1);
    EXPECT_EQ(heading.RACINE, "01");
    EXPECT_EQ(heading.TITRE, "Chapitre 1");
    EXPECT_FALSE(heading.hasAmounts());
    const ReportLine& row = lines.lot1[1];
    EXPECT_EQ(row.TITRE, "Terrassement");
    EXPECT_EQ(row.UNITE, "u");
    EXPECT_EQ(row.QTE, 4);
    EXPECT_EQ(row.PU, 12.5);
    // 4 x 12.5 = 50.
    EXPECT_EQ(row.TOTAL, 50.0);
    EXPECT_EQ(row.ACTIF, 1);
    EXPECT_EQ(row.DESCRIPTION, "Fouille en pleine masse");
    EXPECT_EQ(row.FORMULE, "V1");
    EXPECT_EQ(row.article, 1);
    EXPECT_TRUE(row.hasAmounts());
}

// Printed amounts are the totals step's: rounded line amounts whose sums are the chapter and
// lot totals shown on screen, never unrounded products.
TEST(ReportLines, AmountsAreTheEnginesRoundedAmounts)
{
    auto base = makePriceBase({
        {"0101", "V1", {{1, 0.125, 1}}},   // 3 x 0.125 = 0.375 -> 0.38
        {"0102", "V1", {{1, 0.105, 1}}},   // 1 x 0.105 -> 0.10 or 0.11, as the engine rounds it
        {"0103", "V1", {{1, 1000, 1}}},    // inactive
        {"0201", "V1", {{1, 2.335, 1}}},
    });
    base->articles[1].R = 3;
    base->articles[2].R = 1;
    base->articles[3].R = 9;
    base->articles[4].R = 7;
    // With article 3 inactive, its 9 x 1000 must be absent from every total below.
    base->lots.lots[1].lines[3].ACTIF = 0;
    totalsStep(*base);

    const ReportLines lines = LoadReportLines(*base, "T", "P");
    double sum = 0.0;
    std::map<int, double> perChapter;
    for (const ReportLine& row : lines.lot1) {
        if (row.H1)
            continue;
        EXPECT_EQ(row.TOTAL, lineAmount(*base, 1, row.article)) << row.ID;
        sum += row.TOTAL;
        perChapter[row.CHAPITRE] += row.TOTAL;
    }
    // Row 0 is the heading 01, so row 1 is 0101, whose 0.375 is printed rounded to 0.38.
    EXPECT_EQ(lines.lot1[1].TOTAL, 0.38);
    EXPECT_EQ(lines.lotTotal, base->lots.lots[1].total);
    EXPECT_DOUBLE_EQ(sum, lines.lotTotal);
    for (int c : {1, 2}) {
        EXPECT_EQ(lines.chapterTotal(c), base->lots.lots[1].chapterTotals[c]);
        EXPECT_DOUBLE_EQ(perChapter[c], lines.chapterTotal(c));
    }
    // Chapter numbers 0 and 16 have no total and give 0.
    EXPECT_EQ(lines.chapterTotal(0), 0.0);
    EXPECT_EQ(lines.chapterTotal(16), 0.0);
}

TEST(ReportLines, FollowTheCurrentLotAndFillVars)
{
    auto base = makePriceBase({{"0101", "V1", {{1, 10, 1}}}, {"0201", "V1", {{2, 3, 1}}}});
    base->articles[1].R = 2;
    base->articles[2].R = 5;
    totalsStep(*base);
    // The current lot is changed after the totals step, and the report follows it.
    base->lots.currentLot = 2;

    const ReportLines lines = LoadReportLines(*base, "Lotissement Les Chênes", "Phase PRO");
    EXPECT_EQ(ids(lines), (Ids{"02", "0201"}));
    EXPECT_EQ(lines.lotNumber, 2);
    // 5 x 3 = 15.
    EXPECT_EQ(lines.lotTotal, 15.0);
    EXPECT_EQ(lines.Vars.titre, "Lotissement Les Chênes");
    EXPECT_EQ(lines.Vars.phase, "Phase PRO");
    EXPECT_EQ(lines.Vars.lot, "Lot 2");
}

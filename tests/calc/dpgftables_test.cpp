// The DPGF tables of the current lot: visibility under the filters, header rows, parents,
// the current row, dxchapitre and the lots rows.

#include "calc/dpgftables.h"
#include "calc/totals.h"
#include "pricebasefixture.h"

#include "base/tglobal.h"
#include "base/userport.h"

#include <gtest/gtest.h>

using namespace kelvo;
using test::makePriceBase;

namespace {

// The base is built for each test. Quantities are then forced on two articles, and totals are
// taken before any refresh.
struct DpgfRefresh : ::testing::Test {
    // 0101 (no quantity), 0101A (variant with a quantity), 0102 complementary with a quantity,
    // 0103 complementary without, chapter 02 without any quantity, 1301 with a quantity.
    std::unique_ptr<PriceBase> base = makePriceBase({
        {"0101", "V1", {{1, 10, 1}}},
        {"0101A", "V1", {{1, 10, 1}}},
        {"0102", "", {{1, 5, 0, 2}}, true},
        {"0103", "", {{1, 5, 0, 0}}, true},
        {"0201", "V1", {{1, 10, 1}}},
        {"1301", "V1", {{1, 3, 1}}},
    });
    TGlobal global;
    ScriptedUserPort port;
    DpgfTables tables;

    DpgfRefresh()
    {
        // Articles are 1-based: article 2 is 0101A, given quantity 4, and article 6 is 1301, given
        // quantity 7.
        base->articles[2].R = 4;
        base->articles[6].R = 7;
        totalsStep(*base);
    }

    // Runs the refresh steps in order: visibility first, since filling mdlot reads it, then lots
    // and chapters. Returns the row IDs in row order.
    std::vector<std::string> refresh(DpgfFilters filters)
    {
        visibilityPass(*base, filters);
        fillMdlot(tables, *base, filters, global, port);
        refreshLotsAndChapters(tables, *base, global, 0, " ", port);
        std::vector<std::string> ids;
        for (const MdlotRow& row : tables.mdlot)
            ids.push_back(row.ID);
        return ids;
    }
};

using Ids = std::vector<std::string>;

} // namespace

TEST_F(DpgfRefresh, FiltersChooseTheArticleRowsAndEveryChapterWithArticlesHasItsHeader)
{
    struct Case {
        bool all, complementary;
        Ids ids;
    };
    // Headers 01, 02 and 13 appear in every case, even when no article row of that chapter is
    // shown, as for 02 without the all flag. The all flag adds rows without a quantity, such as
    // 0103 and 0201. The complementary flag keeps only complementary articles.
    const Case cases[] = {
        {false, false, {"01", "0101", "0101A", "0102", "02", "13", "1301"}},
        {false, true, {"01", "0102", "02", "13"}},
        {true, false, {"01", "0101", "0101A", "0102", "0103", "02", "0201", "13", "1301"}},
        {true, true, {"01", "0102", "0103", "02", "13"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refresh({c.all, c.complementary}), c.ids) << c.all << c.complementary;
}

TEST_F(DpgfRefresh, RowsCarryTheArticleTheLineAndTheirParent)
{
    refresh({});
    const std::vector<MdlotRow>& rows = tables.mdlot;
    const MdlotRow& header = rows[0];
    EXPECT_TRUE(header.H1);
    EXPECT_EQ(header.RACINE, "01");
    EXPECT_EQ(header.TITRE, "Chapitre 1");
    EXPECT_EQ(header.PARENT, "");
    // A header carries no amount.
    EXPECT_EQ(header.TOTAL(), 0);

    const MdlotRow& generic = rows[1];
    const MdlotRow& variant = rows[2];
    EXPECT_EQ(generic.ID, "0101");
    EXPECT_TRUE(generic.hasChildren);
    EXPECT_EQ(generic.parentRow, -1);
    EXPECT_TRUE(generic.SHOWFLAG); // shown because its variant is, without a quantity of its own
    EXPECT_EQ(generic.QTE, 0);
    EXPECT_EQ(variant.PARENT, "0101");
    // parentRow is the index of the parent's row in mdlot, and -1 when there is no parent.
    EXPECT_EQ(variant.parentRow, 1);
    EXPECT_EQ(variant.QTE, 4);
    EXPECT_EQ(variant.PU, 10);
    // 4 × 10 = 40.
    EXPECT_EQ(variant.TOTAL(), 40);
    EXPECT_TRUE(variant.SHOWFLAG);
    EXPECT_EQ(variant.ACTIF, 1);
    EXPECT_EQ(variant.FORMULE, "V1");
    EXPECT_EQ(variant.article, 2);
    EXPECT_EQ(variant.SIGMA_COEF_LOTS, 1);
    EXPECT_FALSE(variant.REDQTE);

    const MdlotRow& complementary = rows[3];
    EXPECT_TRUE(complementary.PC);
    EXPECT_EQ(complementary.TOTAL(), 10);
    // RecId numbers the rows from 1, in their order.
    for (std::size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(rows[r].RecId, static_cast<int>(r) + 1);
}

TEST_F(DpgfRefresh, ChaptersLotsAndTotalOfTheCurrentLot)
{
    refresh({});
    // There is one row per chapter, and index 12 is chapter 13.
    ASSERT_EQ(tables.dxchapitre.size(), 15u);
    EXPECT_EQ(tables.dxchapitre[0].NUMERO, "01");
    EXPECT_EQ(tables.dxchapitre[0].CHAPITRE, "Chapitre 1");
    // Chapter 01 totals 50: the variant's 40 plus the complementary article's 10. Chapter 13 is
    // 1301's 7 × 3 = 21, and lot 1 totals 50 + 21 = 71.
    EXPECT_EQ(tables.dxchapitre[0].TOTAL, 50);
    EXPECT_EQ(tables.dxchapitre[12].TOTAL, 21);
    EXPECT_EQ(tables.lots[0].number, 1);
    EXPECT_EQ(tables.lots[0].name, "Lot 1");
    EXPECT_EQ(tables.lots[0].total, 71);
    EXPECT_EQ(tables.lots[11].number, 12);
    EXPECT_EQ(tables.totalText, "71.00");
    EXPECT_EQ(lotCaption(12), "LOT N°12");

    // Lot 2 holds none of these lines, so its chapters total 0.
    base->lots.currentLot = 2;
    refresh({});
    EXPECT_EQ(tables.dxchapitre[0].TOTAL, 0);
    EXPECT_EQ(tables.totalText, "71.00"); // the project's total, whatever the lot
}

TEST_F(DpgfRefresh, TheCurrentRowStaysOnItsIdUnlessToldOtherwise)
{
    refresh({});
    tables.currentRow = tables.findRow("0102");
    // The focus is found again by its ID after the rows are rebuilt.
    refresh({true, false}); // rows move, the focus follows the ID
    EXPECT_EQ(tables.mdlot[static_cast<std::size_t>(tables.currentRow)].ID, "0102");

    global.Reselection = true; // after a deletion: one line back first
    refresh({true, false});
    // In the all view, 0101A is the row just before 0102.
    EXPECT_EQ(tables.mdlot[static_cast<std::size_t>(tables.currentRow)].ID, "0101A");
    EXPECT_FALSE(global.Reselection);

    global.SansRepositionnement = true;
    refresh({});
    // This flag sends the focus to the first row instead of following the ID.
    EXPECT_EQ(tables.currentRow, 0);

    global.SansRepositionnement = false;
    tables.currentRow = tables.findRow("0102");
    refresh({false, true});
    EXPECT_EQ(tables.mdlot[static_cast<std::size_t>(tables.currentRow)].ID, "0102");
    // With no quantity, the line leaves the complementary view, so the focus has no row to follow.
    base->lots.lots[1].lines[3].QTE = 0; // the line disappears: first row
    refresh({false, true});
    EXPECT_EQ(tables.currentRow, 0);
}

TEST_F(DpgfRefresh, TheQuantityCheckOfListedArticlesShowsSplitsThatDoNotAddUp)
{
    base->lots.lots[1].lines[6].FORMULE_COEF = 0.95;
    totalsStep(*base);  // 6.65 -> 7: adds up, shares 0.95
    refresh({});
    const MdlotRow& row = tables.mdlot[static_cast<std::size_t>(tables.findRow("1301"))];
    // The coefficient 0.95 is kept. Since the rounded quantity 7 matches the article's 7, REDQTE
    // stays off.
    EXPECT_DOUBLE_EQ(row.SIGMA_COEF_LOTS, 0.95);
    EXPECT_FALSE(row.REDQTE);
}

TEST_F(DpgfRefresh, AHeaderThatCannotBeAddedIsReportedAndTheFillGoesOn)
{
    base->articles[5].CHAPITRE = 16; // names no chapter
    refresh({true, false});
    // Exactly one message is shown, starting with error 505 and a CR LF. The article row 0201 is
    // still added, while the header 02 is not.
    ASSERT_EQ(port.texts().size(), 1u);
    EXPECT_EQ(port.texts()[0].rfind("Erreur 505 :\r\n", 0), 0u);
    EXPECT_NE(tables.findRow("0201"), -1);
    EXPECT_EQ(tables.findRow("02"), -1);
}

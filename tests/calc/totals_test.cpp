// Lot quantities, line amounts, totals, the quantity check, line edits, the displayed total.

#include "calc/totals.h"
#include "pricebasefixture.h"

#include "base/tglobal.h"
#include "pricebase/indices.h"

#include <gtest/gtest.h>

using namespace kelvo;
using test::makePriceBase;

// Each lot line's QTE is R times that lot's share, rounded half to even. REDQTE is set when those
// quantities do not add up to R rounded the same way. SIGMA_COEF_LOTS holds the sum of shares,
// which quantityCheck also returns; for example, R = 5 gives 2.5 -> 2 per lot and 4 <> 5.
TEST(TotalsStep, LotSharesRoundHalfToEvenAndTheQuantityCheckFlagsSplitsThatDoNotAddUp)
{
    struct Case {
        double R;
        double coef1, coef2;
        double qte1, qte2;
        bool redqte;
        double sigma;
    };
    const Case cases[] = {
        {5, 0.5, 0.5, 2, 2, true, 1.0},     // 2.5 -> 2 twice: 4 <> 5
        {7, 0.5, 0.5, 4, 4, true, 1.0},     // 3.5 -> 4 twice: 8 <> 7
        {6, 0.5, 0.5, 3, 3, false, 1.0},
        {10, 0.95, 0, 10, 0, false, 0.95},  // 9.5 -> 10: adds up, shares 0.95 (shown red)
        {2.5, 1, 0, 2, 0, false, 1.0},      // R rounds to 2 as well
    };
    for (const Case& c : cases) {
        // A new base for each case, with one article whose two lots share the quantity by coef1
        // and coef2.
        auto base = makePriceBase({{"0101", "V1", {{1, 10, c.coef1}, {2, 10, c.coef2}}}});
        base->articles[1].R = c.R;
        totalsStep(*base);
        EXPECT_EQ(base->lots.lots[1].lines[1].QTE, c.qte1) << c.R;
        EXPECT_EQ(base->lots.lots[2].lines[1].QTE, c.qte2) << c.R;
        EXPECT_EQ(quantityCheck(*base, 1), c.sigma) << c.R;
        EXPECT_EQ(base->articles[1].REDQTE, c.redqte) << c.R;
        EXPECT_EQ(base->articles[1].SIGMA_COEF_LOTS, c.sigma) << c.R;
    }
}

// Once REDQTE is set, totalsStep keeps the lot quantities even though R changes. quantityCheck
// clears the flag when the frozen quantities add up to R. After that, totalsStep computes again:
// 12 x 0.5 = 6.
TEST(TotalsStep, FlaggedQuantitiesStayFrozenUntilTheResultMatchesThem)
{
    auto base = makePriceBase({{"0101", "V1", {{1, 10, 0.5}, {2, 10, 0.5}}}});
    TArticle& article = base->articles[1];
    article.R = 5;
    totalsStep(*base);
    quantityCheck(*base, 1);
    ASSERT_TRUE(article.REDQTE);

    article.R = 9; // 4.5 -> 4 would be computed, but the flag keeps 2 and 2
    totalsStep(*base);
    EXPECT_EQ(base->lots.lots[1].lines[1].QTE, 2);
    EXPECT_EQ(base->lots.lots[2].lines[1].QTE, 2);
    // The lot total of 2 x 10 = 20 shows that the frozen quantity is the one priced.
    EXPECT_EQ(base->lots.lots[1].total, 20);

    article.R = 4; // the frozen quantities add up to it: the flag clears
    quantityCheck(*base, 1);
    EXPECT_FALSE(article.REDQTE);
    article.R = 12;
    totalsStep(*base);
    EXPECT_EQ(base->lots.lots[1].lines[1].QTE, 6);
}

// Lot 1's chapter 1 totals 10 + 3 x 450 + 0.12 + 0.38 = 1360.5. Article 0201's line is hidden, so
// chapter 2 stays 0, and chapter 13 gets 400 x 0.5 x 3 = 600. Lot 2 gets 100 + 600 = 700. Across
// lots this gives 1460.5 without chapter 13 and 1200 for chapter 13.
TEST(TotalsStep, AmountsGoToChaptersLotsAndTheTwoIndexAmounts)
{
    auto base = makePriceBase({
        {"0101", "V1", {{1, 10, 1}}},
        {"0102", "", {{1, 450, 0, 3}, {2, 100, 0, 1}}, true}, // complementary: typed quantities
        {"0103", "V1", {{1, 0.125, 1}}},                       // 0.125 -> 0.12 (half to even)
        {"0104", "V1", {{1, 0.375, 1}}},                       // 0.375 -> 0.38
        {"0201", "V1", {{1, 99, 1}}},                          // hidden line: counts zero
        {"1301", "V1", {{1, 3, 0.5}, {2, 3, 0.5}}},            // chapter 13: TP09
    });
    for (int i = 1; i <= 6; ++i)
        base->articles[i].R = i == 6 ? 400 : 1;
    base->articles[2].R = 1000; // ignored: complementary
    base->lots.lots[1].lines[5].ACTIF = 0;
    totalsStep(*base);

    const TLot& lot1 = base->lots.lots[1];
    const TLot& lot2 = base->lots.lots[2];
    EXPECT_EQ(lot1.lines[2].QTE, 3);
    EXPECT_DOUBLE_EQ(lot1.chapterTotals[1], 1360.5);
    EXPECT_EQ(lot1.chapterTotals[2], 0);
    EXPECT_EQ(lot1.chapterTotals[13], 600);
    EXPECT_DOUBLE_EQ(lot1.total, 1960.5);
    EXPECT_DOUBLE_EQ(lot1.totalWithoutChapter13, 1360.5);
    EXPECT_EQ(lot1.chapter13Total, 600);
    EXPECT_EQ(lot2.total, 700);
    EXPECT_EQ(lot2.chapter13Total, 600);
    EXPECT_DOUBLE_EQ(base->lots.totalWithoutChapter13, 1460.5);
    EXPECT_EQ(base->lots.chapter13Total, 1200);
    // lineAmount takes the lot and the line's position: lot 1, article 3 gives the rounded 0.12.
    EXPECT_EQ(lineAmount(*base, 1, 3), 0.12);

    TGlobal global;
    // With a default TGlobal and no discount, the displayed total here comes out as the plain sum
    // 1460.5 + 1200, grouped with a blank.
    EXPECT_EQ(formatMoney(displayedTotal(*base, global, 0), " "), "2 660.50");
}

// Line amounts take the cent of quantity x price / 0.01; scaling by 100 would give one cent
// more on each of these lines (942.20, 390.92, 139 282.33, 63 224.50).
TEST(TotalsStep, LineAmountsRoundByDividingByTheCent)
{
    // 5 x 188.439 = 942.195 and 7 x 55.845 = 390.915 sit on the half cent, and the dividing method
    // lands on 942.19 and 390.91. The two complementary lines take their typed quantities, 227.50
    // and 125.57, and the four amounts add up to 203839.91.
    auto base = makePriceBase({
        {"0101", "V1", {{1, 188.439, 1}}},
        {"0102", "V1", {{1, 55.845, 1}}},
        {"0103", "", {{1, 612.23, 0, 227.50}}, true},
        {"0104", "", {{1, 503.50, 0, 125.57}}, true},
    });
    base->articles[1].R = 5;
    base->articles[2].R = 7;
    totalsStep(*base);
    const double expected[] = {942.19, 390.91, 139282.32, 63224.49};
    for (int i = 1; i <= 4; ++i)
        EXPECT_DOUBLE_EQ(lineAmount(*base, 1, i), expected[i - 1]) << base->articles[i].ID;
    EXPECT_DOUBLE_EQ(base->lots.lots[1].total, 203839.91);
    EXPECT_DOUBLE_EQ(base->lots.lots[1].chapterTotals[1], 203839.91);
    TGlobal global;
    EXPECT_EQ(formatMoney(displayedTotal(*base, global, 0), " "), "203 839.91");
}

// Only articles before the first one with an empty ID are counted. Clearing article 1's ID leaves
// article 2 uncounted, so lot 1 totals 0 even though article 2 has R = 1.
TEST(TotalsStep, OnlyArticlesBeforeTheFirstEmptySlotCount)
{
    auto base = makePriceBase({{"0101", "V1", {{1, 10, 1}}}, {"0102", "V1", {{1, 10, 1}}}});
    base->articles[1].R = 1;
    base->articles[2].R = 1;
    base->articles[1].ID.clear();
    totalsStep(*base);
    EXPECT_EQ(base->lots.lots[1].total, 0);
    EXPECT_EQ(base->lots.totalWithoutChapter13, 0);

    // An empty base goes through totalsStep and displays "0.00".
    const auto empty = makePriceBase({});
    totalsStep(*empty);
    TGlobal global;
    EXPECT_EQ(formatMoney(displayedTotal(*empty, global, 0), " "), "0.00");
}

// The displayed total is (TP01 amount x CoefTP01 + TP09 amount x CoefTP09) x (1 - discount / 100).
// For example, (1000 x 1.1 + 500 x 1.2) x 0.5 = 850, and a 100 discount gives 0.00.
TEST(DisplayedTotal, ActualisationAndDiscount)
{
    auto base = makePriceBase({});
    base->lots.totalWithoutChapter13 = 1000;
    struct Case {
        double tp09;
        double c1, c9;
        double discount;
        const char* text;
    };
    const Case cases[] = {
        {0, 1, 1, 10, "900.00"},
        {0, 1, 1, 100, "0.00"},
        {500, 1, 1, 0, "1 500.00"},
        {500, 1.1, 1.2, 0, "1 700.00"},
        {500, 1.1, 1.2, 50, "850.00"},
    };
    for (const Case& c : cases) {
        base->lots.chapter13Total = c.tp09;
        TGlobal global;
        global.CoefTP01 = c.c1;
        global.CoefTP09 = c.c9;
        EXPECT_EQ(formatMoney(displayedTotal(*base, global, c.discount), " "), c.text);
    }
}

// Amounts print with two decimals and the separator between groups of three digits. 999.995 shows
// as 1000.00, and a negative value that rounds to zero prints without a sign.
TEST(DisplayedTotal, MoneyFormatGroupsThousandsWithTheGivenSeparator)
{
    EXPECT_EQ(formatMoney(1234567.891, " "), "1 234 567.89");
    EXPECT_EQ(formatMoney(1234567.891, ","), "1,234,567.89");
    EXPECT_EQ(formatMoney(-1234.5, "\u00a0"), "-1\u00a0234.50");
    EXPECT_EQ(formatMoney(999.995, ""), "1000.00");
    EXPECT_EQ(formatMoney(-0.001, " "), "0.00");
}

// lookUpReferenceValues stores the value of the entry whose date text equals the reference date.
// applyActualisation with true sets each coefficient to the latest entry over the reference, 660 /
// 600 = 1.1, and keeps a coefficient whose reference is 0. With false it resets both coefficients
// to 1.
TEST(Actualisation, CoefficientsFromTheLatestIndexOverTheReference)
{
    IndexTables indices;
    indices.TP01[0] = {"2008-01", 600};
    indices.TP01[1] = {"2008-02", 630};
    indices.TP01[2] = {"2008-03", 660};
    indices.TP09[0] = {"2008-01", 500};

    TGlobal global;
    global.DateTP01 = "2008-01";
    global.DateTP09 = "2008-1"; // dates compare as exact texts: no reference value
    lookUpReferenceValues(global, indices);
    EXPECT_EQ(global.IndiceTP01, 600);
    EXPECT_EQ(global.IndiceTP09, 0);

    global.CoefTP09 = 1.05;
    applyActualisation(global, indices, true);
    EXPECT_DOUBLE_EQ(global.CoefTP01, 1.1);
    EXPECT_EQ(global.CoefTP09, 1.05); // kept: the reference value is 0

    applyActualisation(global, indices, false);
    EXPECT_EQ(global.CoefTP01, 1.0);
    EXPECT_EQ(global.CoefTP09, 1.0);
}

TEST(LineEdit, APriceChangeMovesTheTotalsAtOnce)
{
    // Lot 1 starts at 3 x 10 = 30 for 0101 plus the complementary 2 x 5 = 10 in chapter 13, which
    // makes 40.
    auto base = makePriceBase({{"0101", "V1", {{1, 10, 1}}}, {"1301", "", {{1, 5, 0, 2}}, true}});
    base->articles[1].R = 3;
    totalsStep(*base);
    ASSERT_EQ(base->lots.lots[1].total, 40);
    TGlobal global;

    // The posted line carries ID, price, quantity and active flag. Raising 0101's price from 10 to
    // 12 gives 3 x 12 = 36, so the lot total is 36 + 10 = 46 at once, and the base is marked as
    // modified.
    EXPECT_TRUE(lineEditUpdate(*base, global, {"0101", 12, 3, 1}));
    EXPECT_EQ(base->lots.lots[1].total, 46);
    EXPECT_EQ(base->lots.lots[1].chapterTotals[1], 36);
    EXPECT_EQ(base->lots.totalWithoutChapter13, 36);
    EXPECT_TRUE(global.BaseModifiee);
    // A later totalsStep still gives 46, so the new price is kept in the base, not only in the
    // totals.
    totalsStep(*base);
    EXPECT_EQ(base->lots.lots[1].total, 46);

    // A complementary line takes the posted quantity; hiding a line removes its amount.
    EXPECT_TRUE(lineEditUpdate(*base, global, {"1301", 5, 4, 1}));
    EXPECT_EQ(base->lots.lots[1].lines[2].QTE, 4);
    EXPECT_EQ(base->lots.chapter13Total, 20);
    EXPECT_TRUE(lineEditUpdate(*base, global, {"0101", 12, 3, 0}));
    EXPECT_EQ(base->lots.lots[1].total, 20);

    const double before = base->lots.lots[1].total;
    // An ID missing from the base returns false and leaves every total as it was.
    EXPECT_FALSE(lineEditUpdate(*base, global, {"9999", 1, 1, 1}));
    EXPECT_EQ(base->lots.lots[1].total, before);
}

// A new project sets quantities to 0, gives lot 1 the whole share and other lots none, clears
// REDQTE, and resets the sum of shares to 1.
TEST(NewProject, QuantitiesResetAndSharesGoToLotOne)
{
    auto base = makePriceBase({{"0101", "V1", {{1, 10, 0.5, 7}, {2, 10, 0.5, 7}}}});
    base->articles[1].REDQTE = true;
    resetQuantitiesForNewProject(*base);
    EXPECT_EQ(base->lots.lots[1].lines[1].QTE, 0);
    EXPECT_EQ(base->lots.lots[1].lines[1].FORMULE_COEF, 1);
    EXPECT_EQ(base->lots.lots[2].lines[1].FORMULE_COEF, 0);
    EXPECT_FALSE(base->articles[1].REDQTE);
    EXPECT_EQ(base->articles[1].SIGMA_COEF_LOTS, 1);
}

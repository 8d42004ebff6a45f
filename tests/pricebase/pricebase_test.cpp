// Article table rules: sorting, insert and remove with their lines, variants, chapter codes.

#include "base/userport.h"
#include "pricebase/pricebase.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kelvo;

namespace {

// A base whose articles 1..N have the given identifiers; each article's line in lot L has
// PU = 100 * position + L, so that moved lines can be recognised.
std::unique_ptr<PriceBase> baseWith(const std::vector<std::string>& ids)
{
    // The base is reset first, so every line starts at its reset values. Only positions 1..N then
    // get PU values, for example position 3 in lot 5 gets 305.
    auto base = std::make_unique<PriceBase>();
    base->resetLotLines();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Article positions start at 1.
        const int k = static_cast<int>(i) + 1;
        base->articles[k].ID = ids[i];
        for (int l = 1; l <= PriceBase::kLots; ++l)
            base->lots.lots[l].lines[k].PU = 100.0 * k + l;
    }
    // The count is set after the identifiers are written, so positions 1..N become the live
    // articles.
    base->setArticleCount(static_cast<int>(ids.size()));
    return base;
}

// The identifiers at positions 1..articleCount, in table order.
std::vector<std::string> idsOf(const PriceBase& base)
{
    std::vector<std::string> ids;
    for (int k = 1; k <= base.articleCount(); ++k)
        ids.push_back(base.articles[k].ID);
    return ids;
}

} // namespace

TEST(PriceBase, InsertedArticleMovesToItsSortedPlaceWithItsLinesInEveryLot)
{
    struct Case {
        std::vector<std::string> existing;
        std::string added;
        std::vector<std::string> expected;
    };
    // Each case puts the new identifier one past the existing articles and marks its lines with PU
    // -l, so the lines can be followed after insertArticle moves the article.
    const Case cases[] = {
        {{"0101", "0102", "0201"}, "0100", {"0100", "0101", "0102", "0201"}}, // first: every article moves up
        {{"0101", "0102"}, "0101A", {"0101", "0101A", "0102"}},              // a variant right after its parent
        {{"0101", "0101A", "0102"}, "0101B", {"0101", "0101A", "0101B", "0102"}},
        {{"0101", "0102"}, "1501", {"0101", "0102", "1501"}},                // last: stays
        {{}, "0101", {"0101"}},
    };
    for (const Case& c : cases) {
        auto base = baseWith(c.existing);
        // insertArticle takes the article waiting at position count+1 and moves it into its sorted
        // place.
        const int added = static_cast<int>(c.existing.size()) + 1;
        base->articles[added].ID = c.added;
        for (int l = 1; l <= PriceBase::kLots; ++l)
            base->lots.lots[l].lines[added].PU = -l; // the new article's lines
        base->insertArticle();
        EXPECT_EQ(idsOf(*base), c.expected) << c.added;
        // Lot 12's article count must follow the table's count after the insertion.
        EXPECT_EQ(base->lots.lots[12].articleCount, static_cast<int>(c.expected.size()));
        // The inserted identifier is found again, and every lot's line at its new position must
        // carry the -l marker.
        const int position = base->find(c.added);
        for (int l = 1; l <= PriceBase::kLots; ++l)
            EXPECT_EQ(base->lots.lots[l].lines[position].PU, -l) << c.added << " lot " << l;
    }
}

// After "0100" is inserted first, position k holds what position k-1 held before. For example,
// position 2 in lot 5 reads 105.
TEST(PriceBase, InsertFirstShiftsEveryOtherArticleAndItsLinesOnePositionUp)
{
    auto base = baseWith({"0101", "0102", "0201"});
    base->articles[4].ID = "0100";
    base->insertArticle();
    for (int k = 2; k <= 4; ++k)
        for (int l = 1; l <= PriceBase::kLots; ++l)
            EXPECT_EQ(base->lots.lots[l].lines[k].PU, 100.0 * (k - 1) + l);
}

TEST(PriceBase, RemovedArticleLeavesNoGapAndTheFollowingLinesMoveDown)
{
    auto base = baseWith({"0101", "0102", "0201", "0301"});
    // An emptied identifier marks the article that removeArticle takes out.
    base->articles[2].ID.clear();
    base->removeArticle();
    EXPECT_EQ(idsOf(*base), (std::vector<std::string>{"0101", "0201", "0301"}));
    EXPECT_EQ(base->lots.lots[7].articleCount, 3);
    // The last position, freed by the shift down, ends with an empty identifier.
    EXPECT_TRUE(base->articles[4].ID.empty());
    // Former position 3 (PU 305 in lot 5) now sits at position 2, and former position 4 (PU 405)
    // sits at position 3.
    EXPECT_EQ(base->lots.lots[5].lines[2].PU, 305.0);
    EXPECT_EQ(base->lots.lots[5].lines[3].PU, 405.0);
    // Lines before the removed position stay where they were.
    EXPECT_EQ(base->lots.lots[1].lines[1].PU, 101.0);
}

TEST(PriceBase, SortingIsByteOrderWithPrefixesFirst)
{
    auto base = baseWith({"0101", "01010", "0101A", "0102"});
    // The new variant waits at position 5, one past the four articles.
    base->articles[5].ID = "0101B";
    base->insertArticle();
    // "0" (0x30) sorts before "A" (0x41): a longer numeric identifier comes between an
    // article and its variants.
    EXPECT_EQ(idsOf(*base), (std::vector<std::string>{"0101", "01010", "0101A", "0101B", "0102"}));
}

TEST(PriceBase, ParentsAreThePositionsOfTheIdentifiersWithoutTheirLastCapital)
{
    auto base = baseWith({"0101", "0101A", "0101B", "0102a", "0103B", "0104"});
    base->computeParents();
    // Positions 2 and 3 are variants of "0101" at position 1. "0102a" ends in a lowercase letter,
    // and "0103B" has no "0103" in the table, so both get 0, as does any identifier without a
    // final capital.
    const int expected[] = {0, 1, 1, 0, 0, 0};
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(base->articles[k].PARENT, expected[k - 1]) << base->articles[k].ID;
}

TEST(PriceBase, FindGivesTheFirstExactMatchAndNothingForTheEmptyIdentifier)
{
    auto base = baseWith({"0101", "0102", "0102"});
    // Position 3 holds the same identifier, but the first match wins. A prefix such as "010"
    // matches nothing.
    EXPECT_EQ(base->find("0102"), 2);
    EXPECT_EQ(base->find("010"), 0);
    EXPECT_EQ(base->find(""), 0);
}

TEST(PriceBase, ResetLotLinesKeepsQuantities)
{
    auto base = std::make_unique<PriceBase>();
    // The line starts with QTE 7, ACTIF 0 and coefficient 0.4, so the test can see which fields
    // the reset changes and that QTE survives.
    base->lots.lots[3].lines[9] = {12.5, 7.0, 0, 1, 0.4};
    base->resetLotLines();
    const TDetailLot& line = base->lots.lots[3].lines[9];
    EXPECT_EQ(line.PU, 0.0);
    EXPECT_EQ(line.QTE, 7.0);
    EXPECT_EQ(line.ACTIF, 1);
    EXPECT_EQ(line.SHOW, 1);
    EXPECT_EQ(line.FORMULE_COEF, 0.0);
    // In lot 1 the reset coefficient is 1, while lot 3 above gets 0. Position 2000 shows that the
    // reset reaches the end of the table.
    EXPECT_EQ(base->lots.lots[1].lines[2000].FORMULE_COEF, 1.0);
}

TEST(PriceBase, CheckVariant)
{
    struct Case {
        const char* id;
        bool parentComplementary;
        Answer answer;
        bool expected;
        bool asked;
    };
    // Base: 0101, 0101A, 0102, 0103 (0102 complementary or not per case).
    const Case cases[] = {
        {"0104", false, Answer::Yes, true, false},    // not a variant
        {"0105A", false, Answer::Yes, false, false},  // no parent
        {"0101B", false, Answer::Yes, true, false},   // parent already has a variant after it
        {"0102A", false, Answer::Yes, false, false},  // parent neither has variants nor is complementary
        {"0102A", true, Answer::Yes, true, true},     // complementary parent, the user accepts
        {"0102A", true, Answer::Cancel, false, true}, // ... refuses
    };
    for (const Case& c : cases) {
        auto base = baseWith({"0101", "0101A", "0102", "0103"});
        // Position 3 holds "0102", the parent of the "0102A" cases.
        base->articles[3].PC = c.parentComplementary;
        // QTE 9 in lot 4, next to the PU of 304 from baseWith, makes any clearing visible.
        base->lots.lots[4].lines[3].QTE = 9.0;
        ScriptedUserPort port;
        // The single scripted answer is used only if the user is asked.
        port.answers.push_back(c.answer);
        EXPECT_EQ(base->checkVariant(c.id, port), c.expected) << c.id;
        ASSERT_EQ(port.shown.size(), c.asked ? 1U : 0U) << c.id;
        if (c.asked) {
            EXPECT_EQ(port.shown[0].text, "Attention le Prix 0102 va passer en Prix Générique.\r\nDonc ses quantités et "
                                          "prix unitaires vont tous passer à zéro.\r\nVoulez-vous continuer ?\r\n");
            // Yes sets both QTE and PU of the parent's line to zero; Cancel leaves 9 and 304.
            const bool cleared = c.answer == Answer::Yes;
            EXPECT_EQ(base->lots.lots[4].lines[3].QTE, cleared ? 0.0 : 9.0);
            EXPECT_EQ(base->lots.lots[4].lines[3].PU, cleared ? 0.0 : 304.0);
        }
    }
}

TEST(PriceBase, ChapterCodes)
{
    struct Case {
        const char* id;
        bool valid;
        bool explained; // the user is told the text is not a number
    };
    // Two-digit chapter prefixes 01..15 pass, and "01" alone passes. Chapter 16, chapter 00, one
    // character and the empty text fail silently. Only non-numeric text gets a message.
    const Case cases[] = {
        {"0101", true, false}, {"1599", true, false}, {"1601", false, false}, {"0001", false, false},
        {"01", true, false},   {"1", false, false},   {"", false, false},    {"AB01", false, true},
    };
    for (const Case& c : cases) {
        ScriptedUserPort port;
        EXPECT_EQ(checkChapterCode(c.id, port), c.valid) << c.id;
        EXPECT_EQ(port.shown.size(), c.explained ? 1U : 0U) << c.id;
    }
}

TEST(PriceBase, ChapterNumbersBeforeAnyPriceBaseAreRightAligned)
{
    auto base = std::make_unique<PriceBase>();
    base->resetChapterNumbers();
    // With no base loaded, chapter numbers are padded with a space; a base read from a file gives
    // zero-padded numbers such as "02".
    EXPECT_EQ(base->chapitres[1].NUMERO, " 1");
    EXPECT_EQ(base->chapitres[15].NUMERO, "15");
}

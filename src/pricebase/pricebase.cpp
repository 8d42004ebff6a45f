/*
 * Keeps the price base's tables consistent: articles in sorted positions 1..N, lot lines aligned
 * with those positions, and the article count shared by all lots. insertArticle and removeArticle
 * restore the order after a single change by calling swapPositions, which moves an article and its
 * lines in every lot together, and then update the count. computeParents derives variant links
 * from the IDs alone. checkVariant may ask the user before turning a parent into a generic price.
 * The free functions read the chapter number from the first two characters of an identifier.
 */
#include "pricebase.h"

#include "base/numbers.h"
#include "base/userport.h"

#include <unordered_map>
#include <utility>

namespace kelvo {

void PriceBase::setArticleCount(int count)
{
    // Every lot gets the same count, so articleCount() may read it from lot 1 alone.
    for (TLot& lot : lots.lots)
        lot.articleCount = count;
}

int PriceBase::find(std::string_view id) const
{
    // Without this test, an empty query would match the first free position.
    if (id.empty())
        return 0;
    for (int k = 1; k <= kArticles; ++k)
        if (articles[k].ID == id)
            return k;
    return 0;
}

void PriceBase::resetLotLines()
{
    for (int l = 1; l <= kLots; ++l) {
        // By default lot 1 takes the whole formula result and the other lots take none.
        const double coefficient = l == 1 ? 1.0 : 0.0;
        for (TDetailLot& line : lots.lots[l].lines) {
            line.PU = 0.0;
            line.ACTIF = 1;
            line.FORMULE_COEF = coefficient;
        }
    }
}

void PriceBase::swapPositions(int a, int b)
{
    // Swapping the lines in every lot together with the article keeps lines[k] belonging to
    // articles[k].
    std::swap(articles[a], articles[b]);
    for (TLot& lot : lots.lots)
        std::swap(lot.lines[a], lot.lines[b]);
}

void PriceBase::insertArticle()
{
    // One bubble pass from the end carries the new article down to its place; the rest
    // of the table is already sorted.
    for (int k = kArticles; k >= 2; --k)
        if (!articles[k].ID.empty() && articles[k].ID < articles[k - 1].ID)
            swapPositions(k, k - 1);
    // The count is read from lot 1 before the increment and then written to all lots. Example: IDs
    // "01A", "01C", "01D" with "01B" placed at position 4. At k=4 it swaps with "01D", at k=3 it
    // swaps with "01C", and at k=2 it stops because "01A" < "01B". The count becomes 4.
    setArticleCount(articleCount() + 1);
}

void PriceBase::removeArticle()
{
    // The cleared position is swapped forward one step at a time, so the gap reaches the end in
    // one pass. Example: "a", "", "c" becomes "a", "c", "". Swaps between two empty positions
    // change nothing.
    for (int k = 1; k <= kArticles - 1; ++k)
        if (articles[k].ID.empty())
            swapPositions(k, k + 1);
    setArticleCount(articleCount() - 1);
}

bool isVariantIdentifier(std::string_view id)
{
    // Only ASCII capitals count. Lower-case and non-ASCII final bytes are not variants.
    return !id.empty() && id.back() >= 'A' && id.back() <= 'Z';
}

void PriceBase::computeParents()
{
    // The keys are views into the articles' own IDs. The map is valid only while those strings are
    // unchanged, which holds within this function.
    std::unordered_map<std::string_view, int> positions;
    positions.reserve(kArticles);
    for (int k = kArticles; k >= 1; --k)
        if (!articles[k].ID.empty())
            positions[articles[k].ID] = k; // walking down keeps the first position of a duplicate
    // Every position is reset, including free ones. An empty ID is never a variant, so its PARENT
    // stays 0.
    for (TArticle& article : articles) {
        article.PARENT = 0;
        if (isVariantIdentifier(article.ID)) {
            // Example: "0101B" looks up "0101". When "0101" is at position 7, PARENT becomes 7. A
            // stem with no article leaves 0.
            auto found = positions.find(std::string_view(article.ID).substr(0, article.ID.size() - 1));
            if (found != positions.end())
                article.PARENT = found->second;
        }
    }
}

bool PriceBase::checkVariant(std::string_view id, UserPort& port)
{
    if (!isVariantIdentifier(id))
        return true;
    const std::string_view stem = id.substr(0, id.size() - 1);
    const int parent = find(stem);
    // A variant whose stem names no article is refused.
    if (parent == 0)
        return false;
    // The bound check keeps parent + 1 inside 1..2000. If the next position's ID, less its last
    // character, equals the parent's ID, the identifier is accepted without asking.
    if (parent < kArticles) {
        const std::string& next = articles[parent + 1].ID;
        if (!next.empty() && std::string_view(next).substr(0, next.size() - 1) == articles[parent].ID)
            return true;
    }
    // Otherwise, a parent that is not complementary refuses the variant, and only a complementary
    // parent leads to the question.
    if (!articles[parent].PC)
        return false;
    const std::string question = "Attention le Prix " + articles[parent].ID +
                                 " va passer en Prix Générique.\r\nDonc ses quantités et prix unitaires vont tous "
                                 "passer à zéro.\r\nVoulez-vous continuer ?\r\n";
    // Any answer other than Yes refuses and leaves the lines unchanged.
    if (port.ask(Severity::Warning, question, Buttons::YesCancel) != Answer::Yes)
        return false;
    for (TLot& lot : lots.lots) {
        lot.lines[parent].PU = 0.0;
        lot.lines[parent].QTE = 0.0;
    }
    return true;
}

void PriceBase::resetChapterNumbers()
{
    // Space padding gives " 1".." 9" and then "10".."15". Reading a price base replaces these with
    // zero-padded "01".."15".
    for (int i = 1; i <= kChapters; ++i)
        chapitres[i].NUMERO = (i < 10 ? " " : "") + std::to_string(i);
}

int chapterOfIdentifier(std::string_view id)
{
    if (id.size() < 2)
        return 0;
    // Example: "03xx" gives 3, while "16x" and "00x" give 0 because they fall outside 1..15.
    auto number = parseInteger(id.substr(0, 2));
    return number && *number >= 1 && *number <= 15 ? static_cast<int>(*number) : 0;
}

bool checkChapterCode(std::string_view id, UserPort& port)
{
    if (id.size() < 2)
        return false;
    // Only a non-numeric code is reported. A number outside 1..15 returns false without a message.
    if (!parseInteger(id.substr(0, 2))) {
        port.error("'" + std::string(id.substr(0, 2)) + "' n'est pas une valeur entière valide");
        return false;
    }
    return chapterOfIdentifier(id) != 0;
}

} // namespace kelvo

#pragma once
// The price base in memory: articles 1..2000, 12 lots with a line per article position,
// 15 chapters. About 1.5 MB: create it on the heap (std::make_unique<PriceBase>()).
//
// Invariants kept by insertArticle/removeArticle: articles occupy positions 1..N without
// gaps, in ascending byte order of ID (a prefix sorts first); positions N+1..2000 have an
// empty ID; every lot's articleCount is N. An ID whose last character is "A".."Z" is a
// variant; its PARENT is the position of the ID without that letter (0 when none).

#include "base/fixedtable.h"
#include "tarticle.h"
#include "tchapitre.h"
#include "tlots.h"

#include <string>
#include <string_view>

namespace kelvo {

class UserPort;

class PriceBase {
public:
    static constexpr int kArticles = 2000;
    static constexpr int kLots = 12;
    static constexpr int kChapters = 15;

    FixedTable<TArticle, 1, kArticles> articles;
    TLots lots;
    FixedTable<TChapitre, 1, kChapters> chapitres;

    // N: the article count of the lots.
    int articleCount() const { return lots.lots[1].articleCount; }
    void setArticleCount(int count);

    // The first position whose ID equals `id` exactly; 0 when none. The empty text names
    // no article (an empty ID marks a free position).
    int find(std::string_view id) const;

    // Every line of every lot: PU 0, ACTIF 1, FORMULE_COEF 1 in lot 1 and 0 in the others.
    // QTE and SHOW are kept.
    void resetLotLines();

    // The article placed at position N+1 (with its lines) moves to its sorted position;
    // the article count grows by one. Following articles are renumbered.
    void insertArticle();
    // The article whose ID was cleared leaves the table; the gap closes and the count
    // drops by one.
    void removeArticle();
    // Swaps two positions: the articles and their lines in all 12 lots.
    void swapPositions(int a, int b);

    // PARENT of every position: the position of the ID without its last letter when that
    // letter is "A".."Z", else 0.
    void computeParents();

    // Whether an article with this identifier may be created as far as variants go. For a
    // variant of a complementary article the user is asked whether it may become a generic
    // price; yes sets PU and QTE of its lines to 0 in all lots.
    bool checkVariant(std::string_view id, UserPort& port);

    // Chapter numbers "%2.d" (" 1".."15"), as they are before a price base is read.
    void resetChapterNumbers();
};

// True when the identifier's last character is "A".."Z".
bool isVariantIdentifier(std::string_view id);

// Chapter number 1..15 given by the first two characters of an identifier, or 0 when they
// are not such a number (including identifiers shorter than two characters).
int chapterOfIdentifier(std::string_view id);

// True when the identifier has at least two characters and the first two are a number
// 1..15. When they are not a number at all, the user is shown why.
bool checkChapterCode(std::string_view id, UserPort& port);

} // namespace kelvo

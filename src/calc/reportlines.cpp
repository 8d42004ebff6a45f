/*
 * Builds the current lot's report rows in three passes. The first sets show flags from quantity
 * and activity, and the second lets printed sub-lines pull in their parents. The third emits the
 * rows, with a heading whenever the chapter code changes. Chapter filtering reads the totals
 * copied into the result, so those are filled before any pass runs.
 */
#include "reportlines.h"

#include "totals.h"

#include "pricebase/pricebase.h"

#include <algorithm>

namespace kelvo {

double ReportLines::chapterTotal(int chapter) const
{
    // With the range guard, an article whose CHAPITRE is 0 or out of range counts as a chapter
    // total of 0 and never prints.
    return chapter >= 1 && chapter <= PriceBase::kChapters ? chapterTotals[static_cast<std::size_t>(chapter)] : 0.0;
}

ReportLines LoadReportLines(const PriceBase& base, std::string_view titre, std::string_view phase)
{
    ReportLines result;
    const int lotNumber = base.lots.currentLot;
    const TLot& lot = base.lots.lots[lotNumber];
    result.lotNumber = lotNumber;
    result.lotTotal = lot.total;
    for (int c = 1; c <= PriceBase::kChapters; ++c)
        result.chapterTotals[static_cast<std::size_t>(c)] = lot.chapterTotals[c];
    result.Vars = {std::string(titre), std::string(phase), lot.name};

    // Clamped so that an out-of-range article count cannot index past the tables; a negative count
    // gives no article rows.
    const int count = std::clamp(lot.articleCount, 0, PriceBase::kArticles);
    auto chapterPrints = [&](const TArticle& article) { return result.chapterTotal(article.CHAPITRE) != 0.0; };

    // Show flags: own quantity first, then every printed sub-line pulls in its parent.
    std::vector<char> shown(static_cast<std::size_t>(count) + 1, 0);
    for (int i = 1; i <= count; ++i) {
        const TDetailLot& line = lot.lines[i];
        shown[static_cast<std::size_t>(i)] = chapterPrints(base.articles[i]) && line.QTE != 0.0 && line.ACTIF != 0;
    }
    // Runs after every own flag is set, so a parent is pulled in whatever its position. Flags are
    // only added: if 0101A prints with QTE 3, 0101 prints even with QTE 0.
    for (int i = 1; i <= count; ++i) {
        const TArticle& article = base.articles[i];
        if (shown[static_cast<std::size_t>(i)] && isVariantIdentifier(article.ID) && article.PARENT >= 1 &&
            article.PARENT <= count)
            shown[static_cast<std::size_t>(article.PARENT)] = 1;
    }

    result.lot1.reserve(static_cast<std::size_t>(count) + PriceBase::kChapters);
    std::string previousChapter;
    bool first = true;
    for (int i = 1; i <= count; ++i) {
        const TArticle& article = base.articles[i];
        // Headings depend on the chapter printing, not on the article's own flag, so each run of
        // articles sharing a RACINE gets one heading ahead of its rows.
        if ((first || article.RACINE != previousChapter) && chapterPrints(article)) {
            ReportLine heading;
            heading.H1 = true;
            heading.ID = article.RACINE;
            heading.RACINE = article.RACINE;
            heading.CHAPITRE = article.CHAPITRE;
            heading.TITRE = base.chapitres[article.CHAPITRE].name;
            result.lot1.push_back(std::move(heading));
        }
        first = false;
        previousChapter = article.RACINE;
        if (!shown[static_cast<std::size_t>(i)])
            continue;

        const TDetailLot& line = lot.lines[i];
        ReportLine row;
        row.ID = article.ID;
        // The textual parent drops the last letter (0102B gives 0102), separately from the numeric
        // PARENT position used for the show flags.
        if (isVariantIdentifier(row.ID))
            row.PARENT = row.ID.substr(0, row.ID.size() - 1);
        row.TITRE = article.TITRE;
        row.QTE = line.QTE;
        row.UNITE = article.UNITE;
        row.PU = line.PU;
        // lineAmount rather than QTE × PU, so the printed amount carries the same cent rounding as
        // the screen totals.
        row.TOTAL = lineAmount(base, lotNumber, i);
        row.RACINE = article.RACINE;
        row.PG = article.PG;
        row.DESCRIPTION = article.DESCRIPTION;
        row.FORMULE = article.FORMULE;
        row.SHOWFLAG = true;
        row.ACTIF = line.ACTIF;
        row.FORMULE_COEF = line.FORMULE_COEF;
        row.PC = article.PC;
        row.CHAPITRE = article.CHAPITRE;
        row.article = i;
        result.lot1.push_back(std::move(row));
    }
    // The article table is kept in ID order, so this only sorts a table that was not.
    auto byId = [](const ReportLine& a, const ReportLine& b) { return a.ID < b.ID; };
    if (!std::is_sorted(result.lot1.begin(), result.lot1.end(), byId))
        std::stable_sort(result.lot1.begin(), result.lot1.end(), byId);
    return result;
}

} // namespace kelvo

/*
 * Builds the DPGF tables of the current lot from the price base. visibilityPass writes each lot
 * line's SHOW flag, and fillMdlot then reads those flags to rebuild mdlot. fillMdlot adds a header
 * row at each chapter change, numbers the rows, sorts them by ID and links each variant to its
 * parent row. refreshLotsAndChapters rebuilds the lots grid, the chapter rows and the total text.
 * Both refills remember the current row before clearing and restore it afterwards, by ID for mdlot
 * and by RecId for dxchapitre, and failures are reported through the UserPort instead of
 * propagating.
 */
#include "dpgftables.h"

#include "totals.h"

#include "base/tglobal.h"
#include "base/userport.h"
#include "pricebase/pricebase.h"

#include <algorithm>
#include <exception>

namespace kelvo {

namespace {

// The current lot's article count is kept within 0..kArticles, so the loops over 1..count stay
// inside the article and line tables, and a negative count gives no iteration.
int lotArticleCount(const PriceBase& base)
{
    return std::clamp(base.lots.lots[base.lots.currentLot].articleCount, 0, PriceBase::kArticles);
}

MdlotRow headerRow(const PriceBase& base, const TArticle& article)
{
    // A header row keeps article 0 and parentRow -1. ID and RACINE both hold the chapter code, so
    // the row sorts just before that chapter's articles.
    MdlotRow row;
    row.H1 = true;
    row.ID = article.RACINE;
    row.RACINE = article.RACINE;
    row.TITRE = base.chapitres[article.CHAPITRE].name;
    return row;
}

MdlotRow articleRow(PriceBase& base, int i)
{
    const TArticle& article = base.articles[i];
    const TDetailLot& line = base.lots.lots[base.lots.currentLot].lines[i];
    MdlotRow row;
    row.article = i;
    row.ID = article.ID;
    row.RACINE = article.RACINE;
    row.TITRE = article.TITRE;
    row.UNITE = article.UNITE;
    row.PG = article.PG;
    row.PC = article.PC;
    row.DESCRIPTION = article.DESCRIPTION;
    row.FORMULE = article.FORMULE;
    row.QTE = line.QTE;
    row.PU = line.PU;
    row.ACTIF = line.ACTIF;
    row.FORMULE_COEF = line.FORMULE_COEF;
    row.SHOWFLAG = line.SHOW != 0;
    // A variant's parent ID is its own ID less the last character, e.g. "0101A" gives "0101";
    // linkRows turns it into a row index.
    if (isVariantIdentifier(article.ID))
        row.PARENT = article.ID.substr(0, article.ID.size() - 1);
    row.SIGMA_COEF_LOTS = quantityCheck(base, i);
    row.REDQTE = base.articles[i].REDQTE;
    return row;
}

// Sorted by ID, then parent links by ID.
void linkRows(std::vector<MdlotRow>& rows)
{
    // stable_sort keeps rows with equal IDs in their order of addition. The lower_bound below
    // needs this ID order, and the parentRow indexes stay valid because nothing reorders the rows
    // afterwards.
    std::stable_sort(rows.begin(), rows.end(), [](const MdlotRow& a, const MdlotRow& b) { return a.ID < b.ID; });
    for (MdlotRow& row : rows) {
        if (row.PARENT.empty())
            continue;
        auto found = std::lower_bound(rows.begin(), rows.end(), row.PARENT,
                                      [](const MdlotRow& r, const std::string& id) { return r.ID < id; });
        // A PARENT with no matching row leaves the variant at the top level with parentRow -1.
        if (found != rows.end() && found->ID == row.PARENT) {
            row.parentRow = static_cast<int>(found - rows.begin());
            found->hasChildren = true;
        }
    }
}

} // namespace

int DpgfTables::findRow(std::string_view id) const
{
    for (std::size_t i = 0; i < mdlot.size(); ++i)
        if (mdlot[i].ID == id)
            return static_cast<int>(i);
    return -1;
}

std::string lotCaption(int lot)
{
    return "LOT N°" + std::to_string(lot);
}

void visibilityPass(PriceBase& base, const DpgfFilters& filters)
{
    TLot& lot = base.lots.lots[base.lots.currentLot];
    const int count = lotArticleCount(base);
    for (int i = 1; i <= count; ++i) {
        const TArticle& article = base.articles[i];
        TDetailLot& line = lot.lines[i];
        bool shown;
        if (filters.allArticles)
            shown = !filters.complementary || article.PC;
        else
            shown = line.QTE != 0.0 && (!filters.complementary || article.PC);
        line.SHOW = shown ? 1 : 0;
        // The parent line is found by the position article.PARENT, not by ID, and it is set shown
        // whatever its own quantity.
        if (shown && isVariantIdentifier(article.ID) && article.PARENT >= 1 && article.PARENT <= PriceBase::kArticles)
            lot.lines[article.PARENT].SHOW = 1;
    }
}

void fillMdlot(DpgfTables& tables, PriceBase& base, const DpgfFilters& filters, TGlobal& global, UserPort& port)
{
    // With Reselection the remembered row is the one before the current one: current row 5 becomes
    // 4, and row 4's ID is kept. The flag is cleared either way.
    if (global.Reselection && !tables.mdlot.empty())
        tables.currentRow = std::max(tables.currentRow - 1, 0);
    global.Reselection = false;
    const bool hadCurrent = tables.currentRow >= 0 && tables.currentRow < static_cast<int>(tables.mdlot.size());
    const std::string remembered = hadCurrent ? tables.mdlot[static_cast<std::size_t>(tables.currentRow)].ID : "";

    std::vector<MdlotRow>& rows = tables.mdlot;
    rows.clear();
    const TLot& lot = base.lots.lots[base.lots.currentLot];
    const bool listAll = filters.allArticles && !filters.complementary;
    const int count = lotArticleCount(base);
    for (int i = 1; i <= count; ++i) {
        const TArticle& article = base.articles[i];
        // A header row is added on every chapter code change, even when none of that chapter's
        // articles passes the filters.
        if (i == 1 || article.RACINE != base.articles[i - 1].RACINE) {
            try {
                rows.push_back(headerRow(base, article));
            } catch (const std::exception& e) {
                port.error("Erreur 505 :\r\n" + std::string(e.what()));
            }
        }
        if (listAll || lot.lines[i].SHOW)
            rows.push_back(articleRow(base, i));
    }
    // RecId is numbered before sorting, so it follows the order of addition and not the final ID
    // order.
    for (std::size_t r = 0; r < rows.size(); ++r)
        rows[r].RecId = static_cast<int>(r) + 1;
    linkRows(rows);

    const int found = hadCurrent ? tables.findRow(remembered) : -1;
    // SansRepositionnement, a vanished ID or no previous current row all put the cursor on the
    // first row, or on -1 when mdlot is empty.
    if (found >= 0 && !global.SansRepositionnement)
        tables.currentRow = found;
    else
        tables.currentRow = rows.empty() ? -1 : 0;
}

void refreshLotsAndChapters(DpgfTables& tables, const PriceBase& base, TGlobal& global, double discountPercent,
                            std::string_view groupSeparator, UserPort& port)
{
    try {
        if (!global.SansRepositionnement)
            for (int l = 1; l <= PriceBase::kLots; ++l)
                tables.lots[static_cast<std::size_t>(l - 1)] = {l, base.lots.lots[l].name, base.lots.lots[l].total};

        // SynchroSuspendue stays true while dxchapitre is cleared and refilled. The catch below
        // clears it too, so an exception cannot leave it set.
        global.SynchroSuspendue = true;
        const int rememberedRecId =
            tables.currentChapterRow >= 0 && tables.currentChapterRow < static_cast<int>(tables.dxchapitre.size())
                ? tables.dxchapitre[static_cast<std::size_t>(tables.currentChapterRow)].RecId
                : 0;
        tables.dxchapitre.clear();
        const TLot& lot = base.lots.lots[base.lots.currentLot];
        for (int c = 1; c <= PriceBase::kChapters; ++c)
            tables.dxchapitre.push_back({c, base.chapitres[c].NUMERO, base.chapitres[c].name, lot.chapterTotals[c]});
        // Chapter c gets RecId c and lands at index c-1, so the remembered RecId maps straight
        // back to an index. When no row was remembered, the first row becomes current.
        tables.currentChapterRow = rememberedRecId >= 1 ? rememberedRecId - 1 : 0;
        global.SynchroSuspendue = false;

        tables.totalText = formatMoney(displayedTotal(base, global, discountPercent), groupSeparator);
    } catch (const std::exception& e) {
        global.SynchroSuspendue = false;
        port.error("Erreur 504 :\r\n" + std::string(e.what()));
    }
}

} // namespace kelvo

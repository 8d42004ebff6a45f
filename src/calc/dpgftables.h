#pragma once
// The core tables behind the DPGF view of the current lot: `mdlot` (chapter header rows and
// article rows, in ID order, each row knowing its parent), `dxchapitre` (the 15 chapters with
// their totals in the current lot), the 12 rows of the lots grid and the displayed total.
// Plain data rebuilt by the DPGF refresh; a view model adapts them without copying.
//
// Tree shape: a row whose ID ends with a letter A..Z hangs below the row whose ID is the same
// without that letter (PARENT); every other row, header rows included, is a top-level row.
// Rows are sorted by ID (byte order, a prefix first), so a chapter's header row "01" comes
// right before its articles "0101", "0101A", "0102"...

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

class PriceBase;
class UserPort;
struct TGlobal;

// One row of `mdlot`. On a header row (H1) only ID, RACINE and TITRE are set; its amount cells
// are drawn empty.
struct MdlotRow {
    int RecId = 0;              // record number, from 1 in order of addition at each refill
    std::string ID;             // article ID, or the two-digit chapter code on a header row
    std::string PARENT;         // ID of the parent row for a variant (ID without its last letter)
    std::string TITRE;          // article title, or the chapter name
    double QTE = 0.0;           // quantity in the current lot
    std::string UNITE;
    double PU = 0.0;            // unit price in the current lot
    bool BOR = false;           // never set by the system
    bool DPG = false;           // never set by the system
    std::string RACINE;         // chapter code "01".."15"
    bool PG = false;
    std::string DESCRIPTION;
    std::string FORMULE;
    bool SHOWFLAG = false;      // the line passed the view filters
    int ACTIF = 0;              // 1 counts, 0 hidden (counts zero)
    double FORMULE_COEF = 0.0;  // share of the article's quantity in this lot
    bool PC = false;            // complementary article
    bool H1 = false;            // chapter header row
    double SIGMA_COEF_LOTS = 0.0;
    bool REDQTE = false;

    int article = 0;            // position in the price base; 0 on a header row
    int parentRow = -1;         // index in mdlot of the row whose ID is PARENT; -1: top level
    bool hasChildren = false;   // some row has this one as parent (a generic article)

    // QTE x PU x ACTIF; 0 on a header row.
    double TOTAL() const { return H1 ? 0.0 : QTE * PU * ACTIF; }
};

// One row of `dxchapitre`.
struct ChapterRow {
    int RecId = 0;
    std::string NUMERO;         // chapter code
    std::string CHAPITRE;       // chapter name
    double TOTAL = 0.0;         // total of the chapter in the current lot
};

// One row of the lots grid.
struct LotRow {
    int number = 0;             // "N°" 1..12
    std::string name;           // "Lots", may be empty
    double total = 0.0;         // "Total"
};

// The two check items of the "Affichage" menu.
struct DpgfFilters {
    bool allArticles = false;   // "Tous les articles"
    bool complementary = false; // "Articles complémentaires"
};

struct DpgfTables {
    std::vector<MdlotRow> mdlot;
    int currentRow = -1;               // index in mdlot; -1 when empty
    std::vector<ChapterRow> dxchapitre;
    int currentChapterRow = -1;        // index in dxchapitre
    std::array<LotRow, 12> lots{};
    std::string totalText;             // teTOTAL: the displayed total, ",0.00"

    // Index of the first mdlot row with this ID; -1 when none.
    int findRow(std::string_view id) const;
};

// "LOT N°%d", the caption between the two lot buttons.
std::string lotCaption(int lot);

// SHOW of every line of the current lot (articles 1..article count): with neither filter
// QTE <> 0; "Articles complémentaires" alone: QTE <> 0 and complementary; "Tous les articles"
// alone: always; both: complementary. A shown variant shows its parent article's line too.
void visibilityPass(PriceBase& base, const DpgfFilters& filters);

// Empties and refills mdlot from the price base: a header row wherever the chapter code changes
// from the previous position (for every chapter having articles, shown or not), then the article
// row when "Tous les articles" alone is ticked or its line is shown, with the quantity check's
// SIGMA_COEF_LOTS and REDQTE. Keeps the current row on the same ID (one row back first when
// Reselection is set; the first row when SansRepositionnement is set or the ID is gone).
// A header row that cannot be added is reported as "Erreur 505 :\r\n%s" and the fill goes on.
void fillMdlot(DpgfTables& tables, PriceBase& base, const DpgfFilters& filters, TGlobal& global, UserPort& port);

// The lots grid (left as it is while SansRepositionnement is set), the 15 rows of dxchapitre
// (current row kept by RecId, SynchroSuspendue set meanwhile) and the displayed total.
void refreshLotsAndChapters(DpgfTables& tables, const PriceBase& base, TGlobal& global, double discountPercent,
                            std::string_view groupSeparator, UserPort& port);

} // namespace kelvo

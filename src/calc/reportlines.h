#pragma once
// The report lines of the current lot: the two datasets the printed documents and the
// spreadsheet export read. `lot1` holds a heading row per printed chapter followed by the
// printed article rows, ordered by ID (byte order, so the bare chapter code comes first);
// `Vars` holds the document header. Plain data, filled from the price base without changing it.
//
// Which lines print:
// - a chapter whose total in the current lot is 0 prints nothing, not even its heading;
// - otherwise an article line prints when its quantity is not 0 and it is active;
// - a printed sub-line (ID ending in "A".."Z") makes its parent line print as well, even with a
//   quantity of 0 or inactive (it is then the heading of its sub-lines and carries no amount).
// An inactive line counts zero on screen, so it never prints an amount.
//
// Money: TOTAL of every article row is the line amount the totals step computed (QTE x PU x
// ACTIF rounded to cents, half to even), and the chapter and lot totals are the totals step's
// own sums; the printed "Total Chapitre" and "Montant Total LOT" therefore equal the screen's.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

class PriceBase;

// One row of `lot1`. On a heading row (H1) only ID, RACINE, TITRE and H1 are set.
struct ReportLine {
    std::string ID;             // article number, or the chapter code on a heading row
    std::string PARENT;         // sub-line: ID without its last letter; otherwise empty
    std::string TITRE;          // article title, or the chapter name on a heading row
    double QTE = 0.0;           // quantity in the current lot
    std::string UNITE;
    double PU = 0.0;            // unit price in the current lot
    double TOTAL = 0.0;         // the engine's rounded line amount (0 on a heading row)
    bool BOR = false;           // never set
    bool DPG = false;           // never set
    std::string RACINE;         // chapter code "01".."15"
    bool PG = false;            // generic-price mark
    std::string DESCRIPTION;    // as stored in the price base (UTF-8)
    std::string FORMULE;        // quantity formula
    bool SHOWFLAG = false;      // true on an article row
    int ACTIF = 0;              // 1 active, 0 inactive
    double FORMULE_COEF = 0.0;
    bool PC = false;            // complementary article
    bool H1 = false;            // chapter heading row

    int CHAPITRE = 0;           // chapter number 1..15 (0 when the code names none)
    int article = 0;            // position in the price base; 0 on a heading row

    // The line prints its numbers: not a heading row, and not a title-only line (a line
    // without parent whose quantity and unit price are both 0) nor an inactive parent line.
    bool hasAmounts() const { return !H1 && ACTIF != 0 && !(PARENT.empty() && QTE == 0.0 && PU == 0.0); }
};

// The one row of `Vars`.
struct ReportVars {
    std::string titre;          // the project title
    std::string phase;          // the project phase
    std::string lot;            // the name of the current lot
};

struct ReportLines {
    std::vector<ReportLine> lot1;
    ReportVars Vars;
    int lotNumber = 1;                       // the current lot 1..12
    double lotTotal = 0.0;                   // the totals step's lot total
    std::array<double, 16> chapterTotals{};  // by chapter number 1..15 (index 0 unused)

    // The chapter total of the chapter whose number is `chapter`; 0 outside 1..15.
    double chapterTotal(int chapter) const;
};

// Fills the report lines of the current lot of `base` (articles 1..the lot's article count, as
// the totals step left them) and the header values. `titre` and `phase` are the project's header
// texts (the title and phase fields of the project's kind).
ReportLines LoadReportLines(const PriceBase& base, std::string_view titre, std::string_view phase);

} // namespace kelvo

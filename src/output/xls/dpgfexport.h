#pragma once
// The DPGF of the current lot as a spreadsheet workbook, priced ("Chiffré") or blank
// ("Vierge"): one sheet "Projet" with the title and phase, a grey heading and a caption row
// per chapter, the article lines, and live formulas for line, chapter and lot totals.

#include "sheet.h"

#include "calc/reportlines.h"

#include <string>
#include <vector>

namespace kelvo {

// The sheet of the export, row by row from `lot1`:
// - B1 "Titre : <titre>", B2 "Phase : <phase>", bold 12; column B 51 characters wide;
// - per chapter: its heading (code in A, name in B merged over B:F, grey), the caption row
//   (lavender), the article lines, then "Montant Chapitre HT" with =Sum(F<first>:F<last>);
// - an article line: number in A (a sub-line shows only its letter, centred), title in B, the
//   quantity rounded half to even to a whole number in C, unit in D, unit price to the cent
//   in E (priced only), =C<r>*E<r> in F. A line without parent whose rounded quantity and unit
//   price are 0, and an inactive line, show only A and B: they count nothing, as on screen;
// - two rows below the last chapter, "Montant Total lot HT" with the sum of every chapter's
//   line range (0 when the lot prints no chapter).
xls::Sheet DPGFSheet(const std::vector<ReportLine>& lot1, const std::string& titre, const std::string& phase,
                     bool vierge);

// Writes the sheet to `fileName`: .xlsx when the name ends so (any letter case), else the
// classic .xls. The file is written safely (a temporary file renamed over the target), so a
// failure leaves a previous file whole. Returns false with the French reason in `error`.
bool ExportDPGFToExcel(const std::vector<ReportLine>& lot1, const std::string& fileName, const std::string& titre,
                       const std::string& phase, bool vierge, std::string& error);

// True when the file name asks for the .xlsx format.
bool isXlsxFileName(const std::string& fileName);

} // namespace kelvo

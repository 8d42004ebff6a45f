#pragma once
// The spreadsheet form of a prepared report, as the preview exports it: one worksheet where
// every page region (the place one band took) is one row, empty regions included, and every text
// goes into the column of its left edge; columns follow the left edges of the texts of all pages
// and are as wide as on paper. Texts stay as printed (amounts as formatted), with their weight,
// size, alignment and background.

#include "preparedreport.h"

#include "output/xls/sheet.h"

#include <string>

namespace kelvo::report {

xls::Sheet reportSheet(const PreparedReport& report);

// Writes the sheet safely (temporary file, then rename): .xlsx when the name ends so, else .xls.
// Throws kelvo::Error (French, naming the file) when it cannot be written.
void writeReportSpreadsheet(const PreparedReport& report, const std::string& path);

} // namespace kelvo::report

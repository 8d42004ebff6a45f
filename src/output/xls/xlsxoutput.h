#pragma once
// The .xlsx workbook of one sheet, written through libxlsxwriter.

#include "sheet.h"

#include <string>

namespace kelvo::xls {

// The file's bytes: the same cells, texts, styles (Arial), merges, column widths and
// formulas (with their computed results) as the .xls writer. Throws kelvo::Error with a
// French message when the library fails.
std::string writeXlsx(const Sheet& sheet);

} // namespace kelvo::xls

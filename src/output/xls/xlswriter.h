#pragma once
// The classic .xls workbook (BIFF8 in a compound document) of one sheet.

#include "sheet.h"

#include <string>

namespace kelvo::xls {

// The file's bytes: the workbook globals (fonts, cell formats, the sheet's name, the
// shared strings) and the sheet (column widths, rows, cells, merges).
// Formula results must have been computed (Sheet::computeFormulas).
std::string writeXls(const Sheet& sheet);

// The Workbook stream alone, without its container.
std::string workbookStream(const Sheet& sheet);

} // namespace kelvo::xls

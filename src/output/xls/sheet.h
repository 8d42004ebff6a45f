#pragma once
// A one-sheet workbook as both spreadsheet writers see it: cells with their styles, merged
// ranges and column widths. The DPGF export fills it; writeXls and writeXlsx turn it into
// a file. Rows and columns are numbered from 0 (row 0 is the spreadsheet's row 1).

#include "formula.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::xls {

enum class HorizontalAlignment { General, Left, Centre, Right };

// A font of the default family (Arial) and the few things the layouts change.
struct CellStyle {
    bool bold = false;
    int fontSize = 10;              // points
    HorizontalAlignment alignment = HorizontalAlignment::General;
    // 0: no fill; else a solid fill of that colour of the default 56-colour palette, numbered
    // from 1 as spreadsheet programs number it (48 grey 150,150,150; 24 lavender 204,204,255).
    int fillColour = 0;
    bool operator==(const CellStyle&) const = default;
};

// The .xls format numbers the same palette from 8 (its colour index is the colour's number
// + 7: grey 48 is 55, lavender 24 is 31); the .xlsx format wants the RGB value.
int paletteFileIndex(int colour);
unsigned paletteRgb(int colour);

enum class CellKind { Blank, Text, Number, Formula };

struct Cell {
    CellKind kind = CellKind::Blank;
    std::string text;               // UTF-8, for Text
    double number = 0;              // for Number; the computed result for Formula
    Formula formula;                // for Formula
    int style = 0;                  // index into Sheet::styles(); 0 is the default style
};

struct CellRange {
    int firstRow, lastRow, firstColumn, lastColumn;
    bool operator==(const CellRange&) const = default;
};

class Sheet {
public:
    explicit Sheet(std::string name);

    const std::string& name() const { return name_; }

    // The index of a style, added on first use. Index 0 is the default style.
    int style(const CellStyle& style);
    const std::vector<CellStyle>& styles() const { return styles_; }

    void setText(int row, int column, std::string text, int style = 0);
    void setNumber(int row, int column, double value, int style = 0);
    // `formulaText` as typed ("=C8*E8", "=Sum(F8:F9)+Sum(F14:F16)"); throws kelvo::Error
    // when it is not a formula the writers know.
    void setFormula(int row, int column, const std::string& formulaText, int style = 0);
    void setBlank(int row, int column, int style);
    void merge(const CellRange& range);
    // Width in characters of the default font's digit.
    void setColumnWidth(int column, double characters);

    // Formula cells get their results; run once the sheet is filled.
    void computeFormulas();

    const std::map<std::pair<int, int>, Cell>& cells() const { return cells_; }
    const Cell* cell(int row, int column) const;
    const std::vector<CellRange>& merges() const { return merges_; }
    const std::map<int, double>& columnWidths() const { return columnWidths_; }

    // The value a formula reads from a cell: a number, a formula's result, else 0.
    double numericValue(int row, int column) const;

private:
    Cell& at(int row, int column);
    double evaluateCell(int row, int column, int depth);

    std::string name_;
    std::vector<CellStyle> styles_;
    std::map<std::pair<int, int>, Cell> cells_;   // (row, column), so rows come in order
    std::vector<CellRange> merges_;
    std::map<int, double> columnWidths_;
};

} // namespace kelvo::xls

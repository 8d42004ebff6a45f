/*
 * Holds one sheet's content for both writers. Styles are interned in a vector, so equal styles
 * share one index. Cells live in a map keyed by (row, column), and every setter replaces the whole
 * cell. Formulas are parsed when set and evaluated later. computeFormulas must run after the last
 * setter, since it stores each formula's result in the cell's number, which numericValue and both
 * writers read.
 */
#include "sheet.h"

#include "base/error.h"

namespace kelvo::xls {

namespace {

// The default palette, colours 1 to 56.
constexpr unsigned defaultPalette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

void checkColour(int colour)
{
    // Colours are the 1-based palette numbers of CellStyle; style() skips this check for 0, which
    // means no fill.
    if (colour < 1 || colour > 56)
        throw Error("Couleur de tableur inconnue : " + std::to_string(colour) + ".");
}

} // namespace

int paletteFileIndex(int colour)
{
    checkColour(colour);
    // The file format numbers the palette from 8: colour 1 is index 8, grey 48 is 55.
    return colour + 7;
}

unsigned paletteRgb(int colour)
{
    checkColour(colour);
    return defaultPalette[colour - 1];
}

Sheet::Sheet(std::string name) : name_(std::move(name)), styles_{CellStyle{}} {}

int Sheet::style(const CellStyle& style)
{
    if (style.fillColour != 0)
        checkColour(style.fillColour);
    // A linear search returns the first equal style, so passing the same values twice returns the
    // same index and adds nothing.
    for (size_t i = 0; i < styles_.size(); ++i)
        if (styles_[i] == style)
            return static_cast<int>(i);
    styles_.push_back(style);
    return static_cast<int>(styles_.size() - 1);
}

Cell& Sheet::at(int row, int column)
{
    // These bounds are the .xls sheet size, 65536 rows by 256 columns, and they are checked for
    // both writers.
    if (row < 0 || row >= 65536 || column < 0 || column >= 256)
        throw Error("Cellule hors de la feuille : ligne " + std::to_string(row + 1) + ", colonne "
                    + std::to_string(column + 1) + ".");
    Cell& cell = cells_[{row, column}];
    // The cell is reset to a blank default-style cell, so a setter never keeps text, number or
    // formula from before; setBlank relies on this to clear the kind.
    cell = Cell{};
    return cell;
}

void Sheet::setText(int row, int column, std::string text, int style)
{
    Cell& cell = at(row, column);
    cell.kind = CellKind::Text;
    cell.text = std::move(text);
    cell.style = style;
}

void Sheet::setNumber(int row, int column, double value, int style)
{
    Cell& cell = at(row, column);
    cell.kind = CellKind::Number;
    cell.number = value;
    cell.style = style;
}

void Sheet::setFormula(int row, int column, const std::string& formulaText, int style)
{
    // Parsing comes before at(), so a formula that fails to parse throws and leaves any existing
    // cell at that position untouched.
    Formula formula = parseFormula(formulaText);
    Cell& cell = at(row, column);
    cell.kind = CellKind::Formula;
    cell.formula = std::move(formula);
    cell.style = style;
}

void Sheet::setBlank(int row, int column, int style)
{
    Cell& cell = at(row, column);
    cell.style = style;
}

void Sheet::merge(const CellRange& range) { merges_.push_back(range); }

void Sheet::setColumnWidth(int column, double characters) { columnWidths_[column] = characters; }

const Cell* Sheet::cell(int row, int column) const
{
    auto it = cells_.find({row, column});
    return it == cells_.end() ? nullptr : &it->second;
}

double Sheet::numericValue(int row, int column) const
{
    const Cell* c = cell(row, column);
    if (c && (c->kind == CellKind::Number || c->kind == CellKind::Formula))
        return c->number;
    return 0;
}

double Sheet::evaluateCell(int row, int column, int depth)
{
    auto it = cells_.find({row, column});
    if (it == cells_.end())
        return 0;
    Cell& c = it->second;
    if (c.kind == CellKind::Number)
        return c.number;
    if (c.kind != CellKind::Formula)
        return 0;
    // Each nested read adds one level of depth. A chain deeper than 64 formulas, which any cycle
    // becomes, stops with an error naming the cell.
    if (depth > 64)
        throw Error("Formules de tableur circulaires en " + cellName(row, column) + ".");
    // The result is cached in c.number, where numericValue and the writers find it; referenced
    // formulas are evaluated again on each read.
    c.number = evaluateFormula(c.formula, [&](int r, int col) { return evaluateCell(r, col, depth + 1); });
    return c.number;
}

void Sheet::computeFormulas()
{
    // Cells are visited row by row. The order does not change any result, because each evaluation
    // recurses into the cells it reads.
    for (auto& [position, cell] : cells_)
        if (cell.kind == CellKind::Formula)
            evaluateCell(position.first, position.second, 0);
}

} // namespace kelvo::xls

#pragma once
// The formulas the DPGF sheet uses, parsed once into reverse-Polish tokens, the form both
// file formats build on: the .xls writer stores the tokens, the .xlsx writer their text.
//   formula   = "=" sum
//   sum       = product { "+" product }
//   product   = operand { "*" operand }
//   operand   = number | reference | function "(" reference ":" reference ")"
// References are A1 style, relative (C8, $ not accepted); the only function is SUM (any
// letter case). A range may name its corners either way round (F9:F8 is F8:F9).

#include <functional>
#include <string>
#include <vector>

namespace kelvo::xls {

struct FormulaToken {
    enum class Kind { Number, Reference, Area, Sum, Add, Multiply };
    Kind kind;
    double number = 0;              // Number
    int row = 0, column = 0;        // Reference; first corner of an Area
    int lastRow = 0, lastColumn = 0;// Area
};

struct Formula {
    std::vector<FormulaToken> tokens;   // reverse-Polish order
};

// Throws kelvo::Error with a French message when the text is not such a formula.
Formula parseFormula(const std::string& text);

// "C8*E8", "SUM(F8:F9)+SUM(F14:F16)": the canonical text without "=".
std::string formulaText(const Formula& formula);

// Cell name of a zero-based row and column ("C8" for row 7, column 2).
std::string cellName(int row, int column);

// The value of the formula, reading cells through `valueAt(row, column)`.
double evaluateFormula(const Formula& formula, const std::function<double(int, int)>& valueAt);

} // namespace kelvo::xls

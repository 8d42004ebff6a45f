#pragma once
// The texts of the three generated calculation programs. Each program is a list of lines,
// joined here by "\n" (a line may itself hold line breaks: a block formula is added as written).
//
// Links script (from the article formulas, by position, each without its trailing spaces, tabs
// and line breaks; a formula left empty gives no line):
//   var T1,T2,T3,T4,T5,T6,T7,T8,T9,T10:double;
//   begin<37 spaces>
//   R5:=V12*2;                       a plain formula: "R<i>:=<formula>;"
//    T1:=V3*2; R7:=T1+V4;            a block formula (it contains "begin", lower case): the text
//                                    from its first "begin", that word removed, the last four
//                                    characters (the closing "end;") dropped, every "result:="
//                                    (any letter case) replaced by "R<i>:="
//   end;<39 spaces>
// Sums script: "begin<37 spaces>", "R<i>:=<expression>;" for every sum with an expression
// (sums are assigned under R and read elsewhere under S), "end;<39 spaces>".
// Main program: the procedures are expanded into each other, then into the main program text,
// by plain text replacement of "<name>;" (letter case ignored, also inside a longer word).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

class CalculationData;
class PriceBase;

// Every occurrence of `what` (ASCII letter case ignored) replaced by `by`, left to right; the
// inserted text is not searched again.
std::string replaceAllIgnoringCase(std::string_view text, std::string_view what, std::string_view by);
// The same, nullopt as soon as the result would be longer than `maxSize` bytes.
std::optional<std::string> replaceAllIgnoringCase(std::string_view text, std::string_view what, std::string_view by,
                                                  std::size_t maxSize);

// Procedures that call each other can make the expansion grow without end (each calling the
// previous one four times: 4^n). A generated program, and each expanded procedure, stops at
// this size, far above any real model (a few hundred kilobytes); all the expanded
// procedures together at four times that.
inline constexpr std::size_t kLargestGeneratedProgram = 16u << 20;
inline constexpr std::size_t kLargestExpandedProcedures = 4 * kLargestGeneratedProgram;

std::string linksScriptText(const PriceBase& base);
// A formula without its trailing spaces, tabs and line breaks (empty: the formula gives no line).
std::string_view trimmedFormula(std::string_view formula);
// The statement one formula gives in the links script for the article at `position` (the
// formula trimmed as above). With
// `sourceOffsets`, the byte of the formula each byte of the statement comes from (an inserted
// "R<i>:=" points at the text it replaces or precedes, the closing ";" past the end).
std::string linksStatement(int position, std::string_view formula,
                           std::vector<std::size_t>* sourceOffsets = nullptr);
// The lines before the first statement and after the last one.
std::string linksScriptHead();
std::string linksScriptTail();
std::string sumsScriptText(const CalculationData& data);

// For each procedure i in table order (up to the first empty name): in its text, every
// "<name of j>;" for each procedure j in table order is replaced by j's current text, and the
// result becomes procedure i's text. Earlier procedures are thus already expanded when they are
// put into later ones; a procedure's own name is replaced once by its unexpanded text.
// Throws kelvo::Error naming the procedure when the expansion passes the bounds above (the
// procedures already expanded keep their new text).
void expandProcedures(CalculationData& data);

// The main program text with every "<name>;" of the (already expanded) procedures replaced by
// the procedure's text, in table order; line breaks (CR LF, CR, LF) become "\n". Throws
// kelvo::Error when the text passes kLargestGeneratedProgram.
std::string mainProgramText(const CalculationData& data);

} // namespace kelvo

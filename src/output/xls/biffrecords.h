#pragma once
// The records of a BIFF8 workbook stream, one function per record. Each returns the whole
// record: its 2-byte type, 2-byte length and data, all little-endian.

#include "formula.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo::xls {

namespace record {
constexpr uint16_t Formula = 0x0006, Eof = 0x000A, Continue = 0x003C, Window1 = 0x003D,
                   Codepage = 0x0042, Font = 0x0031, ColInfo = 0x007D, BoundSheet = 0x0085,
                   MergedCells = 0x00E5, Xf = 0x00E0, Sst = 0x00FC, LabelSst = 0x00FD,
                   Dimensions = 0x0200, Blank = 0x0201, Number = 0x0203, Row = 0x0208,
                   Window2 = 0x023E, Style = 0x0293, Format = 0x041E, Bof = 0x0809;
}

// The most data one record holds; longer data goes on in CONTINUE records.
constexpr size_t maxRecordData = 8224;

// Type, length and data.
std::string biffRecord(uint16_t type, const std::string& data);

// Text as the format stores it: 8-bit characters (flag 0) when every character is Latin-1,
// else UTF-16LE (flag 1). `longCount` gives a 2-byte character count, else 1 byte.
std::string biffString(const std::u16string& text, bool longCount);

enum class SubstreamType : uint16_t { WorkbookGlobals = 0x0005, Worksheet = 0x0010 };

std::string bofRecord(SubstreamType type);
std::string eofRecord();
// Code page 1200: texts are Unicode.
std::string codepageRecord();
std::string window1Record();
// Height in points, bold or not, Arial.
std::string fontRecord(int points, bool bold, const std::u16string& name = u"Arial");
std::string formatRecord(uint16_t index, const std::u16string& code);

struct XfRecordData {
    uint16_t font = 0;              // FONT index (4 is never used by the format)
    uint16_t numberFormat = 0;
    bool styleXf = false;           // a style XF; else a cell XF whose parent is the Normal style
    uint8_t horizontalAlignment = 0;// 0 general, 1 left, 2 centre, 3 right
    uint8_t fillColourIndex = 0;    // 0 no fill; else a solid fill of that palette index
    bool fontUsed = false;          // the cell XF sets its own font (else the style's)
    bool alignmentUsed = false;
};
std::string xfRecord(const XfRecordData& xf);
// The built-in "Normal" style over XF 0.
std::string styleRecord();
// The sheet's BOF offset in the stream is patched in later (at record offset 4).
std::string boundSheetRecord(const std::u16string& name, uint32_t bofOffset);
constexpr size_t boundSheetOffsetPosition = 4;
// First row and column, and one past the last ones.
std::string dimensionsRecord(uint32_t firstRow, uint32_t endRow, uint16_t firstColumn, uint16_t endColumn);
// Width in 1/256 of the digit width.
std::string colInfoRecord(uint16_t firstColumn, uint16_t lastColumn, uint16_t width);
// Height in twips (1/20 point); `customHeight` marks a height the row's fonts do not give.
std::string rowRecord(uint16_t row, uint16_t firstColumn, uint16_t endColumn, uint16_t height, bool customHeight);
std::string labelSstRecord(uint16_t row, uint16_t column, uint16_t xf, uint32_t sstIndex);
std::string numberRecord(uint16_t row, uint16_t column, uint16_t xf, double value);
std::string blankRecord(uint16_t row, uint16_t column, uint16_t xf);
// The parsed tokens of a cell formula.
std::string formulaTokens(const Formula& formula);
// A formula cell with its cached result; readers recalculate it on load.
std::string formulaRecord(uint16_t row, uint16_t column, uint16_t xf, double result, const Formula& formula);
// One or more MERGEDCELLS records (at most 1026 ranges each).
struct MergeRange {
    uint16_t firstRow, lastRow, firstColumn, lastColumn;
};
std::string mergedCellsRecords(const std::vector<MergeRange>& ranges);
std::string window2Record();
// The shared string table, split over CONTINUE records as the 8224-byte limit asks:
// a string's header never splits, and its characters go on after a new flag byte.
// `totalUses` is the number of LABELSST cells.
std::string sstRecords(const std::vector<std::u16string>& strings, uint32_t totalUses);

} // namespace kelvo::xls

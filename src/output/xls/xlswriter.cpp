/*
 * Builds the BIFF8 Workbook stream of one Sheet and wraps it in a compound document.
 * workbookGlobals writes the global records: fonts, XF formats, the sheet's BOUNDSHEET and the
 * shared-string table. It also keeps the BOUNDSHEET offset and each text's string index. worksheet
 * then writes the sheet's records, referring to those indices. workbookStream joins the two parts
 * and patches the sheet's offset into BOUNDSHEET, which is known only once the globals are
 * complete.
 */
#include "xlswriter.h"

#include "biffrecords.h"
#include "bytes.h"
#include "compoundfile.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace kelvo::xls {

namespace {

// Font 0 to 3 are the default font; the format never uses number 4.
constexpr int defaultFonts = 4;
// XF 0 to 14 are the built-in style formats; XF 15 is the default cell format and the
// sheet's style n is XF 15 + n.
constexpr int styleXfs = 15;

// Style n of the sheet maps to XF 15 + n, matching the order in which workbookGlobals writes the
// XF records.
uint16_t xfIndex(int style) { return static_cast<uint16_t>(styleXfs + style); }

uint8_t alignmentCode(HorizontalAlignment a)
{
    switch (a) {
    case HorizontalAlignment::General: return 0;
    case HorizontalAlignment::Left: return 1;
    case HorizontalAlignment::Centre: return 2;
    case HorizontalAlignment::Right: return 3;
    }
    return 0;
}

struct Globals {
    std::string bytes;
    size_t boundSheetAt = 0;    // offset of the BOUNDSHEET record
    std::unordered_map<std::string, uint32_t> sstIndex;
};

Globals workbookGlobals(const Sheet& sheet)
{
    Globals g;
    std::string& out = g.bytes;
    out += bofRecord(SubstreamType::WorkbookGlobals);
    out += codepageRecord();
    out += window1Record();

    // Fonts: the default four, then one per (size, bold) the styles use.
    for (int i = 0; i < defaultFonts; ++i)
        out += fontRecord(10, false);
    // Fonts are keyed by (size, bold). Each new pair gets the next index from 5 on, skipping 4, in
    // order of first use: a 12-point bold style and then a 14-point one get 5 and 6.
    std::map<std::pair<int, bool>, uint16_t> fonts;
    std::vector<uint16_t> styleFont;
    for (const CellStyle& s : sheet.styles()) {
        // The default 10-point regular font is font 0, so such styles add no FONT record.
        if (s.fontSize == 10 && !s.bold) {
            styleFont.push_back(0);
            continue;
        }
        auto [it, added] = fonts.try_emplace({s.fontSize, s.bold}, static_cast<uint16_t>(defaultFonts + 1 + fonts.size()));
        if (added)
            out += fontRecord(s.fontSize, s.bold);
        styleFont.push_back(it->second);
    }

    XfRecordData styleXf;
    styleXf.styleXf = true;
    // The 15 built-in style XFs come first, so the cell XFs land at the indices xfIndex computes.
    for (int i = 0; i < styleXfs; ++i)
        out += xfRecord(styleXf);
    for (size_t i = 0; i < sheet.styles().size(); ++i) {
        const CellStyle& s = sheet.styles()[i];
        XfRecordData xf;
        xf.font = styleFont[i];
        // The used-attribute flags are set only where the style departs from the defaults, which
        // are font 0 and General alignment.
        xf.fontUsed = xf.font != 0;
        xf.horizontalAlignment = alignmentCode(s.alignment);
        xf.alignmentUsed = s.alignment != HorizontalAlignment::General;
        xf.fillColourIndex = s.fillColour ? static_cast<uint8_t>(paletteFileIndex(s.fillColour)) : 0;
        out += xfRecord(xf);
    }
    out += styleRecord();
    // The offset is taken before the record is written, so workbookStream can patch the record's
    // sheet-offset field later.
    g.boundSheetAt = out.size();
    out += boundSheetRecord(utf16(sheet.name()), 0);

    std::vector<std::u16string> strings;
    // uses counts every text cell, while strings holds each distinct text once, in order of first
    // appearance in row-then-column order. sstIndex maps each text to its position for
    // labelSstRecord.
    uint32_t uses = 0;
    for (const auto& [position, cell] : sheet.cells()) {
        if (cell.kind != CellKind::Text)
            continue;
        ++uses;
        if (g.sstIndex.try_emplace(cell.text, static_cast<uint32_t>(strings.size())).second)
            strings.push_back(utf16(cell.text));
    }
    out += sstRecords(strings, uses);
    out += eofRecord();
    return g;
}

uint16_t rowHeight(int largestFont)
{
    // Heights are in twentieths of a point: 255 is 12.75 points, and a 12-point row gets 12 × 26 =
    // 312, which is 15.6 points.
    return largestFont <= 10 ? 255 : static_cast<uint16_t>(largestFont * 26);
}

std::string worksheet(const Sheet& sheet, const Globals& globals)
{
    std::string out;
    out += bofRecord(SubstreamType::Worksheet);
    // COLINFO widths are in 1/256 of a character: 12.5 characters become 3200, clamped to the
    // 16-bit range.
    for (const auto& [column, width] : sheet.columnWidths())
        out += colInfoRecord(static_cast<uint16_t>(column), static_cast<uint16_t>(column),
                             static_cast<uint16_t>(std::clamp(width * 256, 0.0, 65535.0)));

    const auto& cells = sheet.cells();
    // An empty sheet gets an all-zero DIMENSIONS record.
    if (cells.empty()) {
        out += dimensionsRecord(0, 0, 0, 0);
    } else {
        int firstColumn = 255, lastColumn = 0;
        for (const auto& [position, cell] : cells) {
            firstColumn = std::min(firstColumn, position.second);
            lastColumn = std::max(lastColumn, position.second);
        }
        // The map is sorted by row, so its first and last keys give the row span; columns need the
        // scan above. The last row and last column are written one past the end.
        out += dimensionsRecord(static_cast<uint32_t>(cells.begin()->first.first),
                                static_cast<uint32_t>(cells.rbegin()->first.first + 1),
                                static_cast<uint16_t>(firstColumn), static_cast<uint16_t>(lastColumn + 1));
    }

    // Rows in blocks of 32: the block's ROW records, then its cells.
    auto it = cells.begin();
    while (it != cells.end()) {
        // Rows 0 to 31 form block 0, rows 32 to 63 block 1, and so on; blockEnd stops at the first
        // cell of a later block.
        int block = it->first.first / 32;
        auto blockEnd = it;
        while (blockEnd != cells.end() && blockEnd->first.first / 32 == block)
            ++blockEnd;
        for (auto r = it; r != blockEnd;) {
            int row = r->first.first;
            int first = r->first.second, last = first, largest = 10;
            auto next = r;
            // Cells of one row are consecutive in the map and sorted by column, so the last one
            // seen is the row's last column. largest starts at 10, so rows of small fonts keep the
            // default height.
            for (; next != blockEnd && next->first.first == row; ++next) {
                last = next->first.second;
                largest = std::max(largest, sheet.styles()[next->second.style].fontSize);
            }
            // The final flag marks a custom height, set only when a font above 10 points made the
            // row taller.
            out += rowRecord(static_cast<uint16_t>(row), static_cast<uint16_t>(first),
                             static_cast<uint16_t>(last + 1), rowHeight(largest), largest > 10);
            r = next;
        }
        for (auto c = it; c != blockEnd; ++c) {
            auto row = static_cast<uint16_t>(c->first.first);
            auto column = static_cast<uint16_t>(c->first.second);
            const Cell& cell = c->second;
            uint16_t xf = xfIndex(cell.style);
            switch (cell.kind) {
            case CellKind::Blank:
                out += blankRecord(row, column, xf);
                break;
            case CellKind::Text:
                // at() cannot miss here, because workbookGlobals entered every text cell's string
                // in sstIndex.
                out += labelSstRecord(row, column, xf, globals.sstIndex.at(cell.text));
                break;
            case CellKind::Number:
                out += numberRecord(row, column, xf, cell.number);
                break;
            case CellKind::Formula:
                // The cached result is written with the tokens, so computeFormulas must have run
                // before this.
                out += formulaRecord(row, column, xf, cell.number, cell.formula);
                break;
            }
        }
        it = blockEnd;
    }

    out += window2Record();
    std::vector<MergeRange> merges;
    for (const CellRange& m : sheet.merges())
        merges.push_back({static_cast<uint16_t>(m.firstRow), static_cast<uint16_t>(m.lastRow),
                          static_cast<uint16_t>(m.firstColumn), static_cast<uint16_t>(m.lastColumn)});
    out += mergedCellsRecords(merges);
    out += eofRecord();
    return out;
}

} // namespace

std::string workbookStream(const Sheet& sheet)
{
    Globals globals = workbookGlobals(sheet);
    // This is a copy of the globals, so the patch below changes only this stream.
    std::string stream = globals.bytes;
    // The sheet starts right after the globals; its BOUNDSHEET record says where.
    setU32(stream, globals.boundSheetAt + boundSheetOffsetPosition, static_cast<uint32_t>(stream.size()));
    stream += worksheet(sheet, globals);
    return stream;
}

std::string writeXls(const Sheet& sheet)
{
    // The container holds a single stream, named Workbook.
    return compoundFile({{u"Workbook", workbookStream(sheet)}});
}

} // namespace kelvo::xls

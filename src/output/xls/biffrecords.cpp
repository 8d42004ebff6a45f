/*
 * Encodes the pieces of a BIFF8 workbook stream as byte strings. Every record is a 16-bit type, a
 * 16-bit length and its data; biffRecord assembles it, and each record function first packs its
 * fields with the putU8/putU16/putU32/putDouble helpers. utf16 converts text from UTF-8, and
 * strings are stored one byte per character when all of it fits in Latin-1, else two. The merged
 * ranges and the shared string table can outgrow one record and are split here; callers place the
 * returned records in the stream's order themselves.
 */
#include "biffrecords.h"

#include "bytes.h"

#include "base/error.h"

namespace kelvo::xls {

// Lenient UTF-8 decoding: lead bytes 0xC2–0xDF, 0xE0–0xEF and 0xF0–0xF4 start 2-, 3- and 4-byte
// sequences. When the sequence has a non-continuation byte, runs past the end or exceeds 0x10FFFF,
// only the lead byte is taken, as the code point of the same value, and decoding resumes at the
// next byte. So C3 A9 gives U+00E9, and a lone E9 byte also gives U+00E9.
std::u16string utf16(std::string_view s)
{
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : 0;
        char32_t code = c;
        // With extra 1, s[i+1] must exist; the check keeps every continuation byte inside the
        // string.
        bool valid = extra > 0 && i + extra < s.size();
        if (valid) {
            // Keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
            // four.
            code = c & (0x3F >> extra);
            for (int k = 1; k <= extra; ++k) {
                unsigned char next = static_cast<unsigned char>(s[i + k]);
                if ((next & 0xC0) != 0x80)
                    valid = false;
                code = (code << 6) | (next & 0x3F);
            }
            valid = valid && code <= 0x10FFFF;
        }
        if (!valid) {
            out.push_back(c);   // ASCII, or a byte that starts no UTF-8 sequence: Latin-1
            ++i;
            continue;
        }
        // U+1F600 minus 0x10000 is 0xF600, giving 0xD83D then 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += extra + 1;
    }
    return out;
}

namespace {

// True when every character fits in one byte, so the string can be stored one byte per character.
bool isLatin1(const std::u16string& text)
{
    for (char16_t c : text)
        if (c > 0xFF)
            return false;
    return true;
}

// Writes the characters [from, from + count) as one byte or one 16-bit unit each; the caller
// passes wide when any of them exceeds 0xFF.
void putCharacters(std::string& out, const std::u16string& text, size_t from, size_t count, bool wide)
{
    for (size_t i = from; i < from + count; ++i) {
        if (wide)
            putU16(out, text[i]);
        else
            putU8(out, text[i]);
    }
}

// Row, column and cell format: the start of every cell record.
std::string cellHeader(uint16_t row, uint16_t column, uint16_t xf)
{
    std::string d;
    putU16(d, row);
    putU16(d, column);
    putU16(d, xf);
    return d;
}

} // namespace

// Throws rather than let the length field describe more than one record's worth; longer data must
// be split by the caller, as mergedCellsRecords and sstRecords do.
std::string biffRecord(uint16_t type, const std::string& data)
{
    if (data.size() > maxRecordData)
        throw Error("Enregistrement de classeur trop long.");
    std::string out;
    out.reserve(4 + data.size());
    putU16(out, type);
    putU16(out, static_cast<unsigned>(data.size()));
    out += data;
    return out;
}

// The count is one byte, or two with longCount, followed by the option byte: 1 for two bytes per
// character, 0 for one. Longer text is cut, so 300 characters with a one-byte count keep the first
// 255. The option flag is decided on the whole text, so a wide character beyond the cut still
// makes the kept part two-byte.
std::string biffString(const std::u16string& text, bool longCount)
{
    size_t limit = longCount ? 65535 : 255;
    size_t count = std::min(text.size(), limit);
    bool wide = !isLatin1(text);
    std::string out;
    if (longCount)
        putU16(out, static_cast<unsigned>(count));
    else
        putU8(out, static_cast<unsigned>(count));
    putU8(out, wide ? 1 : 0);
    putCharacters(out, text, 0, count, wide);
    return out;
}

std::string bofRecord(SubstreamType type)
{
    std::string d;
    putU16(d, 0x0600);                          // BIFF8
    putU16(d, static_cast<unsigned>(type));
    putU16(d, 0x0DBB);                          // build
    putU16(d, 0x07CC);                          // year
    putU32(d, 0);                               // file history
    putU32(d, 0x0006);                          // lowest version that reads everything
    return biffRecord(record::Bof, d);
}

std::string eofRecord() { return biffRecord(record::Eof, {}); }

std::string codepageRecord()
{
    std::string d;
    putU16(d, 1200);
    return biffRecord(record::Codepage, d);
}

std::string window1Record()
{
    std::string d;
    putU16(d, 0);            // left, twips
    putU16(d, 0);            // top
    putU16(d, 16000);        // width
    putU16(d, 9000);         // height
    putU16(d, 0x0038);       // horizontal and vertical scroll bars, sheet tabs shown
    putU16(d, 0);            // active sheet
    putU16(d, 0);            // first visible tab
    putU16(d, 1);            // selected sheets
    putU16(d, 600);          // tab bar width, 1/1000 of the window
    return biffRecord(record::Window1, d);
}

// The size is given in whole points and stored in twentieths: 10 points is written as 200.
std::string fontRecord(int points, bool bold, const std::u16string& name)
{
    std::string d;
    putU16(d, static_cast<unsigned>(points * 20));   // twips
    // Not italic, not struck out; bit 0 repeats the bold weight, as older readers look there.
    putU16(d, bold ? 0x0001 : 0);
    putU16(d, 0x7FFF);                               // automatic colour
    putU16(d, bold ? 700 : 400);                     // weight
    putU16(d, 0);                                    // no super/subscript
    putU8(d, 0);                                     // no underline
    putU8(d, 2);                                     // family: swiss
    putU8(d, 0);                                     // character set: ANSI
    putU8(d, 0);
    d += biffString(name, false);
    return biffRecord(record::Font, d);
}

std::string formatRecord(uint16_t index, const std::u16string& code)
{
    std::string d;
    putU16(d, index);
    d += biffString(code, true);
    return biffRecord(record::Format, d);
}

// font and numberFormat are indices the caller chose, and only the low three bits of
// horizontalAlignment are kept.
std::string xfRecord(const XfRecordData& xf)
{
    std::string d;
    putU16(d, xf.font);
    putU16(d, xf.numberFormat);
    // Locked; a style XF has no parent (0xFFF), a cell XF has the Normal style (0).
    putU16(d, xf.styleXf ? 0xFFF5 : 0x0001);
    putU8(d, (xf.horizontalAlignment & 0x07) | (2 << 4));   // vertical: bottom
    putU8(d, 0);                                            // no rotation
    putU8(d, 0);                                            // no indent
    // For a cell XF these bits mark which parts are set on the cell itself (font, alignment, and
    // the pattern when a fill is given); a style XF sets none.
    unsigned used = 0;
    if (xf.styleXf) {
        used = 0;
    } else {
        if (xf.fontUsed)
            used |= 0x08;
        if (xf.alignmentUsed)
            used |= 0x10;
        if (xf.fillColourIndex != 0)
            used |= 0x40;
    }
    putU8(d, used);
    putU32(d, 0);                                           // no borders
    // Fill index 0 means no fill; otherwise the pattern is solid with that colour in front, so
    // index 10 writes 10 | 64 << 7 = 8202.
    bool filled = xf.fillColourIndex != 0;
    putU32(d, filled ? (1u << 26) : 0);                     // solid pattern
    unsigned foreground = filled ? xf.fillColourIndex : 64; // 64: window text, 65: window background
    unsigned background = filled ? 64 : 65;
    putU16(d, foreground | (background << 7));
    return biffRecord(record::Xf, d);
}

std::string styleRecord()
{
    std::string d;
    putU16(d, 0x8000);      // built-in style over XF 0
    putU8(d, 0);            // Normal
    putU8(d, 0xFF);         // no outline level
    return biffRecord(record::Style, d);
}

// The name is cut to its first 31 UTF-16 units. bofOffset must be the stream position of that
// sheet's BOF, which is known only once everything before it is laid out.
std::string boundSheetRecord(const std::u16string& name, uint32_t bofOffset)
{
    std::string d;
    putU32(d, bofOffset);
    putU8(d, 0);            // visible
    putU8(d, 0);            // worksheet
    d += biffString(name.substr(0, 31), false);
    return biffRecord(record::BoundSheet, d);
}

std::string dimensionsRecord(uint32_t firstRow, uint32_t endRow, uint16_t firstColumn, uint16_t endColumn)
{
    std::string d;
    putU32(d, firstRow);
    putU32(d, endRow);
    putU16(d, firstColumn);
    putU16(d, endColumn);
    putU16(d, 0);
    return biffRecord(record::Dimensions, d);
}

std::string colInfoRecord(uint16_t firstColumn, uint16_t lastColumn, uint16_t width)
{
    std::string d;
    putU16(d, firstColumn);
    putU16(d, lastColumn);
    putU16(d, width);
    putU16(d, 15);          // the default cell XF
    putU16(d, 0x0002);      // width set by the user
    putU16(d, 0);
    return biffRecord(record::ColInfo, d);
}

// The top bit of height is cleared; 0x0100 is always set and 0x0040 is added for customHeight.
std::string rowRecord(uint16_t row, uint16_t firstColumn, uint16_t endColumn, uint16_t height, bool customHeight)
{
    std::string d;
    putU16(d, row);
    putU16(d, firstColumn);
    putU16(d, endColumn);
    putU16(d, height & 0x7FFF);
    putU16(d, 0);
    putU16(d, 0);
    putU16(d, 0x0100 | (customHeight ? 0x0040 : 0));
    putU16(d, 15);          // default XF of the row (not applied: no explicit format)
    return biffRecord(record::Row, d);
}

// sstIndex is a position in the list handed to sstRecords, so both must use the same order.
std::string labelSstRecord(uint16_t row, uint16_t column, uint16_t xf, uint32_t sstIndex)
{
    std::string d = cellHeader(row, column, xf);
    putU32(d, sstIndex);
    return biffRecord(record::LabelSst, d);
}

std::string numberRecord(uint16_t row, uint16_t column, uint16_t xf, double value)
{
    std::string d = cellHeader(row, column, xf);
    putDouble(d, value);
    return biffRecord(record::Number, d);
}

std::string blankRecord(uint16_t row, uint16_t column, uint16_t xf)
{
    std::string d = cellHeader(row, column, xf);
    return biffRecord(record::Blank, d);
}

namespace ptg {
constexpr unsigned Add = 0x03, Mul = 0x05, Num = 0x1F, AreaR = 0x25, FuncVarV = 0x42, RefV = 0x44;
constexpr unsigned RelativeRowAndColumn = 0xC000;
constexpr unsigned Sum = 4;     // the SUM function's number
} // namespace ptg

// Tokens are written in the order given, with no reordering, so formula.tokens must already be in
// postfix order, e.g. Area then Sum for a sum over a range.
std::string formulaTokens(const Formula& formula)
{
    std::string t;
    for (const FormulaToken& token : formula.tokens) {
        switch (token.kind) {
        case FormulaToken::Kind::Number:
            putU8(t, ptg::Num);
            putDouble(t, token.number);
            break;
        case FormulaToken::Kind::Reference:
            putU8(t, ptg::RefV);
            putU16(t, token.row);
            // The relative flags are OR'ed into the column word, so the column must leave its top
            // two bits clear.
            putU16(t, token.column | ptg::RelativeRowAndColumn);
            break;
        case FormulaToken::Kind::Area:
            putU8(t, ptg::AreaR);
            putU16(t, token.row);
            putU16(t, token.lastRow);
            putU16(t, token.column | ptg::RelativeRowAndColumn);
            putU16(t, token.lastColumn | ptg::RelativeRowAndColumn);
            break;
        case FormulaToken::Kind::Sum:
            putU8(t, ptg::FuncVarV);
            putU8(t, 1);            // one argument
            putU16(t, ptg::Sum);
            break;
        case FormulaToken::Kind::Add:
            putU8(t, ptg::Add);
            break;
        case FormulaToken::Kind::Multiply:
            putU8(t, ptg::Mul);
            break;
        }
    }
    return t;
}

std::string formulaRecord(uint16_t row, uint16_t column, uint16_t xf, double result, const Formula& formula)
{
    // The tokens are built first because their byte length is written ahead of them.
    std::string tokens = formulaTokens(formula);
    std::string d = cellHeader(row, column, xf);
    putDouble(d, result);
    putU16(d, 0);           // options: none
    putU32(d, 0);           // chn, unused
    putU16(d, static_cast<unsigned>(tokens.size()));
    d += tokens;
    return biffRecord(record::Formula, d);
}

// Each range takes 8 bytes and the count 2, so a full record of 1026 ranges holds 8210 bytes. 2000
// ranges give two records of 1026 and 974; no ranges give no record.
std::string mergedCellsRecords(const std::vector<MergeRange>& ranges)
{
    constexpr size_t perRecord = 1026;
    std::string out;
    for (size_t from = 0; from < ranges.size(); from += perRecord) {
        size_t count = std::min(perRecord, ranges.size() - from);
        std::string d;
        putU16(d, static_cast<unsigned>(count));
        for (size_t i = from; i < from + count; ++i) {
            putU16(d, ranges[i].firstRow);
            putU16(d, ranges[i].lastRow);
            putU16(d, ranges[i].firstColumn);
            putU16(d, ranges[i].lastColumn);
        }
        out += biffRecord(record::MergedCells, d);
    }
    return out;
}

std::string window2Record()
{
    std::string d;
    // Grid lines, headers, zero values, default grid colour, outline symbols, sheet
    // selected and shown.
    putU16(d, 0x06B6);
    putU16(d, 0);           // top row
    putU16(d, 0);           // left column
    putU32(d, 64);          // grid colour: automatic
    putU16(d, 0);           // zoom of the page-break preview: default
    putU16(d, 0);           // zoom of the normal view: default
    putU32(d, 0);
    return biffRecord(record::Window2, d);
}

// The two totals come first, then each string as a 16-bit count, an option byte and its
// characters, packed into one SST record and as many CONTINUE records as needed. Strings longer
// than 65535 characters are cut. A string split across records repeats its option byte at the
// start of the CONTINUE, and a string's header is never separated from its first character.
std::string sstRecords(const std::vector<std::u16string>& strings, uint32_t totalUses)
{
    std::string out;
    std::string data;
    bool first = true;
    // The first call emits the SST record and every later call a CONTINUE record.
    auto flush = [&] {
        out += biffRecord(first ? record::Sst : record::Continue, data);
        first = false;
        data.clear();
    };
    putU32(data, totalUses);
    putU32(data, static_cast<uint32_t>(strings.size()));
    for (const std::u16string& s : strings) {
        size_t count = std::min<size_t>(s.size(), 65535);
        bool wide = !isLatin1(s);
        size_t charBytes = wide ? 2 : 1;
        // The 3-byte header and the first character stay together.
        if (data.size() + 3 + (count ? charBytes : 0) > maxRecordData)
            flush();
        putU16(data, static_cast<unsigned>(count));
        putU8(data, wide ? 1 : 0);
        size_t done = 0;
        while (done < count) {
            // Only whole characters fit: with two-byte characters and an odd byte left, that byte
            // stays unused rather than split a character.
            size_t room = (maxRecordData - data.size()) / charBytes;
            size_t n = std::min(room, count - done);
            putCharacters(data, s, done, n, wide);
            done += n;
            if (done < count) {
                flush();
                putU8(data, wide ? 1 : 0);   // the characters go on after their flag
            }
        }
    }
    // The last part always holds at least the totals or the last string's header, so it is never
    // empty.
    flush();
    return out;
}

} // namespace kelvo::xls

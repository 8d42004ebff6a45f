// Each record against the byte layout of the BIFF8 format: type, length, then the fields in
// order, little-endian.

#include "output/xls/biffrecords.h"
#include "output/xls/bytes.h"

#include "hex.h"

#include <gtest/gtest.h>

using namespace kelvo::xls;

namespace {

// One row of the layout table: the bytes produced and the hex expected of them.
struct RecordCase {
    const char* name;
    std::string bytes;
    const char* expected;
};

// Sets font, alignment and fill, turning on the used flag for font and alignment. The case name
// calls the result bold centred grey.
XfRecordData headingXf()
{
    XfRecordData xf;
    xf.font = 5;
    xf.fontUsed = true;
    xf.horizontalAlignment = 2;
    xf.alignmentUsed = true;
    xf.fillColourIndex = 55;
    return xf;
}

// Set beside the default cell XF in the table, this shows what the styleXf flag alone changes.
XfRecordData styleXf()
{
    XfRecordData xf;
    xf.styleXf = true;
    return xf;
}

} // namespace

TEST(BiffRecords, MatchTheFormatsLayout)
{
    // Each case holds a writer's output next to its expected bytes, written as hex.
    const RecordCase cases[] = {
        {"BOF globals", bofRecord(SubstreamType::WorkbookGlobals),
         "09 08 10 00 00 06 05 00 BB 0D CC 07 00 00 00 00 06 00 00 00"},
        {"BOF worksheet", bofRecord(SubstreamType::Worksheet),
         "09 08 10 00 00 06 10 00 BB 0D CC 07 00 00 00 00 06 00 00 00"},
        {"EOF", eofRecord(), "0A 00 00 00"},
        {"CODEPAGE 1200", codepageRecord(), "42 00 02 00 B0 04"},
        {"WINDOW1", window1Record(), "3D 00 12 00 00 00 00 00 80 3E 28 23 38 00 00 00 00 00 01 00 58 02"},
        {"FONT Arial 12 bold", fontRecord(12, true),
         "31 00 15 00 F0 00 01 00 FF 7F BC 02 00 00 00 02 00 00 05 00 41 72 69 61 6C"},
        {"FONT Arial 9", fontRecord(9, false),
         "31 00 15 00 B4 00 00 00 FF 7F 90 01 00 00 00 02 00 00 05 00 41 72 69 61 6C"},
        {"FORMAT 164 0.00", formatRecord(164, u"0.00"), "1E 04 09 00 A4 00 04 00 00 30 2E 30 30"},
        {"XF style", xfRecord(styleXf()),
         "E0 00 14 00 00 00 00 00 F5 FF 20 00 00 00 00 00 00 00 00 00 00 00 C0 20"},
        {"XF cell, bold centred grey", xfRecord(headingXf()),
         "E0 00 14 00 05 00 00 00 01 00 22 00 00 58 00 00 00 00 00 00 00 04 37 20"},
        {"XF cell, default", xfRecord(XfRecordData{}),
         "E0 00 14 00 00 00 00 00 01 00 20 00 00 00 00 00 00 00 00 00 00 00 C0 20"},
        {"STYLE Normal", styleRecord(), "93 02 04 00 00 80 00 FF"},
        {"BOUNDSHEET Projet", boundSheetRecord(u"Projet", 0x1234),
         "85 00 0E 00 34 12 00 00 00 00 06 00 50 72 6F 6A 65 74"},
        {"DIMENSIONS rows 1-19, A-F", dimensionsRecord(0, 19, 0, 6),
         "00 02 0E 00 00 00 00 00 13 00 00 00 00 00 06 00 00 00"},
        {"COLINFO B 51 characters", colInfoRecord(1, 1, 51 * 256),
         "7D 00 0C 00 01 00 01 00 00 33 0F 00 02 00 00 00"},
        {"ROW 8 default height", rowRecord(7, 0, 6, 255, false),
         "08 02 10 00 07 00 00 00 06 00 FF 00 00 00 00 00 00 01 0F 00"},
        {"ROW 1 taller", rowRecord(0, 1, 2, 312, true),
         "08 02 10 00 00 00 01 00 02 00 38 01 00 00 00 00 40 01 0F 00"},
        {"LABELSST", labelSstRecord(5, 1, 17, 3), "FD 00 0A 00 05 00 01 00 11 00 03 00 00 00"},
        {"NUMBER 2", numberRecord(7, 2, 15, 2.0), "03 02 0E 00 07 00 02 00 0F 00 00 00 00 00 00 00 00 40"},
        {"BLANK", blankRecord(6, 5, 18), "01 02 06 00 06 00 05 00 12 00"},
        {"FORMULA =C8*E8", formulaRecord(7, 5, 15, 25.0, parseFormula("=C8*E8")),
         "06 00 21 00 07 00 05 00 0F 00 00 00 00 00 00 00 39 40 00 00 00 00 00 00 0B 00 "
         "44 07 00 02 C0 44 07 00 04 C0 05"},
        {"MERGEDCELLS B6:F6", mergedCellsRecords({{5, 5, 1, 5}}), "E5 00 0A 00 01 00 05 00 05 00 01 00 05 00"},
        {"WINDOW2", window2Record(), "3E 02 12 00 B6 06 00 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00"},
        {"SST Latin-1 and UTF-16", sstRecords({u"Projet", u"\u00E9\u20AC"}, 3),
         "FC 00 18 00 03 00 00 00 02 00 00 00 06 00 00 50 72 6F 6A 65 74 02 00 01 E9 00 AC 20"},
    };
    // The case name in the message tells which record failed.
    for (const RecordCase& c : cases)
        EXPECT_EQ(hex(c.bytes), c.expected) << c.name;
}

TEST(BiffRecords, FormulaTokensOfTheLotTotal)
{
    // Two areas, each summed by SUM (function 4, one argument), then added.
    EXPECT_EQ(hex(formulaTokens(parseFormula("=Sum(F8:F9)+Sum(F14:F16)"))),
              "25 07 00 08 00 05 C0 05 C0 42 01 04 00 25 0D 00 0F 00 05 C0 05 C0 42 01 04 00 03");
}

TEST(BiffRecords, TextIsEightBitOnlyWhenEveryCharacterIsLatin1)
{
    // Every character is Latin-1, so the text is stored one byte per character.
    EXPECT_EQ(hex(biffString(utf16("Qté"), false)), "03 00 51 74 E9");
    EXPECT_EQ(hex(biffString(utf16("m²€"), true)), "03 00 01 6D 00 B2 00 AC 20");
    // A byte that is not UTF-8 is kept as the Latin-1 character it names.
    EXPECT_EQ(utf16(std::string("a\xE9z")), u"a\u00E9z");
    // A four-byte UTF-8 character becomes two UTF-16 units, a surrogate pair.
    EXPECT_EQ(utf16("\xF0\x9F\x98\x80"), u"\U0001F600");
}

TEST(BiffRecords, MergedCellsSplitAfter1026Ranges)
{
    // 1030 ranges, four more than one record holds.
    std::vector<MergeRange> ranges(1030, MergeRange{1, 1, 1, 5});
    std::string bytes = mergedCellsRecords(ranges);
    // Two records, each with a 4-byte header and a 2-byte count: 1026 ranges of 8 bytes in the
    // first and the other 4 in the second.
    ASSERT_EQ(bytes.size(), 4 + 2 + 1026 * 8 + 4 + 2 + 4 * 8);
    EXPECT_EQ(hex(bytes.substr(0, 6)), "E5 00 12 20 02 04");             // 8210 bytes, 1026 ranges
    // The second record starts just after the first, with 2 + 4 x 8 = 34 bytes of data.
    EXPECT_EQ(hex(bytes.substr(4 + 2 + 1026 * 8, 6)), "E5 00 22 00 04 00");
}

namespace {

// One record as split from a byte stream: its type and its data without the header.
struct Record {
    uint16_t type;
    std::string data;
};

// Walks the stream by headers of a 2-byte type and a 2-byte length, both little-endian. It stops
// when fewer than 4 bytes are left; substr cuts a data length that runs past the end.
std::vector<Record> splitRecords(const std::string& bytes)
{
    std::vector<Record> out;
    for (size_t at = 0; at + 4 <= bytes.size();) {
        uint16_t type = static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
        size_t length = static_cast<unsigned char>(bytes[at + 2]) | static_cast<unsigned char>(bytes[at + 3]) << 8;
        out.push_back({type, bytes.substr(at + 4, length)});
        at += 4 + length;
    }
    return out;
}

} // namespace

TEST(BiffRecords, SharedStringsGoOnInContinueRecords)
{
    // A long 8-bit string fills the SST record to 8224 bytes; its last characters go on
    // in a CONTINUE record behind a flag byte 0.
    {
        // A single 10000-character string, too long for one SST record.
        auto records = splitRecords(sstRecords({std::u16string(10000, u'a')}, 1));
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].type, record::Sst);
        EXPECT_EQ(records[0].data.size(), 8224u);
        EXPECT_EQ(records[1].type, record::Continue);
        // The first record holds 8224 - 11 characters after 8 bytes of SST counts and the string's
        // 3-byte header. The remaining 1787 follow the flag byte: 1788 bytes.
        EXPECT_EQ(records[1].data.size(), 1u + 10000 - (8224 - 11));
        EXPECT_EQ(records[1].data[0], '\0');
    }
    // A string header never splits: with 3 bytes left, the UTF-16 string starts the
    // CONTINUE record with its own header.
    {
        auto records = splitRecords(sstRecords({std::u16string(8210, u'a'), u"\u20AC\u20AC"}, 2));
        ASSERT_EQ(records.size(), 2u);
        // 8 + 3 + 8210 = 8221 bytes, which leaves 3 of the 8224.
        EXPECT_EQ(records[0].data.size(), 8u + 3 + 8210);
        EXPECT_EQ(hex(records[1].data), "02 00 01 AC 20 AC 20");
    }
    // UTF-16 characters never split: 10 bytes left take 5 characters, the rest follows
    // behind a flag byte 1.
    {
        // 8 + 3 + 8200 = 8211 bytes. Of the 13 left, the second string's 3-byte header and 5
        // characters (10 bytes) fit; the other 3 characters follow.
        auto records = splitRecords(sstRecords({std::u16string(8200, u'a'), std::u16string(8, u'\u20AC')}, 2));
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].data.size(), 8224u);
        EXPECT_EQ(hex(records[1].data), "01 AC 20 AC 20 AC 20");
    }
}

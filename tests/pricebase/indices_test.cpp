// The index tables and "indices.xml".

#include "base/error.h"
#include "pricebase/indices.h"

#include <gtest/gtest.h>

using namespace kelvo;

TEST(Indices, WriteThenReadKeepsNonZeroValuesToTwoDecimals)
{
    IndexTables tables;
    tables.TP01[0] = {"2008-01", 612.3};
    // A zero value marks an empty entry, which is skipped on writing.
    tables.TP01[1] = {"2008-02", 0.0}; // empty entry: not written
    tables.TP01[2] = {"2008-03", 615.456};
    tables.TP01[255] = {"2029-04", 700.0}; // the last position is never written
    tables.TP09[0] = {"2008-01", 598.1};
    // Values are written with two decimals, so 612.3 becomes 612.30 and 615.456 becomes 615.46.
    const std::string xml = indicesXml(tables);
    EXPECT_EQ(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<indices>\n\t<tp01>\n"
                   "\t\t<item>\n\t\t\t<date>2008-01</date>\n\t\t\t<valeur>612.30</valeur>\n\t\t</item>\n"
                   "\t\t<item>\n\t\t\t<date>2008-03</date>\n\t\t\t<valeur>615.46</valeur>\n\t\t</item>\n"
                   "\t</tp01>\n\t<tp09>\n"
                   "\t\t<item>\n\t\t\t<date>2008-01</date>\n\t\t\t<valeur>598.10</valeur>\n\t\t</item>\n"
                   "\t</tp09>\n</indices>\n");

    // Items fill positions from 0 in the order read. The skipped entry closes up, so "2008-03"
    // lands at position 1 and position 2 stays zero.
    const IndexTables read = parseIndices(xml, "indices.xml", IndexTables{});
    EXPECT_EQ(read.TP01[0].valeur, 612.3);
    EXPECT_EQ(read.TP01[1].date, "2008-03"); // items take positions in order
    EXPECT_EQ(read.TP01[1].valeur, 615.46);
    EXPECT_EQ(read.TP01[2].valeur, 0.0);
    EXPECT_EQ(read.TP09[0].valeur, 598.1);
    // Writing what was read and reading it again gives the same text.
    EXPECT_EQ(indicesXml(parseIndices(indicesXml(read), "indices.xml", IndexTables{})), indicesXml(read));
}

TEST(Indices, ReadingOverwritesOnlyThePositionsItReads)
{
    IndexTables current;
    current.TP01[0] = {"old", 1.0};
    current.TP01[1] = {"old", 2.0};
    current.TP09[5] = {"old", 3.0};
    // The result starts from a copy of current and is returned. current itself is left unchanged.
    const IndexTables read = parseIndices("<indices><tp01><x/><item><date>2010-01</date><valeur>7,5</valeur></item>"
                                          "<autre><date>2010-02</date><valeur></valeur></autre></tp01></indices>",
                                          "indices.xml", current);
    EXPECT_EQ(read.TP01[0].valeur, 7.5);         // "," read as the decimal separator
    EXPECT_EQ(read.TP01[1].date, "2010-02");     // a following sibling counts whatever its name
    EXPECT_EQ(read.TP01[1].valeur, 0.0);         // empty text reads 0
    EXPECT_EQ(read.TP09[5].valeur, 3.0);         // no <tp09>: that table is kept
    EXPECT_EQ(current.TP01[0].valeur, 1.0);
}

TEST(Indices, AtMost256ItemsAreRead)
{
    std::string xml = "<indices><tp01>";
    // 300 items with values 1 to 300, so position k holds k + 1.
    for (int k = 0; k < 300; ++k)
        xml += "<item><date>d" + std::to_string(k) + "</date><valeur>" + std::to_string(k + 1) + "</valeur></item>";
    xml += "</tp01></indices>";
    const IndexTables read = parseIndices(xml, "indices.xml", IndexTables{});
    EXPECT_EQ(read.TP01[255].date, "d255");
    // Item 256 (value 256) fills the last position, and latestValue returns it.
    EXPECT_EQ(latestValue(read.TP01), 256.0);
}

TEST(Indices, ValueAtADateComparesExactTexts)
{
    IndexTable table;
    table[0] = {"2008-01", 612.3};
    table[1] = {"2008-02", 613.0};
    // Two entries share "2008-02". The first one, 613, is the one found.
    table[2] = {"2008-02", 999.0};
    EXPECT_EQ(valueAtDate(table, "2008-01"), 612.3);
    // No normalising: "2008-1" does not match "2008-01", and a date with no match gives 0.
    EXPECT_EQ(valueAtDate(table, "2008-1"), 0.0);
    EXPECT_EQ(valueAtDate(table, "2008-02"), 613.0);
    EXPECT_EQ(valueAtDate(table, "2009-01"), 0.0);
}

TEST(Indices, LatestValue)
{
    IndexTable table;
    EXPECT_EQ(latestValue(table), 0.0);
    table[0] = {"2008-01", 612.3};
    EXPECT_EQ(latestValue(table), 612.3); // only position 0
    table[1] = {"2008-02", 613.0};
    table[2] = {"2008-03", 614.5};
    EXPECT_EQ(latestValue(table), 614.5);
    // A zero value counts as empty, so the latest falls back to position 1.
    table[2].valeur = 0.0;
    EXPECT_EQ(latestValue(table), 613.0);
}

TEST(Indices, MalformedFilesAreRefused)
{
    // Each text is refused with an Error naming the path: empty input, an unclosed element, a root
    // other than <indices>, and a value "6l2" that does not convert.
    const char* const texts[] = {"", "<indices><tp01>", "<dpgf/>",
                                 "<indices><tp01><item><valeur>6l2</valeur></item></tp01></indices>"};
    for (const char* text : texts) {
        try {
            parseIndices(text, "/opt/kelvo/indices.xml", IndexTables{});
            ADD_FAILURE() << text;
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find("/opt/kelvo/indices.xml"), std::string::npos) << error.what();
        }
    }
}

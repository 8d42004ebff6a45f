// The road-element catalogue file.

#include "calc/elementcatalogue.h"

#include <gtest/gtest.h>

using namespace kelvo;

TEST(ElementCatalogue, ColumnsByNameCodePageAndWidths)
{
    // Columns in another order, one unknown column, a short row, a blank line, CR LF and LF,
    // Windows-1252 text, a designation longer than its 50 characters.
    const std::string file = "TYPE\tCOULEUR\tFAMI\tDESI\tDIAM\r\n"
                             "V60\trouge\tVoirie\tVoirie l\xe9g\xe8re\t\r\n"
                             "\r\n"
                             "V916\tbleu\tReseau\n"
                             "V1\t\tBordure\t" + std::string(60, 'x') + "\t\n";
    const std::vector<TypFamRow> rows = parseElementCatalogue(file);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].TYPE, "V60");
    EXPECT_EQ(rows[0].FAMI, "Voirie");
    EXPECT_EQ(rows[0].DESI, "Voirie légère");
    EXPECT_EQ(rows[0].LABEL, "");
    EXPECT_EQ(rows[1].FAMI, "Reseau");
    EXPECT_EQ(rows[1].DESI, "");
    EXPECT_EQ(rows[2].DESI, std::string(50, 'x'));
    EXPECT_TRUE(parseElementCatalogue("").empty());
}

// Whole workbooks read back by an independent reader (python3-xlrd).

#include "output/xls/sheet.h"
#include "output/xls/xlsxoutput.h"
#include "output/xls/xlswriter.h"

#include "readback.h"

#include "base/error.h"
#include "base/safefile.h"

#include <gtest/gtest.h>

using namespace kelvo::xls;
using kelvo::test::Json;

namespace {

// Texts in and out of Latin-1, numbers, formulas over them, a merge, styles, a width.
Sheet sampleSheet()
{
    // style() returns an index that the setters take. Coordinates are zero-based (row, column), so
    // setText(0, 1) writes B1.
    Sheet sheet("Projet");
    int title = sheet.style({.bold = true, .fontSize = 12});
    int grey = sheet.style({.bold = true, .alignment = HorizontalAlignment::Centre, .fillColour = 48});
    int lavender = sheet.style({.fontSize = 9, .alignment = HorizontalAlignment::Centre, .fillColour = 24});
    sheet.setText(0, 1, "Titre : Lotissement « Les Tilleuls »", title);
    sheet.setText(1, 1, "Phase : m² — 2 € ≠ Ω", title);
    sheet.setText(5, 1, "TERRASSEMENTS", grey);
    for (int c = 2; c <= 5; ++c)
        sheet.setBlank(5, c, grey);
    // Bounds are inclusive: rows 5..5 and columns 1..5. xlrd reads them back as (5, 6, 1, 6).
    sheet.merge({5, 5, 1, 5});
    sheet.setText(6, 0, "N°Prix", lavender);
    sheet.setBlank(6, 5, lavender);
    sheet.setNumber(7, 2, 3);
    sheet.setNumber(7, 4, 12.5);
    sheet.setFormula(7, 5, "=C8*E8");
    sheet.setNumber(8, 2, 2);
    sheet.setNumber(8, 4, 0.1);
    sheet.setFormula(8, 5, "=C9*E9");
    // Function names are accepted in any case and read back as SUM. Values: F8 = 3 × 12.5 = 37.5,
    // F9 = 2 × 0.1 = 0.2, F11 = (37.5 + 0.2) + 37.5 = 75.2.
    sheet.setFormula(10, 5, "=Sum(F8:F9)+Sum(F8:F8)", title);
    sheet.setColumnWidth(1, 51);
    // Called last, after every cell is set. This is what the tests below rely on: numericValue of
    // the formula cells and the formula results read back from the written file.
    sheet.computeFormulas();
    return sheet;
}

} // namespace

TEST(Workbook, FormulasCarryTheirResults)
{
    Sheet sheet = sampleSheet();
    EXPECT_DOUBLE_EQ(sheet.numericValue(7, 5), 37.5);
    EXPECT_DOUBLE_EQ(sheet.numericValue(8, 5), 0.2);
    EXPECT_DOUBLE_EQ(sheet.numericValue(10, 5), 75.2);
    // Parsing drops the leading '=' and the spaces, and writes names and references in upper case.
    EXPECT_EQ(formulaText(parseFormula("=Sum(F8:F9)+Sum(F14:F16)")), "SUM(F8:F9)+SUM(F14:F16)");
    EXPECT_EQ(formulaText(parseFormula("= c8 * e8")), "C8*E8");
}

TEST(Workbook, RefusesFormulasItCannotWrite)
{
    // Refused in turn: no leading '=', nothing after it, row 0, a dangling operator, a function
    // other than SUM, row 65537 (an xls sheet has 65536 rows), and two references with no operator
    // between them.
    for (const char* text : {"C8*E8", "=", "=C0", "=C8*", "=Max(F1:F2)", "=IV65537", "=C8 E8"})
        EXPECT_THROW(parseFormula(text), kelvo::Error) << text;
}

TEST(Workbook, XlsReadsBackWithXlrd)
{
    SKIP_WITHOUT_XLRD();
    kelvo::test::ScratchFolder folder;
    std::string path = folder.file("sample.xls");
    // writeXls returns the file's bytes, and writeFileAtomically puts them at path.
    kelvo::writeFileAtomically(path, writeXls(sampleSheet()));
    Json book = kelvo::test::readBack(path);
    ASSERT_EQ(book["sheets"].size(), 1u);
    EXPECT_EQ(book["sheets"][0].text(), "Projet");
    const Json& cells = book["cells"];
    EXPECT_EQ(cells["B1"]["value"].text(), "Titre : Lotissement « Les Tilleuls »");
    EXPECT_EQ(cells["B2"]["value"].text(), "Phase : m² — 2 € ≠ Ω");
    EXPECT_TRUE(cells["B1"]["bold"].boolean());
    EXPECT_EQ(cells["B1"]["size"].number(), 12);
    EXPECT_EQ(cells["B1"]["font"].text(), "Arial");
    EXPECT_EQ(cells["A7"]["value"].text(), "N°Prix");
    EXPECT_EQ(cells["A7"]["size"].number(), 9);
    EXPECT_FALSE(cells["A7"]["bold"].boolean());
    EXPECT_EQ(cells["A7"]["align"].number(), 2);
    // The palette's grey (150,150,150) and lavender (204,204,255).
    EXPECT_EQ(cells["B6"]["fill"].number(), 55);
    EXPECT_EQ(cells["B6"]["fillRgb"][0].number(), 150);
    EXPECT_EQ(cells["A7"]["fillRgb"][0].number(), 204);
    EXPECT_EQ(cells["A7"]["fillRgb"][2].number(), 255);
    EXPECT_EQ(cells["F7"]["type"].text(), "blank");
    EXPECT_EQ(cells["F7"]["fill"].number(), 31);
    EXPECT_EQ(cells["F8"]["value"].number(), 37.5);
    EXPECT_EQ(cells["F11"]["value"].number(), 75.2);
    EXPECT_EQ(book["formulas"]["F8"].text(), "C8*E8");
    EXPECT_EQ(book["formulas"]["F11"].text(), "SUM(F8:F9)+SUM(F8:F8)");
    ASSERT_EQ(book["merges"].size(), 1u);
    EXPECT_EQ(book["merges"][0][0].number(), 5);
    EXPECT_EQ(book["merges"][0][3].number(), 6);
    EXPECT_EQ(book["widths"]["1"].number(), 51 * 256);
}

TEST(Workbook, XlsOfManyStringsAndRowsReadsBack)
{
    SKIP_WITHOUT_XLRD();
    // Enough distinct texts for the shared strings to need CONTINUE records, UTF-16 ones
    // among them, and an empty sheet whose stream goes to the mini stream.
    Sheet sheet("Projet");
    // When r % 3 is non-zero the text gets " ≥ €", characters outside Latin-1. So about two texts
    // in three need UTF-16, while the multiples of 3 get " é".
    for (int r = 0; r < 3000; ++r)
        sheet.setText(r, 0, "Article n° " + std::to_string(r) + (r % 3 ? " ≥ €" : " é"));
    sheet.computeFormulas();
    kelvo::test::ScratchFolder folder;
    std::string path = folder.file("many.xls");
    kelvo::writeFileAtomically(path, writeXls(sheet));
    Json book = kelvo::test::readBack(path);
    EXPECT_EQ(book["cells"]["A1"]["value"].text(), "Article n° 0 é");
    // A2000 is zero-based row 1999. 1999 % 3 = 1, so it carries " ≥ €". Row 2999 has remainder 2,
    // the same suffix. Row 0 gets " é".
    EXPECT_EQ(book["cells"]["A2000"]["value"].text(), "Article n° 1999 ≥ €");
    EXPECT_EQ(book["cells"]["A3000"]["value"].text(), "Article n° 2999 ≥ €");

    std::string empty = folder.file("empty.xls");
    Sheet blank("Projet");
    std::string bytes = writeXls(blank);
    // Under 4096 bytes, the compound file format stores the stream in the mini stream.
    EXPECT_LT(workbookStream(blank).size(), 4096u);
    kelvo::writeFileAtomically(empty, bytes);
    EXPECT_EQ(kelvo::test::readBack(empty)["sheets"][0].text(), "Projet");
}

TEST(Workbook, XlsxReadsBackWithXlrd)
{
    SKIP_WITHOUT_XLRD();
    kelvo::test::ScratchFolder folder;
    std::string path = folder.file("sample.xlsx");
    kelvo::writeFileAtomically(path, writeXlsx(sampleSheet()));
    Json book = kelvo::test::readBack(path);
    EXPECT_EQ(book["sheets"][0].text(), "Projet");
    EXPECT_EQ(book["cells"]["B2"]["value"].text(), "Phase : m² — 2 € ≠ Ω");
    EXPECT_EQ(book["cells"]["F8"]["value"].number(), 37.5);
    EXPECT_EQ(book["cells"]["F11"]["value"].number(), 75.2);
    EXPECT_EQ(book["formulas"]["F8"].text(), "C8*E8");
    EXPECT_EQ(book["formulas"]["F11"].text(), "SUM(F8:F9)+SUM(F8:F8)");
    ASSERT_EQ(book["merges"].size(), 1u);
    EXPECT_EQ(book["merges"][0][2].number(), 1);
}

// The DPGF workbook: the row walk on the two-chapter example, read back by python3-xlrd for
// both formats, and the sheet itself for the lines that show only their number and title.

#include "output/xls/dpgfexport.h"

#include "readback.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

using namespace kelvo;
using kelvo::test::Json;

namespace {

// Builds a chapter heading. ID and RACINE both hold the code, and article() takes its RACINE from
// the first two characters of its own id, so "0101" and "0102" fall under "01". No quantity, unit
// or price is set.
ReportLine heading(const std::string& code, const std::string& name)
{
    ReportLine line;
    line.H1 = true;
    line.ID = line.RACINE = code;
    line.TITRE = name;
    return line;
}

// Builds an active, shown article (ACTIF 1, SHOWFLAG true) under the chapter named by the first
// two characters of its id. A trailing capital letter marks a sub-line of the article without that
// letter.
ReportLine article(const std::string& id, const std::string& title, double quantity, const std::string& unit,
                   double price)
{
    ReportLine line;
    line.ID = id;
    line.RACINE = id.substr(0, 2);
    line.TITRE = title;
    line.QTE = quantity;
    line.UNITE = unit;
    line.PU = price;
    line.ACTIF = 1;
    line.SHOWFLAG = true;
    // Example: "0202A" ends in 'A', so its PARENT is "0202". "0101" ends in a digit, so PARENT
    // keeps its default. In the exported sheet the sub-line shows only its letter ("A" in A16).
    if (!id.empty() && id.back() >= 'A' && id.back() <= 'Z')
        line.PARENT = id.substr(0, id.size() - 1);
    return line;
}

// Two chapters with two and three lines; quantities 2.5, 3.5 and 0.4; a sub-line with
// neither quantity nor price.
std::vector<ReportLine> twoChapters()
{
    // The exporter walks these lines in order, so each heading must come before its articles.
    return {
        heading("01", "TERRASSEMENTS"),
        article("0101", "Décapage de la terre végétale", 120, "m²", 2.5),
        article("0102", "Déblais en pleine masse", 2.5, "m3", 10),
        heading("02", "VOIRIE"),
        article("0201", "Bordure T2 « granit »", 3.5, "ml", 20.456),
        article("0202", "Regard de visite", 0.4, "u", 5),
        article("0202A", "Tampon fonte", 0, "u", 0),
    };
}

// EXPECT_TRUE rather than ASSERT_TRUE, so a failed export still reports its error text and the
// read-back runs. The xls and xlsx tests differ only in the name they pass here.
Json exportAndRead(const kelvo::test::ScratchFolder& folder, const std::string& name, bool vierge)
{
    std::string path = folder.file(name);
    std::string error;
    EXPECT_TRUE(ExportDPGFToExcel(twoChapters(), path, "Lotissement Les Tilleuls", "APD", vierge, error)) << error;
    return kelvo::test::readBack(path);
}

// For a text cell, number is an unused 0. For a numeric cell, text is nullptr and number is
// compared to within 1e-9.
struct Expected {
    const char* cell;
    const char* text;       // or nullptr for a number
    double number;
};

// The ASSERT_TRUE returns only from this helper: the first missing cell stops the remaining checks
// in the list, not the test.
void expectCells(const Json& cells, const std::vector<Expected>& expected, const std::string& file)
{
    for (const Expected& e : expected) {
        ASSERT_TRUE(cells.has(e.cell)) << file << " " << e.cell;
        if (e.text) {
            EXPECT_EQ(cells[e.cell]["type"].text(), "text") << file << " " << e.cell;
            EXPECT_EQ(cells[e.cell]["value"].text(), e.text) << file << " " << e.cell;
        } else {
            EXPECT_EQ(cells[e.cell]["type"].text(), "number") << file << " " << e.cell;
            EXPECT_NEAR(cells[e.cell]["value"].number(), e.number, 1e-9) << file << " " << e.cell;
        }
    }
}

// Worked values: 120 × 2.5 = 300 and 2 × 10 = 20, so chapter 01 totals 320. Quantity 2.5 reads
// back as 2 and 3.5 as 4, so halves go to the even whole number. Quantity 0.4 becomes 0. Price
// 20.456 is kept to two decimals, 20.46, giving 4 × 20.46 = 81.84. The lot total is 320 + 81.84 =
// 401.84. Rows 11 and 18 stay empty between the blocks.
const std::vector<Expected> kPricedCells = {
    {"B1", "Titre : Lotissement Les Tilleuls", 0}, {"B2", "Phase : APD", 0},
    {"A6", "01", 0}, {"B6", "TERRASSEMENTS", 0},
    {"A7", "N°Prix", 0}, {"B7", "LIBELLE", 0}, {"C7", "Quantité", 0}, {"D7", "Unité", 0}, {"E7", "Prix Unitaire", 0},
    {"A8", "0101", 0}, {"B8", "Décapage de la terre végétale", 0}, {"C8", nullptr, 120}, {"D8", "m²", 0},
    {"E8", nullptr, 2.5}, {"F8", nullptr, 300},
    {"A9", "0102", 0}, {"B9", "Déblais en pleine masse", 0}, {"C9", nullptr, 2}, {"D9", "m3", 0}, {"E9", nullptr, 10}, {"F9", nullptr, 20},
    {"E10", "Montant Chapitre HT", 0}, {"F10", nullptr, 320},
    {"A12", "02", 0}, {"B12", "VOIRIE", 0}, {"A13", "N°Prix", 0}, {"B13", "LIBELLE", 0},
    {"C13", "Quantité", 0}, {"D13", "Unité", 0}, {"E13", "Prix Unitaire", 0},
    {"A14", "0201", 0}, {"B14", "Bordure T2 « granit »", 0}, {"C14", nullptr, 4}, {"D14", "ml", 0},
    {"E14", nullptr, 20.46},
    {"F14", nullptr, 81.84},
    {"A15", "0202", 0}, {"B15", "Regard de visite", 0}, {"C15", nullptr, 0}, {"D15", "u", 0}, {"E15", nullptr, 5}, {"F15", nullptr, 0},
    {"A16", "A", 0}, {"B16", "Tampon fonte", 0}, {"C16", nullptr, 0}, {"D16", "u", 0}, {"E16", nullptr, 0},
    {"F16", nullptr, 0},
    {"E17", "Montant Chapitre HT", 0}, {"F17", nullptr, 81.84},
    {"E19", "Montant Total lot HT", 0}, {"F19", nullptr, 401.84},
};

// The lot total in F19 sums each chapter's article range again instead of referring to the chapter
// totals in F10 and F17.
const std::map<std::string, std::string> kFormulas = {
    {"F8", "C8*E8"}, {"F9", "C9*E9"}, {"F10", "SUM(F8:F9)"}, {"F14", "C14*E14"}, {"F15", "C15*E15"},
    {"F16", "C16*E16"}, {"F17", "SUM(F14:F16)"}, {"F19", "SUM(F8:F9)+SUM(F14:F16)"},
};

void expectFormulas(const Json& book, const std::string& file)
{
    for (const auto& [cell, text] : kFormulas)
        EXPECT_EQ(book["formulas"][cell].text(), text) << file << " " << cell;
}

// Nothing is written outside the cells listed and the coloured blanks.
void expectNothingElse(const Json& cells, const std::vector<Expected>& expected, const std::string& file)
{
    // Every cell not listed in expected must be blank. Blanks exist only where a style such as a
    // heading fill is laid.
    std::set<std::string> known;
    for (const Expected& e : expected)
        known.insert(e.cell);
    // Takes the cells value as a JSON object. std::get throws std::bad_variant_access if the
    // read-back gave anything else.
    const auto& object = *std::get<std::shared_ptr<Json::Object>>(cells.value);
    for (const auto& [name, cell] : object)
        if (!known.count(name))
            EXPECT_EQ(cell["type"].text(), "blank") << file << " " << name << " holds a value";
}

} // namespace

TEST(DpgfExport, PricedXlsHasTheLayoutCellByCell)
{
    SKIP_WITHOUT_XLRD();
    kelvo::test::ScratchFolder folder;
    Json book = exportAndRead(folder, "dpgf.xls", false);
    ASSERT_EQ(book["sheets"].size(), 1u);
    EXPECT_EQ(book["sheets"][0].text(), "Projet");
    const Json& cells = book["cells"];
    expectCells(cells, kPricedCells, "xls");
    expectNothingElse(cells, kPricedCells, "xls");
    expectFormulas(book, "xls");

    // Title, phase and totals bold 12; totals' labels right-aligned.
    for (const char* cell : {"B1", "B2", "E10", "F10", "E17", "F17", "E19", "F19"}) {
        EXPECT_TRUE(cells[cell]["bold"].boolean()) << cell;
        EXPECT_EQ(cells[cell]["size"].number(), 12) << cell;
    }
    // In xlrd's horizontal alignment codes, 3 is right and 2 is centred.
    for (const char* cell : {"E10", "E17", "E19"})
        EXPECT_EQ(cells[cell]["align"].number(), 3) << cell;
    // Headings: grey (palette colour 48: 150,150,150), bold; the title centred and merged
    // over B:F.
    for (const char* cell : {"A6", "B6", "A12", "B12"}) {
        EXPECT_TRUE(cells[cell]["bold"].boolean()) << cell;
        EXPECT_EQ(cells[cell]["fill"].number(), 55) << cell;
        EXPECT_EQ(cells[cell]["fillRgb"][0].number(), 150) << cell;
    }
    EXPECT_EQ(cells["B6"]["align"].number(), 2);
    // xlrd gives merges as (first row, row after last, first column, column after last), all
    // zero-based. So (5, 6, 1, 6) covers row 6 from B to F.
    ASSERT_EQ(book["merges"].size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // Zero-based rows 5 and 11 are the heading rows 6 and 12.
        const int row = i == 0 ? 5 : 11;
        EXPECT_EQ(book["merges"][i][0].number(), row);
        EXPECT_EQ(book["merges"][i][1].number(), row + 1);
        EXPECT_EQ(book["merges"][i][2].number(), 1);
        EXPECT_EQ(book["merges"][i][3].number(), 6);
    }
    // Captions: size 9, not bold, centred, lavender (palette colour 24: 204,204,255) on A:F.
    for (const char* cell : {"A7", "B7", "C7", "D7", "E7", "F7", "A13", "F13"}) {
        EXPECT_EQ(cells[cell]["fill"].number(), 31) << cell;
        EXPECT_EQ(cells[cell]["fillRgb"][1].number(), 204) << cell;
    }
    for (const char* cell : {"A7", "E7"}) {
        EXPECT_EQ(cells[cell]["size"].number(), 9) << cell;
        EXPECT_FALSE(cells[cell]["bold"].boolean()) << cell;
        EXPECT_EQ(cells[cell]["align"].number(), 2) << cell;
    }
    // The sub-line's letter centred; article numbers as typed.
    EXPECT_EQ(cells["A16"]["align"].number(), 2);
    EXPECT_EQ(cells["A14"]["align"].number(), 0);
    // xlrd reports column widths in 1/256ths of a character, so column B is 51 characters wide.
    EXPECT_EQ(book["widths"]["1"].number(), 51 * 256);
}

// With vierge true, the unit prices are left out. Quantities and formulas are still written, so
// every amount and total evaluates to 0.
TEST(DpgfExport, BlankXlsHasNoUnitPriceAndTotalsOfZero)
{
    SKIP_WITHOUT_XLRD();
    kelvo::test::ScratchFolder folder;
    Json book = exportAndRead(folder, "vierge.xls", true);
    const Json& cells = book["cells"];
    for (const char* cell : {"E8", "E9", "E14", "E15", "E16"})
        EXPECT_FALSE(cells.has(cell) && cells[cell]["type"].text() != "blank") << cell;
    for (const char* cell : {"F8", "F9", "F10", "F14", "F17", "F19"})
        EXPECT_EQ(cells[cell]["value"].number(), 0) << cell;
    EXPECT_EQ(cells["C14"]["value"].number(), 4);
    expectFormulas(book, "vierge.xls");
}

TEST(DpgfExport, XlsxHasTheSameCellsAndFormulas)
{
    SKIP_WITHOUT_XLRD();
    kelvo::test::ScratchFolder folder;
    Json book = exportAndRead(folder, "dpgf.XLSX", false);
    EXPECT_EQ(book["sheets"][0].text(), "Projet");
    expectCells(book["cells"], kPricedCells, "xlsx");
    expectNothingElse(book["cells"], kPricedCells, "xlsx");
    expectFormulas(book, "xlsx");
    EXPECT_EQ(book["merges"].size(), 2u);
}

// Rows 7 and 9 are zero-based, i.e. sheet rows 8 and 10. The "Titre" line (0.4 rounds to 0, no
// price, no parent) and the inactive line keep only columns A and B. Columns C to F there must be
// null.
TEST(DpgfExport, LinesThatCountNothingShowOnlyTheirNumberAndTitle)
{
    // A title-only line (no parent, quantity rounding to 0, no price) and an inactive line
    // (left without amounts, so the workbook's lot total is the program's).
    ReportLine inactive = article("0103", "Purge", 10, "m3", 7);
    inactive.ACTIF = 0;
    std::vector<ReportLine> lot1 = {heading("01", "TERRASSEMENTS"), article("0101", "Titre", 0.4, "", 0),
                                    article("0102", "Fouilles", 1, "m3", 3), inactive};
    xls::Sheet sheet = DPGFSheet(lot1, "T", "P", false);
    for (int row : {7, 9}) {
        EXPECT_NE(sheet.cell(row, 0), nullptr);
        EXPECT_NE(sheet.cell(row, 1), nullptr);
        for (int column = 2; column <= 5; ++column)
            EXPECT_EQ(sheet.cell(row, column), nullptr) << row << " " << column;
    }
    // Only "Fouilles" counts: 1 × 3 = 3. The inactive 10 × 7 adds nothing, yet the SUM still spans
    // rows 8 to 10.
    EXPECT_EQ(sheet.numericValue(10, 5), 3);    // chapter total over F8:F10
    EXPECT_EQ(formulaText(sheet.cell(10, 5)->formula), "SUM(F8:F10)");
    // Zero-based row 12, after the empty row 11, holds the lot total.
    EXPECT_EQ(sheet.numericValue(12, 5), 3);    // lot total
}

TEST(DpgfExport, AnEmptyLotGivesTitlePhaseAndATotalOfZero)
{
    // With no lines, the lot total falls at zero-based row 6: title and phase take rows 0 and 1,
    // and the rows between them and the total stay empty.
    xls::Sheet sheet = DPGFSheet({}, "Projet vide", "Esquisse", false);
    EXPECT_EQ(sheet.cell(0, 1)->text, "Titre : Projet vide");
    EXPECT_EQ(sheet.cell(1, 1)->text, "Phase : Esquisse");
    ASSERT_NE(sheet.cell(6, 4), nullptr);
    EXPECT_EQ(sheet.cell(6, 4)->text, "Montant Total lot HT");
    ASSERT_EQ(sheet.cell(6, 5)->kind, xls::CellKind::Number);
    EXPECT_EQ(sheet.cell(6, 5)->number, 0);
    // Exactly four cells: title, phase, the total's label and its plain number 0.
    EXPECT_EQ(sheet.cells().size(), 4u);
}

// The export must report the path, keep what already sits at that name, and leave no temporary
// file beside it.
TEST(DpgfExport, AFailedWriteSaysWhichFileAndWhyAndLeavesWhatWasThere)
{
    kelvo::test::ScratchFolder folder;
    // The name is taken by a folder holding a file: the rename fails, the folder stays.
    std::string path = folder.file("dpgf.xls");
    std::filesystem::create_directories(path);
    std::ofstream(path + "/inside.txt") << "kept";
    std::string error;
    EXPECT_FALSE(ExportDPGFToExcel(twoChapters(), path, "T", "P", false, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::exists(path + "/inside.txt"));
    // The scratch folder must hold only the occupied "dpgf.xls" entry.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.file("")), {}), 1) << "no temporary file left";

    error.clear();
    // A missing parent folder also fails, and the error names the requested path.
    EXPECT_FALSE(ExportDPGFToExcel(twoChapters(), folder.file("missing/dpgf.xlsx"), "T", "P", false, error));
    EXPECT_NE(error.find("missing/dpgf.xlsx"), std::string::npos) << error;
}

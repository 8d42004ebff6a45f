// The three shipped templates over report lines: the priced DPGF's script rules and totals, the
// blank DPGF, the descriptive document, and the RTF and PDF forms.

#include "reportfixture.h"

#include "calc/pricebasefixture.h"
#include "calc/totals.h"
#include "output/report/printreport.h"
#include "output/report/reportdata.h"
#include "output/report/reportengine.h"
#include "output/report/reportpainter.h"
#include "output/report/reporttemplate.h"
#include "output/report/reportsheet.h"
#include "output/report/rtfwriter.h"

#include "base/error.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fstream>

using namespace kelvo;
using namespace kelvo::report;
using namespace kelvo::test;

namespace {

// The shipped templates are read from the data folder of the source tree, so the build must define
// KELVO_SOURCE_DIR for these tests to find them.
const std::string kData = std::string(KELVO_SOURCE_DIR) + "/data";

// Master-band regions of the report, each as its texts by left edge.
std::vector<RegionTexts> masterRows(const PreparedReport& report)
{
    // Rows are gathered in page order and then in region order, so row i is the i-th printed
    // master band of the whole report, whatever page it landed on. Header, footer and chapter
    // regions are skipped.
    std::vector<RegionTexts> rows;
    // The region index r is the position in page.regions, which is the number that regionTexts
    // compares with each text's region.
    for (const PreparedPage& page : report.pages)
        for (int r = 0; r < static_cast<int>(page.regions.size()); ++r)
            if (page.regions[static_cast<std::size_t>(r)].kind == BandKind::MasterData)
                rows.push_back(regionTexts(page, r));
    return rows;
}

// Looks up the text whose rounded left edge is exactly `left`.
std::string cell(const RegionTexts& row, int left)
{
    auto found = row.find(left);
    // A missing edge gives "", so an expected empty cell passes whether nothing was drawn there or
    // an empty text was.
    return found == row.end() ? "" : found->second;
}

// Cells of the priced layout: number at 10 mm, designation 31, quantity 126, unit 145,
// unit price 162, total 177 (page margin 10 mm).
struct Cells {
    // The designation at 31 mm is not a member; tests that need it check it on its own with
    // cell(row, 31).
    std::string number, quantity, unit, price, total;
    // The defaulted comparison lets EXPECT_EQ compare whole rows at once.
    bool operator==(const Cells&) const = default;
};

// Quoting each field in failure messages makes leading spaces visible, such as the indent of a
// sub-line number.
std::ostream& operator<<(std::ostream& out, const Cells& c)
{
    return out << "{'" << c.number << "', '" << c.quantity << "', '" << c.unit << "', '" << c.price << "', '" << c.total
               << "'}";
}

Cells cellsOf(const RegionTexts& row)
{
    // The edges must match the template's columns to the millimetre, after rounding by
    // regionTexts, or the cell reads as empty.
    return {cell(row, 10), cell(row, 126), cell(row, 145), cell(row, 162), cell(row, 177)};
}

} // namespace

TEST(ShippedTemplates, ReadAndWriteBackUnchanged)
{
    // Every template must read, describe the same page and survive a round trip through XML.
    for (const char* name : {kPricedDpgfTemplate, kBlankDpgfTemplate, kDescriptiveTemplate}) {
        SCOPED_TRACE(name);
        const ReportTemplate t = readTemplate(kData + "/" + name);
        EXPECT_EQ(t.page.width, 210);
        EXPECT_EQ(t.page.height, 297);
        // A4 portrait, 210 x 297 mm: 210 less a 10 mm margin on each side leaves 190.
        EXPECT_EQ(t.page.printableWidth(), 190);
        // Writing the template back to XML and parsing it again must give a template equal to the
        // one read from the file.
        EXPECT_EQ(parseTemplate(templateToXml(t), name), t);
    }
}

TEST(PricedDpgf, ScriptRulesOfTheLineCells)
{
    ReportLines lines;
    // Quantity and price are both 0, so the line total is 0.
    ReportLine titleOnly = article("0102", 0, 0, "ens");
    // addChapter derives the parent "0102" from the trailing capital letter.
    ReportLine subLineWithoutNumbers = article("0102A", 0, 0, "ens");
    // actif 0 makes the total 4 x 10 x 0 = 0, and the line has a printed sub-line, 0103A.
    ReportLine inactiveParent = article("0103", 4, 10, "m", 0);
    // The final 1 is the chapter total. The heading itself becomes lot1[0].
    addChapter(lines, "01", "Terrassements",
               {article("0101", 12, 10.5, "m²"), titleOnly, subLineWithoutNumbers, article("0102B", 3, 1234.5, "m3"),
                inactiveParent, article("0103A", 1, 2)},
               1);
    lines.Vars = {"Projet", "Phase", "Lot"};
    const PreparedReport report = prepareTemplate(kData, kPricedDpgfTemplate, lines);
    const std::vector<RegionTexts> rows = masterRows(report);
    // Sub-line numbers print as 11 spaces and their letter. The unit price has a space thousands
    // separator ("1 234.50") but the line total does not (3 x 1234.5 = "3703.50").
    const Cells expected[] = {
        {"0101", "12", "m²", "10.50", "126.00"},
        {"0102", "", "", "", ""},                         // title-only line
        {"           A", "0", "ens", "0.00", "0.00"},     // a sub-line always shows its numbers
        {"           B", "3", "m3", "1 234.50", "3703.50"},
        {"0103", "", "", "", ""},                         // inactive parent of a printed sub-line
        {"           A", "1", "u", "2.00", "2.00"},
    };
    // Six article rows give six bands, because the heading row is not counted.
    ASSERT_EQ(rows.size(), std::size(expected)); // the heading row prints no data band
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(cellsOf(rows[i]), expected[i]) << i;
        // lot1[i + 1] skips the heading at index 0, so band i is matched with article i.
        EXPECT_EQ(cell(rows[i], 31), "Article " + lines.lot1[i + 1].ID);
    }
}

TEST(PricedDpgf, HeaderLinesChapterBandsAndTotals)
{
    ReportLines lines;
    addChapter(lines, "01", "Terrassements", {article("0101", 2, 10)}, 20);
    // A total of a million checks the thousands grouping in the chapter and lot amounts.
    addChapter(lines, "13", "Enrobés", {article("1301", 1, 1000000)}, 1000000);
    // Set by hand to 20 + 1000000. The template prints it and does not add it up.
    lines.lotTotal = 1000020;
    lines.Vars = {"Lotissement Les Tilleuls", "Phase N°1", "VRD"};
    const PreparedReport report = prepareTemplate(kData, kPricedDpgfTemplate, lines);
    ASSERT_EQ(report.pages.size(), 1u);
    const PreparedPage& page = report.pages[0];
    // The title block is the first two Vars and a fixed title, separated by newlines. The third
    // Var, "VRD", is not looked for.
    EXPECT_TRUE(pageHas(page, "Lotissement Les Tilleuls\nPhase N°1\nDécomposition du Prix global et forfaitaire"));
    for (const char* text : {"01", "Terrassements", "13", "Enrobés", "Qté", "Unité", "Prix\nUnitaire", "Total HT",
                             "Total Chapitre : ", "20.00", "1 000 000.00", "Montant Total LOT : ", "1 000 020.00",
                             "Page 1 / 1"})
        EXPECT_TRUE(pageHas(page, text)) << text;
    // One outline entry per chapter, in the form "code name".
    ASSERT_EQ(report.outline.size(), 2u);
    EXPECT_EQ(report.outline[1].text, QStringLiteral("13 Enrobés"));
}

// The mend: an inactive line is not printed and the printed totals are the engine's, rounded
// line by line, so "Montant Total LOT" equals the lot total on screen.
TEST(PricedDpgf, InactiveLinesAreLeftOutAndTotalsAreTheEngines)
{
    // The price base is made in code with four articles across two chapters, 01 and 02.
    auto base = makePriceBase({
        {"0101", "V1", {{1, 0.125, 1}}},
        {"0102", "V1", {{1, 0.125, 1}}},
        {"0103", "V1", {{1, 999, 1}}},
        {"0201", "V1", {{1, 0.105, 1}}},
    });
    // R = 3 on each article is the factor of 3 in the amounts traced below (3 x 0.125, 3 x 0.105).
    for (int i = 1; i <= 4; ++i)
        base->articles[i].R = 3;
    // Once this line is inactive, the checks below must find neither the code 0103 nor its amount,
    // 3 x 999 = 2997.
    base->lots.lots[1].lines[3].ACTIF = 0;
    // The totals must be computed before the report lines are loaded, so that the lines carry the
    // engine's rounded amounts.
    totalsStep(*base);
    const ReportLines lines = LoadReportLines(*base, "T", "P");
    const PreparedReport report = prepareTemplate(kData, kPricedDpgfTemplate, lines);

    EXPECT_FALSE(reportContains(report, "0103"));
    EXPECT_FALSE(reportContains(report, "2997"));
    const TLot& lot = base->lots.lots[1];
    // 3 x 0.125 = 0.375 prints 0.38 (the engine's cents), twice, and the chapter total 0.76.
    EXPECT_EQ(lot.chapterTotals[1], 0.76);
    EXPECT_EQ(masterRows(report)[0].at(177), "0.38");
    // The totals are looked for on the last page, where the lot closes.
    const PreparedPage& page = report.pages.back();
    EXPECT_TRUE(pageHas(page, formatMoney(lot.chapterTotals[1], " ")));
    EXPECT_TRUE(pageHas(page, formatMoney(lot.chapterTotals[2], " ")));
    EXPECT_TRUE(pageHas(page, formatMoney(lot.total, " ")));
    // Rounding only the sum instead, 0.375 + 0.375 + 0.315 = 1.065, could never print 1.08.
    EXPECT_EQ(formatMoney(lot.total, " "), "1.08"); // 0.38 + 0.38 + 0.32 (3 x 0.105 = 0.315 -> 0.32)
}

TEST(PricedDpgf, AnAllZeroLotPrintsNoLineAndAZeroTotal)
{
    // A single article, and R is left as made.
    auto base = makePriceBase({{"0101", "V1", {{1, 10, 1}}}});
    totalsStep(*base);
    const PreparedReport report = prepareTemplate(kData, kPricedDpgfTemplate, LoadReportLines(*base, "T", "P"));
    ASSERT_EQ(report.pages.size(), 1u);
    // No line is printed and no chapter footer either. The lot footer still prints "0.00" on the
    // only page.
    EXPECT_TRUE(masterRows(report).empty());
    EXPECT_FALSE(reportContains(report, "Total Chapitre"));
    EXPECT_TRUE(pageHas(report.pages[0], "0.00"));
    EXPECT_TRUE(pageHas(report.pages[0], "Montant Total LOT : "));
}

TEST(BlankDpgf, KeepsQuantitiesAndColumnsButNoPriceOrAmount)
{
    ReportLines lines;
    // 12 x 10.5 = 126, so the line total, the chapter total and the lot total are all 126.
    addChapter(lines, "01", "Terrassements", {article("0101", 12, 10.5, "m²")}, 126);
    lines.lotTotal = 126;
    const PreparedReport report = prepareTemplate(kData, kBlankDpgfTemplate, lines);
    const std::vector<RegionTexts> rows = masterRows(report);
    ASSERT_EQ(rows.size(), 1u);
    // Quantity and unit are kept, while the price and total cells stay empty.
    EXPECT_EQ(cellsOf(rows[0]), (Cells{"0101", "12", "m²", "", ""}));
    // "126" appears nowhere: not as the line amount, the chapter total or the lot total.
    EXPECT_FALSE(reportContains(report, "126"));
    EXPECT_FALSE(reportContains(report, "10.50"));
    // The total labels print without their amounts.
    EXPECT_TRUE(reportContains(report, "Total Chapitre : "));
    EXPECT_TRUE(reportContains(report, "Montant Total LOT : "));
    // The rules of the price and total columns are still drawn on the row.
    int rules = 0;
    // Counts the vertical lines (same x at both ends) at 162 mm, the price column edge, or at 200
    // mm, the right margin (210 - 10). The 1e-9 allows for rounding in double coordinates.
    for (const PreparedItem& item : report.pages[0].items)
        if (const auto* l = std::get_if<PreparedLine>(&item))
            rules += l->from.x() == l->to.x() && (std::abs(l->from.x() - 200) < 1e-9 || std::abs(l->from.x() - 162) < 1e-9);
    EXPECT_GE(rules, 3);
}

TEST(Descriptive, ArticlesWithTheirFullDescriptionAcrossPages)
{
    ReportLines lines;
    std::vector<ReportLine> rows;
    for (int i = 1; i <= 12; ++i) {
        // Zero padding gives the codes 0101 to 0112.
        ReportLine row = article("01" + std::string(i < 10 ? "0" : "") + std::to_string(i), 1, 1, "m²");
        // 120 numbered sentences per article make each description long enough to need more than a
        // page.
        for (int w = 0; w < 120; ++w)
            row.DESCRIPTION += "Fourniture et mise en œuvre " + std::to_string(i) + "-" + std::to_string(w) + ". ";
        rows.push_back(row);
    }
    addChapter(lines, "01", "Terrassements", rows, 12);
    const PreparedReport report = prepareTemplate(kData, kDescriptiveTemplate, lines);
    // Twelve such articles must flow over at least three pages.
    ASSERT_GT(report.pages.size(), 2u);
    std::string all;
    for (const PreparedPage& page : report.pages)
        for (const std::string& t : pageTexts(page))
            all += t + " ";
    // Newlines become spaces, so a searched sentence still matches if the prepared text broke it
    // across lines.
    std::replace(all.begin(), all.end(), '\n', ' ');
    for (int i = 1; i <= 12; ++i)
        for (int w : {0, 60, 119})
            EXPECT_NE(all.find("œuvre " + std::to_string(i) + "-" + std::to_string(w) + "."), std::string::npos)
                << i << "-" << w;
    EXPECT_TRUE(reportContains(report, "Unité : m²"));
    // The first page's footer already shows the final page count.
    EXPECT_TRUE(pageHas(report.pages[0], "Page 1 / " + std::to_string(report.pages.size())));
}

TEST(ShippedTemplates, AMissingTemplateIsNamed)
{
    QTemporaryDir empty;
    try {
        // An empty folder, so the priced DPGF template cannot be found and prepareTemplate must
        // throw Error.
        prepareTemplate(empty.path().toStdString(), kPricedDpgfTemplate, ReportLines{});
        // Reached only if nothing was thrown.
        FAIL() << "no error";
    } catch (const Error& e) {
        // The message must name the template file. The check matches the end of the name and the
        // closing quote.
        EXPECT_NE(std::string(e.what()).find("DPGF.FR3 » est introuvable"), std::string::npos) << e.what();
    }
}

TEST(ReportFiles, PdfAndRtfOfThePricedDpgf)
{
    ReportLines lines;
    addChapter(lines, "01", "Terrassements généraux", {article("0101", 2, 10.25, "m²")}, 20.5);
    lines.lotTotal = 20.5;
    // The braces check that RTF special characters are escaped.
    lines.Vars = {"Projet {test}", "Phase", "Lot"};
    const PreparedReport report = prepareTemplate(kData, kPricedDpgfTemplate, lines);

    const std::string rtf = rtfDocument(report);
    // rfind from position 0 tests only the prefix.
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi", 0), 0u);
    int depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        // A backslash and the character after it are skipped, so escaped \{ and \} do not change
        // the depth.
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        // The depth must never go below zero, and it must end at zero, so every group that opens
        // also closes.
        ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
    EXPECT_NE(rtf.find("Projet \\{test\\}"), std::string::npos);
    EXPECT_NE(rtf.find("Total Chapitre : "), std::string::npos);
    // A4 in twips: 210 mm x 1440 / 25.4 = 11905.5, written as 11906, and 297 mm gives 16838.
    EXPECT_NE(rtf.find("\\paperw11906\\paperh16838"), std::string::npos); // A4

    QTemporaryDir dir;
    const std::string rtfPath = dir.filePath("dpgf.rtf").toStdString();
    const std::string pdfPath = dir.filePath("dpgf.pdf").toStdString();
    writeRtf(report, rtfPath);
    writePdf(report, pdfPath, QStringLiteral("Projet"));
    std::ifstream pdf(pdfPath, std::ios::binary);
    std::string head(5, '\0');
    pdf.read(head.data(), 5);
    // The file must start with the PDF signature.
    EXPECT_EQ(head, "%PDF-");

    // A folder that does not exist: the write fails with a message naming the file.
    EXPECT_THROW(writePdf(report, dir.filePath("absent/dpgf.pdf").toStdString(), {}), Error);
    EXPECT_THROW(writeRtf(report, dir.filePath("absent/dpgf.rtf").toStdString()), Error);

    // LibreOffice, when installed, reads the RTF back (its spreadsheet's RTF import: one row per
    // region, one column per cell).
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // The checks up to here run everywhere; only the read-back needs LibreOffice.
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed: the RTF is not read back";
    QProcess convert;
    // -env:UserInstallation points LibreOffice at a new profile inside the temporary folder. The
    // CSV is written there, named after the RTF.
    convert.start(soffice, {QStringLiteral("--headless"), QStringLiteral("-env:UserInstallation=file://") + dir.filePath("lo"),
                            QStringLiteral("--infilter=Rich Text Format (StarCalc)"), QStringLiteral("--convert-to"),
                            QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                            QStringLiteral("--outdir"), dir.path(), QString::fromStdString(rtfPath)});
    // Allows up to two minutes for the conversion.
    ASSERT_TRUE(convert.waitForFinished(120000));
    std::ifstream in(dir.filePath("dpgf.csv").toStdString());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // In the CSV, a label and its amount are two cells separated by a comma, and the amount reads
    // back as the number 20.5.
    for (const char* part : {"Projet {test}", "Décomposition du Prix global et forfaitaire", "Terrassements généraux",
                             "Qté", "Prix Unitaire", "m²", "10.25", "Total Chapitre : ,20.5", "Montant Total LOT : ,20.5",
                             "Page 1 / 1"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

TEST(ReportFiles, SpreadsheetOfThePricedDpgfReadsBackWithXlrd)
{
    ReportLines lines;
    // A line and its sub-line: 2 x 10.25 + 3 x 1000 = 3020.5.
    addChapter(lines, "01", "Terrassements généraux", {article("0101", 2, 10.25, "m²"), article("0101A", 3, 1000)}, 3020.5);
    lines.lotTotal = 3020.5;
    lines.Vars = {"Projet", "Phase", "Lot"};
    const PreparedReport report = prepareTemplate(kData, kPricedDpgfTemplate, lines);
    QTemporaryDir dir;
    const std::string path = dir.filePath("dpgf.xls").toStdString();
    writeReportSpreadsheet(report, path);
    // A missing folder makes the write throw Error, as for PDF and RTF.
    EXPECT_THROW(writeReportSpreadsheet(report, dir.filePath("absent/dpgf.xls").toStdString()), Error);

    // The system's Python, where python3-xlrd is installed, before any other on the path.
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty())
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    QProcess read;
    // Prints each sheet row with its cells joined by '|' and the trailing empty cells removed.
    read.start(python, {QStringLiteral("-c"),
                        QStringLiteral("import sys, xlrd\n"
                                       "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                       "for r in range(s.nrows):\n"
                                       "    print('|'.join(str(s.cell_value(r, c)) for c in range(s.ncols)).rstrip('|'))\n"),
                        QString::fromStdString(path)});
    ASSERT_TRUE(read.waitForFinished(60000));
    // Only a missing module skips the test. Any other failure goes on to the checks and fails
    // there.
    if (read.exitCode() != 0 && read.readAllStandardError().contains("No module named"))
        GTEST_SKIP() << "python3-xlrd is not installed";
    // In the expected rows, empty middle cells show as "||". The unit price is grouped ("1
    // 000.00"), but the line total is not ("3000.00").
    const std::string rows = read.readAllStandardOutput().toStdString();
    // One row per band, one column per left edge of the texts (the chapter total's amount starts
    // left of the unit price column, so it has a column of its own).
    for (const char* row : {"Projet Phase Décomposition du Prix global et forfaitaire\n",
                            "01||Terrassements généraux|Qté|Unité||Prix Unitaire|Total HT\n",
                            "0101|Article 0101||2|m²||10.25|20.50\n", "           A|Article 0101A||3|u||1 000.00|3000.00\n",
                            "Total Chapitre : |||||3 020.50\n", "Montant Total LOT : |||||3 020.50\n", "Page 1 / 1"})
        EXPECT_NE(rows.find(row), std::string::npos) << row << "\n" << rows;
}

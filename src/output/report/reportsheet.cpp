/*
 * Flattens a prepared report into one worksheet. A first pass collects the left edges of all texts
 * that have lines, rounded to tenths of a millimetre, as column starts, and sizes each column from
 * the gap to the next edge. A second pass gives each page region its own row, in page then region
 * order, places every text in the column of its left edge, and greys the whole row when a
 * rectangle in that region is filled.
 */
#include "reportsheet.h"

#include "base/safefile.h"
#include "output/xls/dpgfexport.h"
#include "output/xls/xlswriter.h"
#include "output/xls/xlsxoutput.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace kelvo::report {

namespace {

constexpr double kMmPerCharacter = 1.95; // the digit width of the default 10 pt font
constexpr int kGrey = 48;                // the palette's grey

long edgeKey(double mm)
{
    // Edges are compared in tenths of a millimetre, so near-equal positions share a column; 24.96
    // and 25.04 both give 250.
    return std::lround(mm * 10);
}

} // namespace

xls::Sheet reportSheet(const PreparedReport& report)
{
    xls::Sheet sheet(report.name.isEmpty() ? "Document" : report.name.left(31).toStdString());
    std::set<long> edges;
    double right = 0;
    for (const PreparedPage& page : report.pages) {
        // The last column ends at the right margin of the widest page.
        right = std::max(right, page.width - page.marginRight);
        for (const PreparedItem& item : page.items)
            if (const auto* text = std::get_if<PreparedText>(&item); text && !text->lines.empty())
                edges.insert(edgeKey(text->rect.left()));
    }
    const std::vector<long> columns(edges.begin(), edges.end());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // A column is as wide as the gap to the next edge, in characters; edges 100 and 600 (10
        // and 60 mm) give 50 / 1.95 ≈ 25.6, never less than 1.
        const double end = c + 1 < columns.size() ? columns[c + 1] / 10.0 : right;
        sheet.setColumnWidth(static_cast<int>(c), std::max(1.0, (end - columns[c] / 10.0) / kMmPerCharacter));
    }

    int row = 0;
    for (const PreparedPage& page : report.pages) {
        for (int region = 0; region < static_cast<int>(page.regions.size()); ++region) {
            // Regions under 0.05 mm high take no row.
            if (page.regions[static_cast<std::size_t>(region)].height < 0.05)
                continue;
            bool filled = false;
            for (const PreparedItem& item : page.items)
                if (const auto* rect = std::get_if<PreparedRect>(&item); rect && rect->region == region)
                    filled = filled || rect->fill != kNoColor;
            for (const PreparedItem& item : page.items) {
                const auto* text = std::get_if<PreparedText>(&item);
                if (!text || text->region != region || text->lines.empty())
                    continue;
                // Every text with lines put its edge into the set, so lower_bound lands on that
                // exact edge.
                const auto column = std::lower_bound(columns.begin(), columns.end(), edgeKey(text->rect.left()));
                xls::CellStyle style;
                style.bold = text->font.bold;
                style.fontSize = static_cast<int>(std::lround(text->font.size));
                style.alignment = text->align == HAlign::Center  ? xls::HorizontalAlignment::Centre
                                  : text->align == HAlign::Right ? xls::HorizontalAlignment::Right
                                                                 : xls::HorizontalAlignment::Left;
                style.fillColour = filled || text->fill != kNoColor ? kGrey : 0;
                const int col = static_cast<int>(column - columns.begin());
                // Line breaks become spaces so that a text fits one cell.
                std::string value = text->text().replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString();
                // Two texts with the same left edge in one region share a cell, the later appended
                // after a space and its style kept.
                if (const xls::Cell* existing = sheet.cell(row, col); existing && !existing->text.empty())
                    value = existing->text + " " + value;
                sheet.setText(row, col, value, sheet.style(style));
            }
            // Empty cells of a filled row get a grey blank, so the background spans every column.
            if (filled)
                for (std::size_t c = 0; c < columns.size(); ++c)
                    if (!sheet.cell(row, static_cast<int>(c)))
                        sheet.setBlank(row, static_cast<int>(c), sheet.style({false, 10, xls::HorizontalAlignment::General, kGrey}));
            ++row;
        }
    }
    return sheet;
}

void writeReportSpreadsheet(const PreparedReport& report, const std::string& path)
{
    const xls::Sheet sheet = reportSheet(report);
    // The file name alone picks the format.
    writeFileAtomically(path, isXlsxFileName(path) ? xls::writeXlsx(sheet) : xls::writeXls(sheet));
}

} // namespace kelvo::report

/*
 * Writes a Sheet as .xlsx through libxlsxwriter, which writes only to a file path. The workbook
 * goes to a scratch file, is closed, and its bytes are read back. Each sheet style becomes one
 * library format at the same index, so a cell's style indexes formats directly. check turns
 * library error codes into kelvo::Error, and formula cells carry their cached results, so
 * computeFormulas must have run first.
 */
#include "xlsxoutput.h"

#include "base/error.h"
#include "base/safefile.h"

#include <xlsxwriter.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace kelvo::xls {

namespace {

// A private scratch file for the library, removed whatever happens.
class ScratchFile {
public:
    ScratchFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelvo-xlsx-XXXXXX").string();
        // mkstemp replaces XXXXXX with a unique name and creates the file. The descriptor is
        // closed at once, because the library opens the path itself.
        int fd = mkstemp(pattern.data());
        if (fd < 0)
            throw Error("Impossible de créer un fichier temporaire pour le classeur : " + systemErrorText(errno) + ".");
        close(fd);
        path_ = pattern;
    }
    // The destructor removes the file on every exit from writeXlsx, including exceptions.
    ~ScratchFile() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

uint8_t alignment(HorizontalAlignment a)
{
    switch (a) {
    case HorizontalAlignment::General: return LXW_ALIGN_NONE;
    case HorizontalAlignment::Left: return LXW_ALIGN_LEFT;
    case HorizontalAlignment::Centre: return LXW_ALIGN_CENTER;
    case HorizontalAlignment::Right: return LXW_ALIGN_RIGHT;
    }
    return LXW_ALIGN_NONE;
}

void check(lxw_error error)
{
    if (error != LXW_NO_ERROR)
        throw Error(std::string("Impossible d'écrire le classeur : ") + lxw_strerror(error) + ".");
}

} // namespace

std::string writeXlsx(const Sheet& sheet)
{
    ScratchFile scratch;
    lxw_workbook* workbook = workbook_new(scratch.path().c_str());
    if (!workbook)
        throw Error("Impossible de créer le classeur.");
    // Until the workbook is closed, any throw must still close it, freeing the library's state,
    // before the scratch file is removed.
    try {
        lxw_worksheet* worksheet = workbook_add_worksheet(workbook, sheet.name().c_str());
        if (!worksheet)
            throw Error("Nom de feuille refusé : \"" + sheet.name() + "\".");
        std::vector<lxw_format*> formats;
        for (const CellStyle& s : sheet.styles()) {
            lxw_format* f = workbook_add_format(workbook);
            format_set_font_name(f, "Arial");
            format_set_font_size(f, s.fontSize);
            if (s.bold)
                format_set_bold(f);
            // General alignment sets nothing, which leaves the library's default.
            if (s.alignment != HorizontalAlignment::General)
                format_set_align(f, alignment(s.alignment));
            if (s.fillColour) {
                format_set_pattern(f, LXW_PATTERN_SOLID);
                format_set_bg_color(f, paletteRgb(s.fillColour));
            }
            formats.push_back(f);
        }
        for (const auto& [column, width] : sheet.columnWidths())
            check(worksheet_set_column(worksheet, column, column, width, nullptr));
        // A merged range first, then its cells over it (the library writes blanks).
        for (const CellRange& m : sheet.merges()) {
            const Cell* first = sheet.cell(m.firstRow, m.firstColumn);
            // The range takes the format of its top-left cell, or default style 0 when no cell is
            // set there, so its fill covers the merged area.
            check(worksheet_merge_range(worksheet, m.firstRow, m.firstColumn, m.lastRow, m.lastColumn, "",
                                        formats[first ? first->style : 0]));
        }
        // Cells are written after the merges, so they overwrite the blanks the library put in each
        // range.
        for (const auto& [position, cell] : sheet.cells()) {
            auto [row, column] = position;
            lxw_format* f = formats[cell.style];
            switch (cell.kind) {
            case CellKind::Blank:
                check(worksheet_write_blank(worksheet, row, column, f));
                break;
            case CellKind::Text:
                check(worksheet_write_string(worksheet, row, column, cell.text.c_str(), f));
                break;
            case CellKind::Number:
                check(worksheet_write_number(worksheet, row, column, cell.number, f));
                break;
            case CellKind::Formula:
                // The formula text gets its leading "=" back, and the cached result is stored as
                // the value shown until recalculation.
                check(worksheet_write_formula_num(worksheet, row, column,
                                                  ("=" + formulaText(cell.formula)).c_str(), f, cell.number));
                break;
            }
        }
    } catch (...) {
        // The close result is ignored here, so the original exception is the one that propagates.
        workbook_close(workbook);
        throw;
    }
    // The file is complete only once close succeeds. Its bytes are then read before the scratch
    // file is removed.
    check(workbook_close(workbook));
    return readFileBytes(scratch.path());
}

} // namespace kelvo::xls

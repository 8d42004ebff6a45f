/*
 * Parses the road-element catalogue. The bytes are split into lines, and any trailing CR is
 * removed from each line. The first line becomes a column-to-field map through kFields, and each
 * non-blank further line fills one TypFamRow through the member pointers of the matched fields.
 * readElementCatalogue wraps the parser with the file read and rejects a result that has no row
 * with both FAMI and TYPE.
 */
#include "elementcatalogue.h"

#include "base/encoding.h"
#include "base/error.h"
#include "base/safefile.h"
#include "base/text.h"

#include <algorithm>

#include <array>
#include <cstddef>

namespace kelvo {

namespace {

// Ties a header name to its maximum width and to the TypFamRow member it fills.
struct Field {
    const char* name;
    std::size_t width; // characters
    std::string TypFamRow::*member;
};

const std::array kFields{
    Field{"FAMI", 10, &TypFamRow::FAMI},   Field{"TYPE", 10, &TypFamRow::TYPE},
    Field{"DESI", 50, &TypFamRow::DESI},   Field{"LABEL", 20, &TypFamRow::LABEL},
    Field{"DIAM", 20, &TypFamRow::DIAM},
};

// Always returns at least one part: an empty line gives one empty part, and adjacent separators
// give empty parts, e.g. "a", "", "b" for a line with two tabs in a row between a and b.
std::vector<std::string_view> split(std::string_view line, char separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const std::size_t at = line.find(separator, from);
        parts.push_back(line.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            return parts;
        from = at + 1;
    }
}

// The value in UTF-8, cut to `width` characters of the code page (one byte each).
std::string fieldValue(std::string_view cp1252, std::size_t width)
{
    // The text is cut before it is converted, because in Windows-1252 one byte is one character;
    // cutting the UTF-8 result could split a multi-byte character.
    return cp1252ToUtf8(cp1252.substr(0, width));
}

} // namespace

std::vector<TypFamRow> parseElementCatalogue(std::string_view bytes)
{
    std::vector<std::string_view> lines = split(bytes, '\n');
    for (std::string_view& line : lines)
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
    std::vector<TypFamRow> rows;
    if (lines.empty())
        return rows;
    // Column -> field, nullptr for a column that names no field.
    std::vector<const Field*> columns;
    for (std::string_view name : split(lines.front(), '\t')) {
        const Field* match = nullptr;
        for (const Field& field : kFields)
            if (name == field.name)
                match = &field;
        columns.push_back(match);
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Lines made only of spaces and tabs are skipped. Values past the last header column are
        // ignored, and missing values leave their fields empty.
        if (lines[i].find_first_not_of(" \t") == std::string_view::npos)
            continue;
        TypFamRow row;
        const std::vector<std::string_view> values = split(lines[i], '\t');
        for (std::size_t c = 0; c < values.size() && c < columns.size(); ++c)
            if (columns[c])
                row.*(columns[c]->member) = fieldValue(values[c], columns[c]->width);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<TypFamRow> readElementCatalogue(const std::string& path)
{
    std::vector<TypFamRow> rows = parseElementCatalogue(readFileBytes(path));
    const bool valid = std::any_of(rows.begin(), rows.end(),
                                   [](const TypFamRow& row) { return !row.FAMI.empty() && !row.TYPE.empty(); });
    if (!valid)
        throw Error("Le fichier \"" + shownInMessage(path) +
                    "\" ne contient aucun élément de voirie valide (une première ligne nommant les colonnes FAMI, "
                    "TYPE... séparées par des tabulations, puis une ligne par élément) : le catalogue est vide.");
    return rows;
}

} // namespace kelvo

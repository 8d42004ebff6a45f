/*
 * Reads the model's two tab-separated dictionaries into maps from a number to a caption and a
 * unit. readModelDictionary joins the folder and each file name. readOne reads the bytes and turns
 * an Error into an empty map. parseDictionary walks the text line by line, splitting each line
 * with fields.
 */
#include "modeldictionary.h"

#include "base/error.h"
#include "base/numbers.h"
#include "base/safefile.h"

#include <vector>

namespace kelvo {

namespace {

// Splits at every tab and keeps empty cells. "a\t\tb" gives three fields, a line without a tab
// gives one, and a trailing tab adds a last empty one.
std::vector<std::string_view> fields(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t from = 0;
    while (true) {
        const std::size_t tab = line.find('\t', from);
        out.push_back(line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
        if (tab == std::string_view::npos)
            return out;
        from = tab + 1;
    }
}

std::map<int, DictionaryEntry> readOne(const std::string& path, std::string_view prefix)
{
    try {
        return parseDictionary(readFileBytes(path), prefix);
    } catch (const Error&) {
        return {};
    }
}

} // namespace

const DictionaryEntry* ModelDictionary::variable(int n) const
{
    auto it = variables.find(n);
    return it == variables.end() ? nullptr : &it->second;
}

const DictionaryEntry* ModelDictionary::sum(int n) const
{
    auto it = sums.find(n);
    return it == sums.end() ? nullptr : &it->second;
}

std::map<int, DictionaryEntry> parseDictionary(std::string_view text, std::string_view prefix)
{
    std::map<int, DictionaryEntry> entries;
    bool heading = true;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(from, end - from);
        from = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The first line is dropped whatever it holds, even when it is blank.
        if (heading) {
            heading = false;
            continue;
        }
        const std::vector<std::string_view> cells = fields(line);
        // The number follows the prefix: with "S", the cell "S12" gives 12. A row with fewer than
        // three cells or another start is skipped.
        if (cells.size() < 3 || cells[0].substr(0, prefix.size()) != prefix)
            continue;
        const std::optional<long long> n = parseInteger(cells[0].substr(prefix.size()));
        // Numbers outside 1..5000 are ignored. A repeated number keeps its last row, and only the
        // caption and unit columns are read.
        if (!n || *n < 1 || *n > 5000)
            continue;
        entries[static_cast<int>(*n)] = {std::string(cells[1]), std::string(cells[2])};
    }
    return entries;
}

ModelDictionary readModelDictionary(const std::string& appDir)
{
    std::string folder = appDir;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    ModelDictionary dictionary;
    dictionary.variables = readOne(folder + "variables.tsv", "");
    dictionary.sums = readOne(folder + "sommes.tsv", "S");
    return dictionary;
}

} // namespace kelvo

/*
 * Parses Windows-style initialisation text into ordered sections and writes them back. Each
 * section keeps its entries in file order, plus an index from the upper-cased key to the entry's
 * position. Section and key lookups ignore ASCII letter case through `toUpperAscii`. `parse` and
 * `set` share `findSection`, so a section named twice, even in another case, collects everything
 * in its first occurrence.
 */
#include "inifile.h"

#include "base/text.h"

#include <algorithm>

namespace kelvo {

IniFile IniFile::parse(std::string_view text)
{
    IniFile ini;
    Section* current = nullptr;
    std::size_t start = 0;
    // The `<=` lets the last line be read even without a line end. For example, "a\nb" reads "a"
    // (0 to 1), then "b" (2 to 3), then stops when `start` becomes 4.
    while (start <= text.size()) {
        // CR LF, LF, or CR alone (files from old Mac editors): the empty lines between CR and
        // LF are skipped below.
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = trimBlanks(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            std::size_t close = line.find(']');
            // A header with no "]" takes the rest of the line as its name, so "[Base" names the
            // section "Base".
            std::string_view name = trimBlanks(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
            current = ini.findSection(name);
            if (!current) {
                ini.sections_.push_back(Section{std::string(name), {}, {}});
                current = &ini.sections_.back();
            }
            continue;
        }
        std::size_t equals = line.find('=');
        // Key lines before any section header, and lines without "=", are ignored.
        if (!current || equals == std::string_view::npos)
            continue;
        std::string_view key = trimBlanks(line.substr(0, equals));
        std::string_view value = trimBlanks(line.substr(equals + 1));
        if (key.empty())
            continue;
        std::string keyUpper = toUpperAscii(key);
        if (current->index.count(keyUpper))
            continue; // the first occurrence wins
        // The index stores the entry's position, while the entry keeps the key in its original
        // case for writing.
        current->index.emplace(keyUpper, current->entries.size());
        current->entries.emplace_back(std::string(key), std::string(value));
    }
    return ini;
}

IniFile::Section* IniFile::findSection(std::string_view name)
{
    // A linear search that compares upper-cased names, so "base" finds a section written "[BASE]".
    std::string wanted = toUpperAscii(name);
    for (auto& section : sections_)
        if (toUpperAscii(section.name) == wanted)
            return &section;
    return nullptr;
}

const IniFile::Section* IniFile::findSection(std::string_view name) const
{
    // The const lookup reuses the non-const search so the two cannot differ.
    return const_cast<IniFile*>(this)->findSection(name);
}

bool IniFile::hasSection(std::string_view section) const { return findSection(section) != nullptr; }

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const
{
    const Section* s = findSection(section);
    if (!s)
        return std::nullopt;
    auto it = s->index.find(toUpperAscii(key));
    if (it == s->index.end())
        return std::nullopt;
    return s->entries[it->second].second;
}

void IniFile::set(std::string_view section, std::string_view key, std::string_view value)
{
    // A missing section is added at the end. An existing key has its value replaced in place,
    // keeping its position and its original spelling.
    Section* s = findSection(section);
    if (!s) {
        sections_.push_back(Section{std::string(section), {}, {}});
        s = &sections_.back();
    }
    std::string keyUpper = toUpperAscii(key);
    auto it = s->index.find(keyUpper);
    if (it != s->index.end()) {
        s->entries[it->second].second = std::string(value);
        return;
    }
    s->index.emplace(keyUpper, s->entries.size());
    s->entries.emplace_back(std::string(key), std::string(value));
}

std::string IniFile::toText() const
{
    std::string out;
    for (const auto& section : sections_) {
        // Names and keys are written as stored, and values without the blanks that parsing
        // trimmed.
        out += "[" + section.name + "]\r\n";
        for (const auto& [key, value] : section.entries)
            out += key + "=" + value + "\r\n";
    }
    return out;
}

} // namespace kelvo

#include "inifile.h"

#include <algorithm>
#include <cctype>

namespace kelvo {

namespace {

std::string upper(std::string_view s)
{
    std::string result(s);
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

std::string_view trim(std::string_view s)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

IniFile IniFile::parse(std::string_view text)
{
    IniFile ini;
    Section* current = nullptr;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            std::size_t close = line.find(']');
            std::string_view name = trim(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
            current = ini.findSection(name);
            if (!current) {
                ini.sections_.push_back(Section{std::string(name), {}, {}});
                current = &ini.sections_.back();
            }
            continue;
        }
        std::size_t equals = line.find('=');
        if (!current || equals == std::string_view::npos)
            continue;
        std::string_view key = trim(line.substr(0, equals));
        std::string_view value = trim(line.substr(equals + 1));
        if (key.empty())
            continue;
        std::string keyUpper = upper(key);
        if (current->index.count(keyUpper))
            continue; // the first occurrence wins
        current->index.emplace(keyUpper, current->entries.size());
        current->entries.emplace_back(std::string(key), std::string(value));
    }
    return ini;
}

IniFile::Section* IniFile::findSection(std::string_view name)
{
    std::string wanted = upper(name);
    for (auto& section : sections_)
        if (upper(section.name) == wanted)
            return &section;
    return nullptr;
}

const IniFile::Section* IniFile::findSection(std::string_view name) const
{
    return const_cast<IniFile*>(this)->findSection(name);
}

bool IniFile::hasSection(std::string_view section) const { return findSection(section) != nullptr; }

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const
{
    const Section* s = findSection(section);
    if (!s)
        return std::nullopt;
    auto it = s->index.find(upper(key));
    if (it == s->index.end())
        return std::nullopt;
    return s->entries[it->second].second;
}

void IniFile::set(std::string_view section, std::string_view key, std::string_view value)
{
    Section* s = findSection(section);
    if (!s) {
        sections_.push_back(Section{std::string(section), {}, {}});
        s = &sections_.back();
    }
    std::string keyUpper = upper(key);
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
        out += "[" + section.name + "]\r\n";
        for (const auto& [key, value] : section.entries)
            out += key + "=" + value + "\r\n";
    }
    return out;
}

} // namespace kelvo

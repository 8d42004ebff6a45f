#pragma once
// The dictionaries of the calculation model shipped beside it: "variables.tsv" (n, libelle,
// unite, onglet, section) and "sommes.tsv" (n as S<k>, libelle, unite, expression), UTF-8,
// tab-separated, a heading line first. They only give words to numbers; a missing or
// unreadable file leaves the dictionary empty.

#include <map>
#include <string>
#include <string_view>

namespace kelvo {

struct DictionaryEntry {
    std::string caption; // libelle
    std::string unit;    // unite
};

struct ModelDictionary {
    std::map<int, DictionaryEntry> variables;
    std::map<int, DictionaryEntry> sums;

    const DictionaryEntry* variable(int n) const;
    const DictionaryEntry* sum(int n) const;
};

// Reads both files of `appDir` (with or without its trailing separator).
ModelDictionary readModelDictionary(const std::string& appDir);
// The entries of one file's text; `prefix` is what precedes the number ("" or "S").
std::map<int, DictionaryEntry> parseDictionary(std::string_view text, std::string_view prefix);

} // namespace kelvo

#pragma once
// Windows-style initialisation text: "[SECTION]" lines, then "KEY=VALUE" lines.
// Reading follows what the Windows profile functions accept: sections and keys in any
// letter case, blanks around "=" and around values, CR LF, LF or CR line ends, the first
// occurrence of a key winning, ";" comment lines. Text is UTF-8 in memory.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelvo {

class IniFile {
public:
    // Parses UTF-8 text.
    static IniFile parse(std::string_view text);

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    bool hasSection(std::string_view section) const;

    // Writing keeps the order in which sections and keys were added.
    void set(std::string_view section, std::string_view key, std::string_view value);
    // Lines ended by CR LF, UTF-8.
    std::string toText() const;

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
        std::unordered_map<std::string, std::size_t> index; // upper-cased key -> entry
    };
    Section* findSection(std::string_view name);
    const Section* findSection(std::string_view name) const;

    std::vector<Section> sections_;
};

} // namespace kelvo

#pragma once
// The road-element catalogue (dxTypFam), read once at start-up from "Voirie.lst": Windows-1252
// text, the first line names the fields separated by TAB, every further line is one row with
// its values in the same order. Columns that name no field are skipped, missing values are
// empty, there is no quoting, blank lines are skipped. Row order is significant (palettes,
// network kinds).

#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

struct TypFamRow {
    std::string FAMI;   // "Voirie", "Bordure" or "Reseau" (at most 10 characters)
    std::string TYPE;   // "V" + variable number (10)
    std::string DESI;   // designation (50)
    std::string LABEL;  // surface label, "_" for a line break (20)
    std::string DIAM;   // one diameter on offer for a network row (20)
};

// Throws kelvo::Error (French, naming the file) when the file cannot be read or holds no valid
// row (none with both a family and a type: a damaged file, or not a catalogue).
std::vector<TypFamRow> readElementCatalogue(const std::string& path);
// `bytes` in Windows-1252; values are returned in UTF-8, each cut to its field's width.
std::vector<TypFamRow> parseElementCatalogue(std::string_view bytes);

} // namespace kelvo

#pragma once
// Text helpers for the ASCII-based parts of files and command lines (INI keys and sections,
// XML declarations, names in data files, switches). Letter case changes touch only A-Z and
// a-z, whatever the process locale: UTF-8 sequences and Windows-1252 letters pass unchanged.

#include <string>
#include <string_view>

namespace kelvo {

// The text without the spaces, tabs, carriage returns and line feeds at either end.
std::string_view trimBlanks(std::string_view text);

std::string toLowerAscii(std::string_view text);
std::string toUpperAscii(std::string_view text);

} // namespace kelvo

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

// Outside text (a path, a value read from a file) as it is quoted in a message: control
// characters (a NUL byte would end the message early) become "?", and a text longer than
// `maxCharacters` keeps its beginning and its end around "…" (the file name stays readable).
std::string shownInMessage(std::string_view text, std::size_t maxCharacters = 240);

} // namespace kelvo

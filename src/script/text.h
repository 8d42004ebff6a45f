#pragma once
// Text helpers of the interpreter. Strings are UTF-8; the language counts characters (code
// points), so Length('é') is 1. A byte that is not valid UTF-8 counts as one character.

#include "base/text.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvo::script {

// 0..15 for a hexadecimal digit, -1 otherwise.
int hexDigitValue(char c);

bool equalsIgnoringCase(std::string_view a, std::string_view b);
// LowerCase and UpperCase change ASCII letters only (base/text.h).
using kelvo::toLowerAscii;
using kelvo::toUpperAscii;

// Bytes of the character starting at `offset` (1 to 4; 1 for an invalid byte).
std::size_t utf8SequenceLength(std::string_view text, std::size_t offset);
// Appends a code point as UTF-8; false (nothing appended) beyond U+10FFFF or for a surrogate.
bool appendCodePoint(std::string& out, unsigned long code);
// The first character's code point (the byte itself when invalid); 0 for an empty text.
unsigned long firstCodePoint(std::string_view text);

std::size_t characterCount(std::string_view text);
// Byte offset of the character with 0-based index `index`; text.size() past the end.
std::size_t byteOffsetOf(std::string_view text, std::size_t index);

} // namespace kelvo::script

#pragma once
// Single-byte code pages of files written on Windows, converted to and from UTF-8.

#include <string>
#include <string_view>

namespace kelvo {

// Windows-1252 bytes to UTF-8. The five undefined bytes map to the C1 controls, as
// Windows' own converter does.
std::string cp1252ToUtf8(std::string_view bytes);

// ISO-8859-1 bytes to UTF-8.
std::string latin1ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252. A character the code page lacks becomes "?". Invalid UTF-8
// bytes are taken as Windows-1252 bytes (a file already in the code page stays as is).
std::string utf8ToCp1252(std::string_view utf8);

// True when the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

// True when the bytes start with a UTF-16 byte-order mark (FF FE or FE FF).
bool hasUtf16ByteOrderMark(std::string_view bytes);

// UTF-16 text that starts with its byte-order mark, to UTF-8 without the mark. An unpaired
// surrogate or a last odd byte becomes U+FFFD.
std::string utf16ToUtf8(std::string_view bytesWithMark);

} // namespace kelvo

/*
 * UTF-8 and ASCII text helpers for the interpreter. Each character's length is read from its lead
 * byte and checked against the bytes that follow. The counting, indexing and decoding functions
 * all step through the text by that length, so a lead byte outside the recognised ranges, a stray
 * continuation byte or a truncated sequence each count as one single-byte character.
 */
#include "script/text.h"

namespace kelvo::script {

namespace {

char lower(char c)
{
    // Only A to Z are folded, so the non-ASCII bytes of UTF-8 text still compare exactly.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isContinuation(unsigned char c)
{
    // Continuation bytes have the form 10xxxxxx.
    return (c & 0xC0) == 0x80;
}

} // namespace

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // Only ASCII letters fold, so texts that are equal apart from case always have the same byte
    // count.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

std::size_t utf8SequenceLength(std::string_view text, std::size_t offset)
{
    // Needs offset < text.size(). Lead bytes C2 to DF, E0 to EF and F0 to F4 announce 2, 3 or 4
    // bytes; C0, C1, F5 to FF and continuation bytes stay at length 1.
    const auto lead = static_cast<unsigned char>(text[offset]);
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    // A sequence cut off by the end of the text, or missing a continuation byte, falls back to
    // length 1, so the caller steps past the lead byte only.
    if (offset + length > text.size())
        return 1;
    for (std::size_t i = 1; i < length; ++i)
        if (!isContinuation(static_cast<unsigned char>(text[offset + i])))
            return 1;
    return length;
}

bool appendCodePoint(std::string& out, unsigned long code)
{
    // Surrogates are not characters on their own, so they are refused like values above U+10FFFF.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        // Example: U+00E9 (233) gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
    return true;
}

unsigned long firstCodePoint(std::string_view text)
{
    if (text.empty())
        return 0;
    const std::size_t length = utf8SequenceLength(text, 0);
    const auto lead = static_cast<unsigned char>(text[0]);
    if (length == 1)
        return lead;
    // The lead byte keeps 5, 4 or 3 payload bits for 2-, 3- or 4-byte sequences, and each
    // continuation byte adds 6 more, so C3 A9 gives (3 << 6) | 0x29 = 233.
    unsigned long code = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < length; ++i)
        code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    return code;
}

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t offset = 0; offset < text.size(); offset += utf8SequenceLength(text, offset))
        ++count;
    return count;
}

std::size_t byteOffsetOf(std::string_view text, std::size_t index)
{
    std::size_t offset = 0;
    // Stops at the end of the text, so an index past the last character gives text.size().
    while (index > 0 && offset < text.size()) {
        offset += utf8SequenceLength(text, offset);
        --index;
    }
    return offset;
}

} // namespace kelvo::script

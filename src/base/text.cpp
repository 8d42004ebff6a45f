/*
 * Byte-level text helpers. They trim blanks, change case on ASCII letters only, and quote outside
 * text in messages. Quoting replaces control bytes and cuts long texts in the middle on UTF-8
 * character boundaries.
 */
#include "text.h"

namespace kelvo {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool startsCharacter(char c)
{
    // A byte starts a character unless it is a UTF-8 continuation byte (10xxxxxx), so counting and
    // cutting never split a multi-byte sequence.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

} // namespace

std::string shownInMessage(std::string_view text, std::size_t maxCharacters)
{
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        clean += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
    std::size_t characters = 0;
    for (char c : clean)
        characters += startsCharacter(c) ? 1 : 0;
    // Limits under 8 would leave almost nothing on either side of the cut, so the whole text is
    // returned. With 240, head is 80 and tail is 159, which with the ellipsis makes 240
    // characters.
    if (characters <= maxCharacters || maxCharacters < 8)
        return clean;
    // Byte offsets of the first `head` characters and of the last `tail` ones.
    const std::size_t head = maxCharacters / 3;
    const std::size_t tail = maxCharacters - head - 1;
    std::size_t headEnd = 0;
    // Stops on the first byte of the character at index `head`, so the prefix holds exactly `head`
    // whole characters.
    for (std::size_t seen = 0; headEnd < clean.size(); ++headEnd)
        if (startsCharacter(clean[headEnd]) && seen++ == head)
            break;
    std::size_t tailStart = clean.size();
    // Walks back until `tail` start bytes have been passed, so tailStart lands on the first byte
    // of a character.
    for (std::size_t seen = 0; tailStart > 0 && seen < tail;)
        if (startsCharacter(clean[--tailStart]))
            ++seen;
    return clean.substr(0, headEnd) + "…" + clean.substr(tailStart);
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string toLowerAscii(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

std::string toUpperAscii(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

} // namespace kelvo

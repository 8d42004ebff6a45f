#include "base/encoding.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(Encoding, Windows1252RoundTrip)
{
    const std::string utf8 = "Réseaux Secs – 12 € œuvre";
    std::string bytes = utf8ToCp1252(utf8);
    EXPECT_EQ(bytes, std::string("R\xE9seaux Secs \x96 12 \x80 \x9C" "uvre"));
    EXPECT_EQ(cp1252ToUtf8(bytes), utf8);
}

TEST(Encoding, UnmappableBecomesQuestionMarkAndInvalidBytesPassThrough)
{
    EXPECT_EQ(utf8ToCp1252("π"), "?");
    EXPECT_EQ(utf8ToCp1252(std::string("caf\xE9")), std::string("caf\xE9"));
    EXPECT_EQ(latin1ToUtf8(std::string("\xE9")), "é");
    EXPECT_TRUE(isValidUtf8("é"));
    EXPECT_FALSE(isValidUtf8(std::string("\xE9")));
    EXPECT_FALSE(isValidUtf8(std::string("\xC0\x80"))); // overlong
}

// The bytes of `text` in UTF-16 with its byte-order mark.
std::string utf16Bytes(std::u16string_view text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// Notepad's "Unicode" files: UTF-16 with its mark, either byte order, surrogate pairs; what
// cannot be decoded becomes U+FFFD instead of ending the text.
TEST(Encoding, Utf16WithByteOrderMark)
{
    EXPECT_TRUE(hasUtf16ByteOrderMark(utf16Bytes(u"", false)));
    EXPECT_FALSE(hasUtf16ByteOrderMark("\xEF\xBB\xBFV1"));
    EXPECT_EQ(utf16ToUtf8(utf16Bytes(u"V1:=é€", false)), "V1:=é€");
    EXPECT_EQ(utf16ToUtf8(utf16Bytes(u"V1😀", true)), "V1😀");
    EXPECT_EQ(utf16ToUtf8(utf16Bytes(u"\xD800V", false)), "\uFFFDV"); // unpaired surrogate
    EXPECT_EQ(utf16ToUtf8(utf16Bytes(u"V", false) + "1"), "V\uFFFD"); // odd last byte
    EXPECT_EQ(utf16ToUtf8("V1"), "V1");                                 // no mark: unchanged
}

} // namespace
} // namespace kelvo

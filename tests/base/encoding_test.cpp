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

} // namespace
} // namespace kelvo

#include "base/error.h"
#include "base/text.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(Text, TrimBlanksRemovesSpacesTabsAndLineEndsAtBothEndsOnly)
{
    EXPECT_EQ(trimBlanks(" \t Nom = Valeur \r\n"), "Nom = Valeur");
    EXPECT_EQ(trimBlanks(" \r\n\t "), "");
    EXPECT_EQ(trimBlanks(""), "");
    // A vertical tab or a no-break space (Windows-1252 0xA0) is part of the value.
    EXPECT_EQ(trimBlanks("\v1\xA0"), "\v1\xA0");
}

TEST(Text, CaseChangesTouchAsciiLettersOnly)
{
    // "Étage" in UTF-8 and "É" in Windows-1252 keep their bytes.
    EXPECT_EQ(toUpperAscii("\xC3\x89tage -debug \xC9"), "\xC3\x89TAGE -DEBUG \xC9");
    EXPECT_EQ(toLowerAscii("\xC3\x89TAGE Windows-1252 \xC9"), "\xC3\x89tage windows-1252 \xC9");
}

} // namespace

// Outside text quoted in a message: a NUL byte no longer ends the message, and a path of
// thousands of characters keeps its beginning and its file name.
TEST(Text, ShownInMessageReplacesControlsAndShortensLongTexts)
{
    EXPECT_EQ(shownInMessage(std::string("a\0b\x01\x7F\tc", 7)), "a?b???c");
    EXPECT_EQ(shownInMessage("/home/é/Projet.am"), "/home/é/Projet.am");
    const std::string longPath = "/" + std::string(5000, 'd') + "/Chantiéé.am";
    const std::string shown = shownInMessage(longPath, 240);
    EXPECT_EQ(shown.substr(0, 10), "/ddddddddd");
    EXPECT_TRUE(shown.ends_with("d/Chantiéé.am"));
    EXPECT_NE(shown.find("…"), std::string::npos);
    std::size_t characters = 0;
    for (char c : shown)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    EXPECT_EQ(characters, 240u);
    EXPECT_STREQ(Error(std::string("coupé\0ici", 10)).what(), "coupé?ici");
}

} // namespace kelvo

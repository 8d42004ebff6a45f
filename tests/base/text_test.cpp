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
} // namespace kelvo

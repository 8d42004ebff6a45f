#include "base/numbers.h"
#include "base/version.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo {
namespace {

TEST(Rounding, TiesGoToTheEvenNeighbour)
{
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    const Case cases[] = {
        {2.5, 0, 2},      {3.5, 0, 4},      {-2.5, 0, -2},   {0.5, 0, 0},    {1.5, 0, 2},
        {2.4999, 0, 2},   {2.5001, 0, 3},   {0.125, 2, 0.12}, {0.375, 2, 0.38}, {1234.5678, 2, 1234.57},
        {-0.005, 2, -0.0}, {19.99, 2, 19.99}, {7.0, 0, 7},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(roundHalfEven(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
}

TEST(Numbers, ParseDecimalAcceptsPointAndCommaAndEmpty)
{
    EXPECT_EQ(parseDecimal("12.50"), 12.5);
    EXPECT_EQ(parseDecimal("12,50"), 12.5);
    EXPECT_EQ(parseDecimal(" -3 "), -3.0);
    EXPECT_EQ(parseDecimal("1e3"), 1000.0);
    EXPECT_EQ(parseDecimal(""), 0.0);
    EXPECT_EQ(parseDecimal("   "), 0.0);
    EXPECT_FALSE(parseDecimal("abc"));
    EXPECT_FALSE(parseDecimal("1.2.3"));
    EXPECT_FALSE(parseDecimal("12 m"));
    EXPECT_FALSE(parseInteger("12.5"));
    EXPECT_EQ(parseInteger(" 42"), 42);
    EXPECT_FALSE(parseInteger("99999999999999999999"));
}

TEST(Numbers, FormatsAreLocaleIndependent)
{
    EXPECT_EQ(formatFixed(3.14159, 2), "3.14");
    EXPECT_EQ(formatFixed(0.0, 4), "0.0000");
    EXPECT_EQ(formatFixed(-0.001, 2), "0.00");
    EXPECT_EQ(formatShortest(3.5), "3.5");
    EXPECT_EQ(formatShortest(12.0), "12");
    EXPECT_EQ(formatGrouped(1234567.891, 2, " "), "1 234 567.89");
    EXPECT_EQ(formatGrouped(-1000, 2, ","), "-1,000.00");
    EXPECT_EQ(formatGrouped(999.5, 2, " "), "999.50");
    EXPECT_EQ(formatWidth(612.3, 8, 2), "  612.30");
}

TEST(Version, FourNumbersJoinedByPoints)
{
    std::string version = GetVersionValue("Version");
    int points = 0;
    for (char c : version)
        points += c == '.';
    EXPECT_EQ(points, 3) << version;
    EXPECT_EQ(GetVersionValue("Other"), "");
}

} // namespace
} // namespace kelvo

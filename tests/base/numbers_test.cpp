/*
 * Tests the number helpers: rounding with ties to the even neighbour, the money rounding that
 * divides by the step rather than scaling by 100, parsing that accepts a point or a comma,
 * formatting that ignores the locale, and the four-part version string. Each table test loops over
 * its cases and prints the input beside any failure.
 */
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
    // 2.4999 and 2.5001 show that only an exact half goes to even; 0.125 at two decimals is 12.5
    // hundredths and becomes 0.12 because 12 is even, while 0.375 becomes 0.38.
    const Case cases[] = {
        {2.5, 0, 2},      {3.5, 0, 4},      {-2.5, 0, -2},   {0.5, 0, 0},    {1.5, 0, 2},
        {2.4999, 0, 2},   {2.5001, 0, 3},   {0.125, 2, 0.12}, {0.375, 2, 0.38}, {1234.5678, 2, 1234.57},
        {-0.005, 2, -0.0}, {19.99, 2, 19.99}, {7.0, 0, 7},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(roundHalfEven(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
}

// Amounts are rounded by dividing by the step (x / 0.01) and multiplying back. Scaling by 100
// lands on another cent for the products below; every case checks that it does, so the table
// keeps telling the two rules apart.
TEST(Rounding, CentsComeFromDividingByTheStepNotFromScalingBy100)
{
    struct Case {
        double quantity, price;
        double expected;
        const char* shown;
    };
    const Case cases[] = {
        {5, 188.439, 942.19, "942.19"},         {7, 55.845, 390.91, "390.91"},
        {227.50, 612.23, 139282.32, "139282.32"}, {125.57, 503.50, 63224.49, "63224.49"},
        {-5, 188.439, -942.19, "-942.19"},      {-125.57, 503.50, -63224.49, "-63224.49"},
    };
    for (const auto& c : cases) {
        // The product carries the binary error of the multiplication, which decides which cent the
        // two rules pick.
        const double amount = c.quantity * c.price;
        const double rounded = roundHalfEven(amount, 2);
        EXPECT_DOUBLE_EQ(rounded, c.expected) << c.quantity << " x " << c.price;
        // The printed text must show the cents exactly as rounded, such as 139282.32, with no
        // further error added by formatting.
        EXPECT_EQ(formatFixed(rounded, 2), c.shown) << c.quantity << " x " << c.price;
        // nearbyint rounds to the nearest with ties to even in the default rounding mode, so the
        // difference comes from scaling by 100, not from the tie rule.
        EXPECT_NE(std::nearbyint(amount * 100) / 100, rounded) << c.quantity << " x " << c.price;
    }
}

// Exact binary ties (the quotient by the step is exactly n + 0.5) go to the even neighbour, on
// both sides of zero.
TEST(Rounding, ExactTiesOnBothSidesOfZero)
{
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    // 1e6 + 0.5 is exactly representable in a double, so it is a true tie and goes to the even
    // 1000000; -3.5 and -4.5 both go to -4.
    const Case cases[] = {
        {0.125, 2, 0.12},  {0.375, 2, 0.38},  {0.625, 2, 0.62},  {1.875, 2, 1.88},  {-0.125, 2, -0.12},
        {-0.375, 2, -0.38}, {-1.875, 2, -1.88}, {0.25, 1, 0.2},    {-0.75, 1, -0.8},  {-3.5, 0, -4},
        {-4.5, 0, -4},     {1e6 + 0.5, 0, 1e6},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(roundHalfEven(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
}

TEST(Numbers, ParseDecimalAcceptsPointAndCommaAndEmpty)
{
    // A comma is read as the decimal point, surrounding spaces are ignored and exponents are
    // accepted; empty or blank text is 0, while stray letters, a second point or a unit yield a
    // false result.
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
    // A value beyond the integer range is refused rather than wrapped.
    EXPECT_FALSE(parseInteger("99999999999999999999"));
}

TEST(Numbers, FormatsAreLocaleIndependent)
{
    EXPECT_EQ(formatFixed(3.14159, 2), "3.14");
    EXPECT_EQ(formatFixed(0.0, 4), "0.0000");
    // -0.001 at two decimals prints 0.00 without a minus sign.
    EXPECT_EQ(formatFixed(-0.001, 2), "0.00");
    EXPECT_EQ(formatShortest(3.5), "3.5");
    EXPECT_EQ(formatShortest(12.0), "12");
    // The separator goes between groups of three digits before the point; the decimal point stays
    // '.' whatever separator is given.
    EXPECT_EQ(formatGrouped(1234567.891, 2, " "), "1 234 567.89");
    EXPECT_EQ(formatGrouped(-1000, 2, ","), "-1,000.00");
    EXPECT_EQ(formatGrouped(999.5, 2, " "), "999.50");
    // Width 8 counts the whole text, so 612.30 is padded on the left with two spaces.
    EXPECT_EQ(formatWidth(612.3, 8, 2), "  612.30");
}

TEST(Version, FourNumbersJoinedByPoints)
{
    // Only the key Version is known; any other key gives an empty string.
    std::string version = GetVersionValue("Version");
    int points = 0;
    for (char c : version)
        points += c == '.';
    EXPECT_EQ(points, 3) << version;
    EXPECT_EQ(GetVersionValue("Other"), "");
}

} // namespace
} // namespace kelvo

#include "base/version.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvo {
namespace {

int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

struct VersionCase {
    const char* a;
    const char* b;
    int expected; // -1 older, 0 equal, 1 newer
};

TEST(CompareVersions, OrdersVersionTexts)
{
    const VersionCase cases[] = {
        {"2.1.0.9", "2.1.0.10", -1},  // numbers line up on the right: 9 before 10
        {"2.1.0.10", "2.1.0.9", 1},
        {"1.2", "1.2.1", 0},          // stops when one text runs out of parts
        {"1.2.1", "1.2", 0},
        {"10.0", "2.0", 1},
        {"2.0", "10.0", -1},
        {"1.A", "1.a", 0},            // letter case ignored
        {"1.b", "1.A", 1},
        {"1.0.0.1", "1.0.0.1", 0},
        {"1.0.0.1", "1.0.0.2", -1},
        {"1.0.0.1", "1.0.1.0", -1},
        {"1.9.9.9", "2.0.0.0", -1},
        {"1.0.0.1", "", 1},           // a description without a version announces nothing newer
        {"", "1.0.0.1", -1},
        {"", "", 0},
        {"1.*", "1.5", 0},            // "*" stops the comparison with the result so far
        {"*", "5", -1},               // ... which before the first part is the whole-text order
        {"1.0.0.1", "01.0.0.1", -1},  // a leading zero is a character like any other
        {"1.10a", "1.9b", 1},         // alignment on the last digit, letters after it
    };
    for (const VersionCase& c : cases)
        EXPECT_EQ(sign(CompareVersions(c.a, c.b)), c.expected) << c.a << " vs " << c.b;
}

TEST(CompareVersions, RunningVersionIsFourNumbers)
{
    const std::string version = GetVersionValue("Version");
    int dots = 0;
    for (char c : version)
        dots += c == '.';
    EXPECT_EQ(dots, 3) << version;
    EXPECT_EQ(CompareVersions(version, version), 0);
    EXPECT_LT(CompareVersions(version, "999.0.0.0"), 0);
}

} // namespace
} // namespace kelvo

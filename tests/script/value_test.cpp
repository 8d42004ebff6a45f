/*
 * Checks how Value converts and formats, and how a ConstantBinding behaves. Each conversion case
 * pairs one stored value with its expected integer, double, text and boolean. Doubles go through
 * formatFloat. Text that cannot convert must throw RunError. Copies, moves and self-assignment
 * must keep the string content, and writing to a read-only binding throws HostError.
 */
#include "script/host.h"
#include "script/value.h"

#include <gtest/gtest.h>

namespace kelvo::script {
namespace {

TEST(Value, ConvertsLikeADelphiVariant)
{
    struct Case {
        Value value;
        long long integer;
        double real;
        const char* text;
        bool boolean;
    };
    // The halves show rounding to even: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. True converts
    // to -1. " 1,5 " accepts surrounding spaces and a comma separator, then rounds 1.5 to 2. "$FF"
    // reads as 255, and blank text gives 0 and false.
    const Case cases[] = {
        {Value(), 0, 0.0, "", false},
        {Value(7), 7, 7.0, "7", true},
        {Value(2.5), 2, 2.5, "2.5", true},
        {Value(3.5), 4, 3.5, "3.5", true},
        {Value(-2.5), -2, -2.5, "-2.5", true},
        {Value(true), -1, -1.0, "True", true},
        {Value(false), 0, 0.0, "False", false},
        {Value("12"), 12, 12.0, "12", true},
        {Value(" 1,5 "), 2, 1.5, " 1,5 ", true},
        {Value("2.5e1"), 25, 25.0, "2.5e1", true},
        {Value("$FF"), 255, 255.0, "$FF", true},
        {Value(""), 0, 0.0, "", false},
        {Value("  "), 0, 0.0, "  ", false},
    };
    for (const Case& c : cases) {
        // Names the failing case in each assertion's output.
        SCOPED_TRACE(::testing::PrintToString(c.value));
        EXPECT_EQ(c.value.toInteger(), c.integer);
        EXPECT_DOUBLE_EQ(c.value.toDouble(), c.real);
        EXPECT_EQ(c.value.toString(), c.text);
        EXPECT_EQ(c.value.toBoolean(), c.boolean);
    }
    // Boolean text is matched without regard to case.
    EXPECT_TRUE(Value("TRUE").toBoolean());
    EXPECT_FALSE(Value("false").toBoolean());
}

TEST(Value, FormatsDoublesAsFloatToStr)
{
    // Fifteen significant digits: 1/3 and 0.1+0.2 are cut to them, a sixteen-digit integer
    // switches to exponent form with an uppercase E, and -0.0 prints as "0".
    const std::pair<double, const char*> cases[] = {
        {0.1, "0.1"},          {12.0, "12"},          {1.0 / 3.0, "0.333333333333333"},
        {-0.5, "-0.5"},        {1e20, "1E20"},        {1.5e-6, "1.5E-6"},
        {0.00001, "0.00001"},  {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E15"}, {0.1 + 0.2, "0.3"}, {-0.0, "0"},
    };
    for (auto [x, text] : cases)
        EXPECT_EQ(formatFloat(x), text) << x;
}

TEST(Value, RefusesWhatDoesNotConvert)
{
    // Covers trailing garbage, non-finite words, a hex literal too long for 64 bits and an
    // exponent beyond double range.
    for (const char* text : {"abc", "1.2.3", "inf", "nan", "1e", "$", "$FFFFFFFFFFFFFFFFF", "1e999", "--1"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Value(text).toDouble(), RunError);
        EXPECT_THROW(Value(text).toInteger(), RunError);
    }
    EXPECT_THROW(Value("oui").toBoolean(), RunError);
    // 1e30 is outside the range of long long.
    EXPECT_THROW(Value(1e30).toInteger(), RunError);
    try {
        Value("abc").toDouble();
    } catch (const RunError& e) {
        EXPECT_STREQ(e.what(), "Impossible de convertir 'abc' en nombre");
    }
    // Underflow yields zero, whereas the overflowing "1e999" above throws.
    EXPECT_EQ(Value("1e-999").toDouble(), 0.0);
}

TEST(Value, CopiesShareStringsSafely)
{
    Value a(std::string(100, 'x'));
    Value b = a;
    Value c;
    c = b;
    // Reassigning the source must leave the copies' text intact.
    a = Value(1);
    b = std::move(c);
    EXPECT_EQ(b.toString(), std::string(100, 'x'));
    EXPECT_TRUE(c.isEmpty());
    // Self-assignment must keep the 100 characters.
    b = b;
    EXPECT_EQ(b.stringView().size(), 100u);
    EXPECT_EQ(sizeof(Value), 16u);
}

TEST(Value, ReadOnlyBindingRefusesWrites)
{
    // The long literal is narrowed to a double, so reading back matches double precision.
    ConstantBinding pi("PI", Value(3.1415926535897932385));
    EXPECT_DOUBLE_EQ(pi.read().toDouble(), 3.141592653589793);
    try {
        pi.write(Value(1));
        FAIL();
    } catch (const HostError& e) {
        EXPECT_STREQ(e.what(), "Affectation impossible : PI est en lecture seule");
    }
}

} // namespace
} // namespace kelvo::script

/*
 * Implements the script's built-in functions and FormatFloat's pattern formatting. Each fnX
 * receives the evaluated arguments as an array with their count, and reads only the positions its
 * kBuiltins entry's minimum and maximum counts allow. findBuiltin maps a name to its entry with a
 * scan that ignores letter case. Invalid input throws RunError with a French message. FormatFloat
 * works in four steps: sections splits the pattern, analyse turns one section into a
 * NumberPattern, roundedDigits produces the rounded digit strings, and formatSection assembles
 * them; formatWithPattern chooses the section from the value's sign.
 */
#include "script/builtins.h"

#include "script/operations.h"
#include "script/text.h"

#include "base/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <vector>

namespace kelvo::script {

namespace {

using ops::checked;

// A whole-number result that must fit in 64 bits.
long long whole(double r)
{
    // The bounds are -2^63, included, and 2^63, excluded: the range of long long written as
    // doubles. A NaN fails both comparisons and is rejected, as is 1e19.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        throw RunError("Valeur hors des limites des entiers : " + formatFloat(r));
    return static_cast<long long>(r);
}

// An Integer stays as it is; anything else becomes a number rounded by `rule`.
Value wholeBy(const Value& v, double (*rule)(double))
{
    // An Integer is returned unchanged so it never passes through double, which would lose
    // precision on integers above 2^53.
    if (v.isInteger())
        return v;
    return Value(whole(rule(v.toDouble())));
}

Value fnRound(const Value* a, int)
{
    // Halves are rounded by kelvo::roundHalfEven. FormatFloat below rounds halves away from zero
    // instead.
    return wholeBy(a[0], [](double x) { return kelvo::roundHalfEven(x); });
}

Value fnTrunc(const Value* a, int)
{
    return wholeBy(a[0], [](double x) { return std::trunc(x); });
}

Value fnCeil(const Value* a, int)
{
    return wholeBy(a[0], [](double x) { return std::ceil(x); });
}

Value fnFloor(const Value* a, int)
{
    return wholeBy(a[0], [](double x) { return std::floor(x); });
}

// Unlike Trunc, the result stays a real: Int(-2.7) is the real -2, while Trunc(-2.7) is the
// integer -2.
Value fnInt(const Value* a, int)
{
    return Value(std::trunc(a[0].toDouble()));
}

Value fnFrac(const Value* a, int)
{
    const double x = a[0].toDouble();
    // The fraction keeps the sign of x: Frac(-2.75) is -0.75.
    return Value(x - std::trunc(x));
}

// RoundTo(x, d): x rounded to a multiple of 10^d (d = -2: hundredths), halves to even.
Value fnRoundTo(const Value* a, int)
{
    const double x = a[0].toDouble();
    const long long digits = a[1].toInteger();
    // The range is checked before any cast, so -digits always fits in int.
    if (digits < -9 || digits > 9)
        throw RunError("RoundTo : nombre de chiffres hors de -9..9");
    // A zero or negative d asks for -d decimals, so RoundTo(x, -2) rounds directly to two
    // decimals.
    if (digits <= 0)
        return Value(checked(kelvo::roundHalfEven(x, static_cast<int>(-digits))));
    // A positive d rounds the quotient: RoundTo(1234.5, 2) computes 12.345, rounds it to 12 and
    // returns 1200.
    const double scale = std::pow(10.0, static_cast<double>(digits));
    return Value(checked(kelvo::roundHalfEven(x / scale) * scale));
}

Value fnAbs(const Value* a, int)
{
    if (a[0].isInteger()) {
        const long long x = a[0].integerValue();
        // Negating LLONG_MIN would overflow long long, so that one value is returned as a positive
        // real.
        if (x == LLONG_MIN)
            return Value(-static_cast<double>(x));
        return Value(x < 0 ? -x : x);
    }
    return Value(std::fabs(a[0].toDouble()));
}

Value fnSign(const Value* a, int)
{
    const double x = a[0].toDouble();
    return Value(x > 0 ? 1 : (x < 0 ? -1 : 0));
}

Value fnSqr(const Value* a, int)
{
    // Squaring through ops::mul keeps that operation's rules for integer and real operands.
    return ops::mul(a[0], a[0]);
}

Value fnSqrt(const Value* a, int)
{
    const double x = a[0].toDouble();
    if (x < 0)
        throw RunError("Racine carrée d'un nombre négatif");
    return Value(std::sqrt(x));
}

Value fnExp(const Value* a, int)
{
    return Value(checked(std::exp(a[0].toDouble())));
}

Value fnLn(const Value* a, int)
{
    const double x = a[0].toDouble();
    if (x <= 0)
        throw RunError("Logarithme d'un nombre négatif ou nul");
    return Value(std::log(x));
}

Value fnLog10(const Value* a, int)
{
    const double x = a[0].toDouble();
    if (x <= 0)
        throw RunError("Logarithme d'un nombre négatif ou nul");
    return Value(std::log10(x));
}

Value fnPower(const Value* a, int)
{
    const double base = a[0].toDouble();
    const double exponent = a[1].toDouble();
    // Zero raised to a negative power is reported as a division by zero before std::pow can
    // produce an infinity.
    if (base == 0.0 && exponent < 0)
        throw RunError("Division par zéro");
    return Value(checked(std::pow(base, exponent)));
}

// The result is an Integer only when every argument is one. A single real makes every comparison
// use double: Max(1, 3) is the integer 3, and Max(1, 2.5) is the real 2.5. The table sets the
// minimum count at two.
Value extremum(const Value* a, int count, bool wantMax)
{
    bool allIntegers = true;
    for (int i = 0; i < count; ++i)
        allIntegers = allIntegers && a[i].isInteger();
    if (allIntegers) {
        long long best = a[0].integerValue();
        for (int i = 1; i < count; ++i)
            best = wantMax ? std::max(best, a[i].integerValue()) : std::min(best, a[i].integerValue());
        return Value(best);
    }
    double best = a[0].toDouble();
    for (int i = 1; i < count; ++i)
        best = wantMax ? std::max(best, a[i].toDouble()) : std::min(best, a[i].toDouble());
    return Value(best);
}

Value fnMin(const Value* a, int count)
{
    return extremum(a, count, false);
}

Value fnMax(const Value* a, int count)
{
    return extremum(a, count, true);
}

Value fnSin(const Value* a, int)
{
    return Value(checked(std::sin(a[0].toDouble())));
}

Value fnCos(const Value* a, int)
{
    return Value(checked(std::cos(a[0].toDouble())));
}

Value fnTan(const Value* a, int)
{
    return Value(checked(std::tan(a[0].toDouble())));
}

Value fnArcTan(const Value* a, int)
{
    return Value(std::atan(a[0].toDouble()));
}

Value fnPi(const Value*, int)
{
    return Value(3.1415926535897932385);
}

Value fnOdd(const Value* a, int)
{
    // Only bit 0 is tested, so negative odd numbers such as -3 also give true in two's complement.
    return Value((a[0].toInteger() & 1) != 0);
}

Value fnOrd(const Value* a, int)
{
    // A string gives the code point of its first character rather than its first byte, and an
    // empty string is refused. A boolean gives 1 or 0.
    if (a[0].isString()) {
        if (a[0].stringView().empty())
            throw RunError("Ord : chaîne vide");
        return Value(static_cast<long long>(firstCodePoint(a[0].stringView())));
    }
    if (a[0].isBoolean())
        return Value(a[0].booleanValue() ? 1 : 0);
    return Value(a[0].toInteger());
}

Value fnChr(const Value* a, int)
{
    const long long code = a[0].toInteger();
    std::string text;
    if (code < 0 || !appendCodePoint(text, static_cast<unsigned long>(code)))
        throw RunError("Code de caractère incorrect : " + std::to_string(code));
    return Value(std::move(text));
}

Value fnLength(const Value* a, int)
{
    // Counts characters, not bytes, so a multi-byte UTF-8 character counts once. A non-string is
    // measured through its text form.
    if (a[0].isString())
        return Value(static_cast<long long>(characterCount(a[0].stringView())));
    return Value(static_cast<long long>(characterCount(a[0].toString())));
}

// Copy(s, index [, count]): characters from the 1-based index; an index below 1 counts as 1.
Value fnCopy(const Value* a, int count)
{
    // Example: Copy('abcdef', 3, 2) has index 3, first byte offset 2 and wanted 2, and returns
    // 'cd'. Without a count the length is LLONG_MAX, which means the rest of the text.
    const std::string text = a[0].toString();
    long long index = a[1].toInteger();
    long long length = count > 2 ? a[2].toInteger() : LLONG_MAX;
    if (index < 1)
        index = 1;
    if (length <= 0)
        return Value(std::string());
    const std::size_t chars = characterCount(text);
    // An index past the last character gives an empty string rather than an error.
    if (static_cast<unsigned long long>(index) > chars)
        return Value(std::string());
    const std::size_t first = byteOffsetOf(text, static_cast<std::size_t>(index - 1));
    // The count is capped at the text's character count, so a length such as LLONG_MAX becomes a
    // bounded size_t.
    const std::size_t wanted = static_cast<std::size_t>(
        std::min<unsigned long long>(static_cast<unsigned long long>(length), chars));
    const std::size_t last = first + byteOffsetOf(std::string_view(text).substr(first), wanted);
    return Value(text.substr(first, last - first));
}

Value fnPos(const Value* a, int)
{
    const std::string sub = a[0].toString();
    const std::string text = a[1].toString();
    // An empty substring is never found: Pos('', s) is 0.
    if (sub.empty())
        return Value(0);
    const std::size_t at = text.find(sub);
    if (at == std::string::npos)
        return Value(0);
    // std::string::find gives a byte offset. Counting the characters before it turns that offset
    // into the 1-based character position.
    return Value(static_cast<long long>(characterCount(std::string_view(text).substr(0, at)) + 1));
}

Value fnUpperCase(const Value* a, int)
{
    return Value(toUpperAscii(a[0].toString()));
}

Value fnLowerCase(const Value* a, int)
{
    return Value(toLowerAscii(a[0].toString()));
}

// The unsigned cast keeps UTF-8 bytes, which are 0x80 and above, from counting as blanks. Trimming
// therefore removes only ASCII spaces and control characters.
bool isSpaceOrControl(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

Value trimmed(const Value& v, bool left, bool right)
{
    const std::string text = v.toString();
    std::size_t first = 0;
    std::size_t last = text.size();
    while (left && first < last && isSpaceOrControl(text[first]))
        ++first;
    while (right && last > first && isSpaceOrControl(text[last - 1]))
        --last;
    return Value(text.substr(first, last - first));
}

Value fnTrim(const Value* a, int)
{
    return trimmed(a[0], true, true);
}

Value fnTrimLeft(const Value* a, int)
{
    return trimmed(a[0], true, false);
}

Value fnTrimRight(const Value* a, int)
{
    return trimmed(a[0], false, true);
}

Value fnIntToStr(const Value* a, int)
{
    return Value(std::to_string(a[0].toInteger()));
}

// The text must parse as a number, be flagged as an integer by parseNumber, and contain at least
// one character other than space, tab, CR or LF.
bool wholeNumberIn(std::string_view text, long long& result)
{
    double real = 0;
    bool isInteger = false;
    return parseNumber(text, real, result, isInteger) && isInteger && !text.empty() &&
           text.find_first_not_of(" \t\r\n") != std::string_view::npos;
}

// Blank text is refused before parseNumber is called.
bool realNumberIn(std::string_view text, double& result)
{
    long long integer = 0;
    bool isInteger = false;
    return text.find_first_not_of(" \t\r\n") != std::string_view::npos &&
           parseNumber(text, result, integer, isInteger);
}

Value fnStrToInt(const Value* a, int)
{
    const std::string text = a[0].toString();
    long long result = 0;
    if (!wholeNumberIn(text, result))
        throw RunError("'" + text.substr(0, 60) + "' n'est pas une valeur entière correcte");
    return Value(result);
}

Value fnStrToIntDef(const Value* a, int)
{
    long long result = 0;
    if (!wholeNumberIn(a[0].toString(), result))
        return Value(a[1].toInteger());
    return Value(result);
}

Value fnFloatToStr(const Value* a, int)
{
    return Value(formatFloat(a[0].toDouble()));
}

Value fnStrToFloat(const Value* a, int)
{
    const std::string text = a[0].toString();
    double result = 0;
    if (!realNumberIn(text, result))
        throw RunError("'" + text.substr(0, 60) + "' n'est pas une valeur en virgule flottante correcte");
    return Value(result);
}

Value fnStrToFloatDef(const Value* a, int)
{
    double result = 0;
    if (!realNumberIn(a[0].toString(), result))
        return Value(a[1].toDouble());
    return Value(result);
}

Value fnFormatFloat(const Value* a, int)
{
    return Value(formatWithPattern(a[0].toString(), a[1].toDouble()));
}

Value fnInc(const Value* a, int count)
{
    // The step defaults to 1. As an Assigns entry, a[0] is the variable's current value and the
    // returned sum becomes its new value.
    return ops::add(a[0], count > 1 ? a[1] : Value(1));
}

Value fnDec(const Value* a, int count)
{
    return ops::sub(a[0], count > 1 ? a[1] : Value(1));
}

// Not called: IfThen is evaluated by the interpreter, which evaluates only the chosen value.
Value fnIfThen(const Value* a, int)
{
    return a[0].toBoolean() ? a[1] : a[2];
}

// Upper bound on the argument count of the variadic Min and Max.
constexpr int kMany = 64;

// Each entry gives a name, the minimum and maximum argument counts, the function and its use.
// AnsiUpperCase, AnsiLowerCase and IntPower reuse the functions of UpperCase, LowerCase and Power.
constexpr std::array<Builtin, 47> kBuiltins{{
    {"Abs", 1, 1, fnAbs},
    {"ArcTan", 1, 1, fnArcTan},
    {"Ceil", 1, 1, fnCeil},
    {"Chr", 1, 1, fnChr},
    {"Copy", 2, 3, fnCopy},
    {"Cos", 1, 1, fnCos},
    {"Dec", 1, 2, fnDec, BuiltinUse::Assigns},
    {"Exp", 1, 1, fnExp},
    {"Floor", 1, 1, fnFloor},
    {"FloatToStr", 1, 1, fnFloatToStr},
    {"FormatFloat", 2, 2, fnFormatFloat},
    {"Frac", 1, 1, fnFrac},
    {"IfThen", 3, 3, fnIfThen, BuiltinUse::Choice},
    {"Inc", 1, 2, fnInc, BuiltinUse::Assigns},
    {"Int", 1, 1, fnInt},
    {"IntToStr", 1, 1, fnIntToStr},
    {"Length", 1, 1, fnLength},
    {"Ln", 1, 1, fnLn},
    {"Log10", 1, 1, fnLog10},
    {"LowerCase", 1, 1, fnLowerCase},
    {"Max", 2, kMany, fnMax},
    {"Min", 2, kMany, fnMin},
    {"Odd", 1, 1, fnOdd},
    {"Ord", 1, 1, fnOrd},
    {"Pi", 0, 0, fnPi},
    {"Pos", 2, 2, fnPos},
    {"Power", 2, 2, fnPower},
    {"Round", 1, 1, fnRound},
    {"RoundTo", 2, 2, fnRoundTo},
    {"Sign", 1, 1, fnSign},
    {"Sin", 1, 1, fnSin},
    {"Sqr", 1, 1, fnSqr},
    {"Sqrt", 1, 1, fnSqrt},
    {"StrToFloat", 1, 1, fnStrToFloat},
    {"StrToFloatDef", 2, 2, fnStrToFloatDef},
    {"StrToInt", 1, 1, fnStrToInt},
    {"StrToIntDef", 2, 2, fnStrToIntDef},
    {"Tan", 1, 1, fnTan},
    {"Trim", 1, 1, fnTrim},
    {"TrimLeft", 1, 1, fnTrimLeft},
    {"TrimRight", 1, 1, fnTrimRight},
    {"Trunc", 1, 1, fnTrunc},
    {"UpperCase", 1, 1, fnUpperCase},
    {"AnsiUpperCase", 1, 1, fnUpperCase},
    {"AnsiLowerCase", 1, 1, fnLowerCase},
    {"VarToStr", 1, 1, [](const Value* a, int) { return Value(a[0].toString()); }},
    {"IntPower", 2, 2, fnPower},
}};

// ---- FormatFloat -------------------------------------------------------------------------

// Splits a pattern at the ";" outside quotes.
std::vector<std::string_view> sections(std::string_view pattern)
{
    // The result always has at least one element, possibly empty, so parts[0] exists even for an
    // empty pattern. For example, '#0.00;(#0.00);-' gives three sections.
    std::vector<std::string_view> result;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            result.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    result.push_back(pattern.substr(start));
    return result;
}

// One section as read by analyse: the literal text before and after the digit placeholders,
// whether any digit placeholder exists, and the digit counts and grouping that formatSection
// applies.
struct NumberPattern {
    std::string prefix;
    std::string suffix;
    bool hasDigits = false;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouped = false;
};

// Decimals beyond this are not shown (a double has no more than 17 significant digits).
constexpr int kMaxDecimals = 100;

// Example: '#,##0.0#' gives grouped, minIntegerDigits 1, minDecimals 1 and maxDecimals 2.
NumberPattern analyse(std::string_view section)
{
    NumberPattern p;
    bool afterPoint = false;
    bool digitsDone = false;
    char quote = 0;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        // Literal text goes to the prefix until the first '0' or '#' has been seen, and to the
        // suffix after that.
        std::string& literal = p.hasDigits ? p.suffix : p.prefix;
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                literal.push_back(c);
            continue;
        }
        const bool placeholder = c == '0' || c == '#' || c == '.' || c == ',';
        // Once digitsDone is set, placeholder characters are copied as literal suffix text, so
        // '0.0 kg.' keeps its final dot in the suffix ' kg.'.
        if (placeholder && !digitsDone) {
            if (c == '.') {
                afterPoint = true;
            } else if (c == ',') {
                // A comma turns grouping on only when it comes before the decimal point. Where it
                // stands among the integer digits does not matter.
                p.grouped = p.grouped || !afterPoint;
            } else if (afterPoint) {
                p.maxDecimals = std::min(p.maxDecimals + 1, kMaxDecimals);
                // A '0' after the point raises minDecimals to all decimals seen so far, so '0.#0'
                // always shows two decimals.
                if (c == '0')
                    p.minDecimals = p.maxDecimals;
            } else if (c == '0') {
                ++p.minIntegerDigits;
            }
            if (c == '0' || c == '#')
                p.hasDigits = true;
            continue;
        }
        // The first non-placeholder after a digit ends the digit run for the rest of the section.
        if (p.hasDigits)
            digitsDone = true;
        if (c == '\'' || c == '"')
            quote = c;
        else
            literal.push_back(c);
    }
    return p;
}

// |x| with `decimals` decimals, halves away from zero: integer digits and decimal digits.
void roundedDigits(double x, int decimals, std::string& integerPart, std::string& decimalPart)
{
    // 1200 bytes hold the largest double's 309 integer digits plus at most 160 decimals
    // (kMaxDecimals + 60).
    std::array<char, 1200> buffer{};
    // Enough extra digits to see the exact binary value around the rounding position.
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(x),
                                   std::chars_format::fixed, decimals + 60);
    // If the conversion fails, the value is treated as zero.
    std::string text = ec == std::errc() ? std::string(buffer.data(), end) : std::string("0");
    const std::size_t point = text.find('.');
    integerPart = text.substr(0, point);
    std::string decimalsAll = point == std::string::npos ? std::string() : text.substr(point + 1);
    decimalPart = decimalsAll.substr(0, static_cast<std::size_t>(decimals));
    // Rounding looks only at the first dropped digit of the near-exact expansion. At 0 decimals,
    // 2.5 shows '5' and becomes 3. At two decimals, 1.005 is stored just below its written value,
    // shows '4', and stays 1.00.
    const bool roundUp = decimalsAll.size() > static_cast<std::size_t>(decimals) &&
                         decimalsAll[static_cast<std::size_t>(decimals)] >= '5';
    if (!roundUp)
        return;
    std::string digits = integerPart + decimalPart;
    std::size_t i = digits.size();
    // The carry runs from right to left over the integer and decimal digits together. For 9.99 at
    // one decimal, "99" becomes "00", and the carry past the first digit inserts a 1 to give
    // "100".
    while (i > 0) {
        --i;
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            ++digits[i];
            break;
        }
        if (i == 0) {
            digits.insert(digits.begin(), '1');
            break;
        }
    }
    // The decimal part keeps its length, so the carry's extra digit goes to the integer part:
    // "100" splits into 10 and 0, giving 10.0.
    integerPart = digits.substr(0, digits.size() - decimalPart.size());
    decimalPart = digits.substr(digits.size() - decimalPart.size());
}

std::string formatSection(const NumberPattern& p, double x, bool withSign)
{
    // A section without '0' or '#' prints only its literal text, whatever the value.
    if (!p.hasDigits)
        return p.prefix + p.suffix;
    std::string integerPart;
    std::string decimalPart;
    roundedDigits(x, p.maxDecimals, integerPart, decimalPart);
    // Trailing zeros beyond the '0' placeholders are dropped: with '0.0#', 1.50 shows as 1.5.
    while (decimalPart.size() > static_cast<std::size_t>(p.minDecimals) && decimalPart.back() == '0')
        decimalPart.pop_back();
    // This is computed from the rounded digits before any trimming or padding, so a value that
    // rounds to zero is recognised as zero.
    const bool allZero = integerPart.find_first_not_of('0') == std::string::npos &&
                         decimalPart.find_first_not_of('0') == std::string::npos;
    std::size_t firstSignificant = integerPart.find_first_not_of('0');
    // Leading zeros are removed, then the '0' placeholders pad back: 0.5 shows as '.5' with '#.##'
    // and as '0.5' with '0.##'.
    integerPart = firstSignificant == std::string::npos ? std::string() : integerPart.substr(firstSignificant);
    if (integerPart.size() < static_cast<std::size_t>(p.minIntegerDigits))
        integerPart.insert(0, static_cast<std::size_t>(p.minIntegerDigits) - integerPart.size(), '0');
    // Groups of three digits are separated by a space, counting from the right: 1234567 becomes '1
    // 234 567'.
    if (p.grouped && integerPart.size() > 3) {
        std::string grouped;
        for (std::size_t i = 0; i < integerPart.size(); ++i) {
            if (i > 0 && (integerPart.size() - i) % 3 == 0)
                grouped.push_back(' ');
            grouped.push_back(integerPart[i]);
        }
        integerPart = grouped;
    }
    std::string number = integerPart;
    if (!decimalPart.empty())
        number += "." + decimalPart;
    // The minus sign is dropped when the rounded value is all zeros, so -0.001 with '0.00' shows
    // 0.00. When kept, the sign comes before the prefix.
    const bool negative = withSign && x < 0 && !allZero;
    return (negative ? "-" : "") + p.prefix + number + p.suffix;
}

} // namespace

std::string formatWithPattern(std::string_view pattern, double x)
{
    // The first section is analysed first because it is the fallback for every case below.
    const std::vector<std::string_view> parts = sections(pattern);
    const NumberPattern positive = analyse(parts[0]);
    // The zero section applies only to an exact 0.0, and only when it is present and non-empty. A
    // value that merely rounds to zero uses another section.
    if (x == 0.0 && parts.size() > 2 && !parts[2].empty())
        return formatSection(analyse(parts[2]), x, false);
    // A negative section prints the value without a minus sign, so any sign must come from the
    // section's literal text, as in '0.00;(0.00)'.
    if (x < 0 && parts.size() > 1 && !parts[1].empty())
        return formatSection(analyse(parts[1]), x, false);
    return formatSection(positive, x, true);
}

const Builtin* findBuiltin(std::string_view name)
{
    // A linear scan that compares names without regard to letter case; the first matching entry
    // wins.
    for (const Builtin& b : kBuiltins)
        if (equalsIgnoringCase(b.name, name))
            return &b;
    return nullptr;
}

} // namespace kelvo::script

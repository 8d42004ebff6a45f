/*
 * Implements the variant-like Value. Strings live in a shared, reference-counted StringRep that
 * copies retain and destructors release, while the other types sit directly in the union. Every
 * text-to-number conversion goes through parseNumber, which numberIn wraps so that a failure
 * throws RunError. Rounding to an integer goes halves-to-even and fails outside the 64-bit range.
 * formatFloat produces the text used both by toString and by error messages.
 */
#include "script/value.h"

#include "script/text.h"

#include "base/numbers.h"
#include "base/text.h"

#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>

namespace kelvo::script {

namespace detail {

// Heap block shared by every Value copy of one string. refs starts at 1 for the Value that creates
// it, and release deletes the block when the count reaches 0.
struct StringRep {
    explicit StringRep(std::string s) : text(std::move(s)) {}
    std::atomic<std::uint32_t> refs{1};
    std::string text;
};

} // namespace detail

namespace {

std::string quoted(std::string_view text)
{
    // Messages stay readable when a script converts a huge string.
    constexpr std::size_t kShown = 60;
    // Longer texts are cut after 60 bytes and end with "..." inside the quotes.
    if (text.size() > kShown)
        return "'" + std::string(text.substr(0, kShown)) + "...'";
    return "'" + std::string(text) + "'";
}


// The nearest 64-bit integer, halves to even; fails outside the range.
long long roundToInteger(double d)
{
    // Rounding comes first, so the range check applies to the value actually converted. The check
    // is written negated so that a NaN, which fails every comparison, is refused too.
    const double r = kelvo::roundHalfEven(d);
    // 2^63 is exact as a double; every double below it in magnitude converts exactly.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        throw RunError("Valeur hors des limites des entiers : " + formatFloat(d));
    return static_cast<long long>(r);
}

struct ParsedNumber {
    double real = 0;
    long long integer = 0;
    bool isInteger = false;
};

// The number a string holds, or the conversion failure.
ParsedNumber numberIn(const std::string& text)
{
    ParsedNumber n;
    if (!parseNumber(text, n.real, n.integer, n.isInteger))
        throw RunError("Impossible de convertir " + quoted(text) + " en nombre");
    return n;
}

} // namespace

bool parseNumber(std::string_view text, double& real, long long& integer, bool& isInteger)
{
    // Blanks are trimmed first; an empty or blank text reads as the integer 0.
    text = trimBlanks(text);
    isInteger = false;
    if (text.empty()) {
        real = 0.0;
        integer = 0;
        isInteger = true;
        return true;
    }
    bool negative = false;
    std::string_view body = text;
    // One sign is accepted before both the hexadecimal and the decimal form.
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (!body.empty() && body.front() == '$') {
        body.remove_prefix(1);
        // At most 16 hex digits, so `bits` cannot overflow. The sign is applied by negating modulo
        // 2^64, so "-$1" gives -1.
        if (body.empty() || body.size() > 16)
            return false;
        unsigned long long bits = 0;
        for (char c : body) {
            int d = hexDigitValue(c);
            if (d < 0)
                return false;
            bits = bits * 16 + static_cast<unsigned>(d);
        }
        integer = static_cast<long long>(bits);
        if (negative)
            integer = static_cast<long long>(0ULL - bits);
        real = static_cast<double>(integer);
        isInteger = true;
        return true;
    }
    // digits [sep digits] [e [sign] digits], with "." or "," as separator.
    std::string normalized;
    // The decimal form is rewritten with '.' as separator and the sign in front, because
    // std::from_chars takes neither ',' nor a leading '+'. Example: "+1,5e3" becomes "1.5e3".
    normalized.reserve(body.size() + 1);
    if (negative)
        normalized.push_back('-');
    std::size_t i = 0;
    std::size_t mantissaDigits = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
        normalized.push_back(body[i++]);
        ++mantissaDigits;
    }
    bool whole = true;
    if (i < body.size() && (body[i] == '.' || body[i] == ',')) {
        whole = false;
        normalized.push_back('.');
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
            normalized.push_back(body[i++]);
            ++mantissaDigits;
        }
    }
    // Digits may stand on either side of the separator, so ".5" and "5." both read, but at least
    // one is required: "." and "e5" fail.
    if (mantissaDigits == 0)
        return false;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        whole = false;
        normalized.push_back('e');
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-'))
            normalized.push_back(body[i++]);
        std::size_t exponentDigits = 0;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
            normalized.push_back(body[i++]);
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    // Any character left after the number makes the whole text fail.
    if (i != body.size())
        return false;
    const char* first = normalized.data();
    const char* last = first + normalized.size();
    // A text with no separator and no exponent is first tried as a 64-bit integer, so
    // "9007199254740993" keeps its exact value. A text too large for 64 bits falls through and
    // reads as a double, with isInteger false.
    if (whole) {
        auto [end, ec] = std::from_chars(first, last, integer);
        if (ec == std::errc() && end == last) {
            real = static_cast<double>(integer);
            isInteger = true;
            return true;
        }
    }
    double value = 0.0;
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is not a number we can hold.
        const std::size_t e = normalized.find('e');
        // The search for '-' starts at the 'e', so it finds the exponent's sign and not the
        // number's: "1e-400" reads 0, while "-1e400" fails.
        if (e == std::string::npos || normalized.find('-', e) == std::string::npos)
            return false;
        value = 0.0;
    } else if (ec != std::errc() || end != last || !std::isfinite(value)) {
        return false;
    }
    real = value;
    return true;
}

std::string formatFloat(double x)
{
    // Zero and non-finite values both print as "0".
    if (x == 0.0 || !std::isfinite(x))
        return "0";
    // 15 significant digits: d.dddddddddddddde±XX
    std::array<char, 64> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::scientific, 14);
    if (ec != std::errc())
        return "0";
    std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    std::string result;
    if (text.front() == '-') {
        result.push_back('-');
        text.remove_prefix(1);
    }
    const std::size_t ePos = text.find('e');
    int exponent = 0;
    // std::from_chars rejects a leading '+', so it is skipped before the exponent is read.
    std::from_chars(text.data() + ePos + 1 + (text[ePos + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    std::string digits;
    for (char c : text.substr(0, ePos))
        if (c != '.')
            digits.push_back(c);
    // Trailing zeros of the mantissa are dropped, keeping at least one digit. For 0.1 the text
    // "1.00000000000000e-01" gives digits "1" and exponent -1.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    // Example: 1e20 has exponent 20 and prints "1E20"; 1.5e-6 is below 0.00001 and prints
    // "1.5E-6".
    const bool fixed = exponent < 15 && std::fabs(x) >= 0.00001;
    if (!fixed) {
        result.push_back(digits[0]);
        if (digits.size() > 1) {
            result.push_back('.');
            result.append(digits, 1);
        }
        result.push_back('E');
        result += std::to_string(exponent);
        return result;
    }
    // With exponent e there are e + 1 integer digits, padded with zeros when the mantissa is
    // shorter. For 12, digits "12" and exponent 1 give "12"; for 1e14, "1" is padded to 15 digits.
    if (exponent >= 0) {
        const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            result += digits;
            result.append(intDigits - digits.size(), '0');
        } else {
            result.append(digits, 0, intDigits);
            result.push_back('.');
            result.append(digits, intDigits);
        }
    } else {
        // A negative exponent puts -exponent - 1 zeros after "0.": exponent -1 with digits "1"
        // gives "0.1".
        result += "0.";
        result.append(static_cast<std::size_t>(-exponent - 1), '0');
        result += digits;
    }
    return result;
}

Value::Value(std::string v) : type_(Type::String), s_(new detail::StringRep(std::move(v))) {}

Value::Value(std::string_view v) : Value(std::string(v)) {}

// A null pointer becomes the empty string.
Value::Value(const char* v) : Value(std::string(v ? v : "")) {}

void Value::retain() const noexcept
{
    // A relaxed increment is enough here, because the caller already holds a reference and the
    // block cannot be freed meanwhile.
    s_->refs.fetch_add(1, std::memory_order_relaxed);
}

void Value::release() noexcept
{
    // acq_rel makes the owner that drops the last reference see every earlier use by the other
    // owners before the block is deleted.
    if (s_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete s_;
}

std::string_view Value::stringView() const noexcept
{
    // Other types give an empty view instead of reading the union as a pointer.
    return type_ == Type::String ? std::string_view(s_->text) : std::string_view();
}

long long Value::slowToInteger() const
{
    switch (type_) {
    case Type::Integer:
        return i_;
    case Type::Double:
        return roundToInteger(d_);
    case Type::Boolean:
        return b_ ? -1 : 0;
    case Type::Empty:
        return 0;
    case Type::String: {
        ParsedNumber n = numberIn(s_->text);
        // A whole-number text returns its integer exactly. Any other number is read as a double
        // and then rounded halves-to-even, so "2.5" gives 2.
        return n.isInteger ? n.integer : roundToInteger(n.real);
    }
    }
    return 0;
}

double Value::slowToDouble() const
{
    switch (type_) {
    case Type::Integer:
        return static_cast<double>(i_);
    case Type::Double:
        return d_;
    case Type::Boolean:
        return b_ ? -1.0 : 0.0;
    case Type::Empty:
        return 0.0;
    case Type::String:
        return numberIn(s_->text).real;
    }
    return 0.0;
}

std::string Value::toString() const
{
    switch (type_) {
    case Type::Empty:
        return {};
    case Type::Integer:
        return std::to_string(i_);
    case Type::Double:
        return formatFloat(d_);
    case Type::String:
        return s_->text;
    case Type::Boolean:
        return b_ ? "True" : "False";
    }
    return {};
}

bool Value::toBoolean() const
{
    switch (type_) {
    case Type::Empty:
        return false;
    case Type::Integer:
        return i_ != 0;
    case Type::Double:
        return d_ != 0.0;
    case Type::Boolean:
        return b_;
    case Type::String: {
        // "true" and "false" are matched after trimming, in any letter case. Anything else must be
        // a number; a blank string reads as 0 and so gives False.
        std::string_view text = trimBlanks(s_->text);
        if (equalsIgnoringCase(text, "true"))
            return true;
        if (equalsIgnoringCase(text, "false"))
            return false;
        double real = 0;
        long long integer = 0;
        bool isInteger = false;
        if (!parseNumber(text, real, integer, isInteger))
            throw RunError("Impossible de convertir " + quoted(s_->text) + " en booléen");
        return real != 0.0 || (isInteger && integer != 0);
    }
    }
    return false;
}

bool operator==(const Value& a, const Value& b) noexcept
{
    // Values of different types are never equal, so Integer 1 and Double 1.0 differ. Strings
    // compare by content, not by shared block.
    if (a.type_ != b.type_)
        return false;
    switch (a.type_) {
    case Type::Empty:
        return true;
    case Type::Integer:
        return a.i_ == b.i_;
    case Type::Double:
        return a.d_ == b.d_;
    case Type::Boolean:
        return a.b_ == b.b_;
    case Type::String:
        return a.s_->text == b.s_->text;
    }
    return false;
}

const char* Value::typeName(Type type) noexcept
{
    switch (type) {
    case Type::Empty:
        return "vide";
    case Type::Integer:
        return "entier";
    case Type::Double:
        return "réel";
    case Type::String:
        return "chaîne";
    case Type::Boolean:
        return "booléen";
    }
    return "";
}

std::ostream& operator<<(std::ostream& out, const Value& value)
{
    // The type is checked before each payload is read, because the accessors do not check it.
    switch (value.type()) {
    case Type::Empty:
        return out << "Empty";
    case Type::Integer:
        return out << "Integer(" << value.integerValue() << ")";
    case Type::Double:
        return out << "Double(" << formatFloat(value.doubleValue()) << ")";
    case Type::String:
        return out << "String(\"" << value.stringView() << "\")";
    case Type::Boolean:
        return out << "Boolean(" << (value.booleanValue() ? "True" : "False") << ")";
    }
    return out;
}

} // namespace kelvo::script

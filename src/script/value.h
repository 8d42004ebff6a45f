#pragma once
// The values of the calculation language: they behave like Delphi variants.
//
// A Value is Empty, Integer (64-bit), Double, String (UTF-8) or Boolean. It is 16 bytes;
// strings are shared, immutable and reference-counted, so copying any value is cheap.
//
// Conversions (the rules every operator, built-in and host binding follows):
//   to Integer  Integer as is; Double rounded to the nearest integer, halves to even (as a
//               Delphi variant does: 2.5 -> 2, 3.5 -> 4); Boolean True -> -1, False -> 0 (the
//               Delphi variant value of True); Empty -> 0; String: the number it holds, read as
//               for Double, then rounded. A Double outside the 64-bit range fails.
//   to Double   Integer exactly; Boolean -1 / 0; Empty -> 0; String: blanks around it are
//               ignored, "." or "," is the decimal separator, an optional exponent, "$FF"
//               hexadecimal; an empty or blank string reads 0 (kinder to text fields left empty
//               than Delphi, which fails). Any other text fails: "Impossible de convertir 'abc'
//               en nombre".
//   to String   Integer in decimal; Double as Delphi's FloatToStr: at most 15 significant
//               digits, "." as decimal separator, scientific form ("1E20", "1.5E-6")
//               when the exponent is 15 or more or the value is below 0.00001; Boolean "True" /
//               "False"; Empty "".
//   to Boolean  Boolean as is; numbers: not zero is True; Empty False; String "True" /
//               "False" in any letter case, or a number (not zero is True); other text fails.
// Doubles are always finite: an operation that would give an infinity or a NaN fails instead.
//
// Conversion failures throw RunError, whose French message the interpreter reports with the
// line and column of the failing statement.

#include "base/error.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace kelvo::script {

// A failure while running a script: French message; the interpreter adds the position.
class RunError : public kelvo::Error {
public:
    using kelvo::Error::Error;
};

enum class Type : std::uint8_t { Empty, Integer, Double, String, Boolean };

namespace detail {
struct StringRep;
}

class Value {
public:
    Value() noexcept : type_(Type::Empty), i_(0) {}
    Value(int v) noexcept : type_(Type::Integer), i_(v) {}
    Value(long v) noexcept : type_(Type::Integer), i_(v) {}
    Value(long long v) noexcept : type_(Type::Integer), i_(v) {}
    Value(double v) noexcept : type_(Type::Double), d_(v) {}
    Value(bool v) noexcept : type_(Type::Boolean), b_(v) {}
    Value(std::string v);
    Value(std::string_view v);
    Value(const char* v);

    Value(const Value& other) noexcept : type_(other.type_), i_(other.i_)
    {
        if (type_ == Type::String)
            retain();
    }
    Value(Value&& other) noexcept : type_(other.type_), i_(other.i_) { other.type_ = Type::Empty; }
    Value& operator=(const Value& other) noexcept
    {
        if (other.type_ == Type::String)
            other.retain();
        if (type_ == Type::String)
            release();
        type_ = other.type_;
        i_ = other.i_;
        return *this;
    }
    Value& operator=(Value&& other) noexcept
    {
        if (this != &other) {
            if (type_ == Type::String)
                release();
            type_ = other.type_;
            i_ = other.i_;
            other.type_ = Type::Empty;
        }
        return *this;
    }
    ~Value()
    {
        if (type_ == Type::String)
            release();
    }

    Type type() const noexcept { return type_; }
    bool isEmpty() const noexcept { return type_ == Type::Empty; }
    bool isInteger() const noexcept { return type_ == Type::Integer; }
    bool isDouble() const noexcept { return type_ == Type::Double; }
    bool isString() const noexcept { return type_ == Type::String; }
    bool isBoolean() const noexcept { return type_ == Type::Boolean; }
    bool isNumber() const noexcept { return type_ == Type::Integer || type_ == Type::Double; }

    // Conversions as described above; they throw RunError when the value does not convert.
    long long toInteger() const
    {
        return type_ == Type::Integer ? i_ : slowToInteger();
    }
    double toDouble() const
    {
        if (type_ == Type::Double)
            return d_;
        if (type_ == Type::Integer)
            return static_cast<double>(i_);
        return slowToDouble();
    }
    std::string toString() const;
    bool toBoolean() const;

    // The stored payload, only meaningful for the matching type (no conversion).
    long long integerValue() const noexcept { return i_; }
    double doubleValue() const noexcept { return d_; }
    bool booleanValue() const noexcept { return b_; }
    std::string_view stringView() const noexcept; // empty unless isString()

    // Same type and same content (not the language's "=", which converts).
    friend bool operator==(const Value& a, const Value& b) noexcept;

    // The type's name in French, for messages: "vide", "entier", "réel", "chaîne", "booléen".
    static const char* typeName(Type type) noexcept;

private:
    void retain() const noexcept;
    void release() noexcept;
    long long slowToInteger() const;
    double slowToDouble() const;

    Type type_;
    union {
        long long i_;
        double d_;
        bool b_;
        detail::StringRep* s_;
    };
};

// Text of a double as FloatToStr gives it ("0.1", "12", "1E20", "-1.5E-6").
std::string formatFloat(double x);

// Reads a number from text as the String conversions above do. Returns false when the text
// is not a number. `integer` is set (and `isInteger` true) when the text is a whole number
// that fits in 64 bits.
bool parseNumber(std::string_view text, double& real, long long& integer, bool& isInteger);

// Printing for test failure messages: type and content, e.g. Double(2.5), String("a").
std::ostream& operator<<(std::ostream& out, const Value& value);

} // namespace kelvo::script

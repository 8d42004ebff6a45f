#pragma once
// The operators of the language on values, with Delphi variant semantics (see value.h for
// the conversions). Each throws RunError with a French message; the evaluator adds the
// position. The common cases (two doubles, two integers) are inline.
//
//   + - *      numbers: Integer when both operands are whole (Integer, Boolean, Empty or a
//              string holding a whole number), else Double. An Integer result that would
//              overflow 64 bits becomes a Double. "+" on two strings (or a string and Empty)
//              concatenates; a string with a number converts the string to a number.
//   /          always Double. Division by zero fails ("Division par zéro").
//   div mod    on integers (a Double operand is rounded first); truncate toward zero;
//              the sign of mod is the sign of the dividend. Zero divisor fails.
//   and or xor logical when an operand is Boolean, bitwise on integers otherwise. The
//              evaluator short-circuits "and" / "or" when the left operand decides.
//   not        logical on Boolean, bitwise on integers.
//   shl shr    on 64-bit integers; the count is taken modulo 64; shr shifts zeros in.
//   = <> < ...  two strings (or a string and Empty) compare byte by byte (case-sensitive);
//              a string and a number compare as numbers (the string converts or the
//              comparison fails); numbers compare by value; Booleans as False < True.
// Double results are always finite: overflow fails ("Dépassement de capacité") and an
// undefined result fails ("Opération en virgule flottante incorrecte").

#include "script/value.h"

#include <cmath>

namespace kelvo::script::ops {

// Longest string a script may build; longer concatenations fail.
inline constexpr std::size_t kMaxStringLength = 16 * 1024 * 1024;

[[noreturn]] void failDouble(double r);

inline double checked(double r)
{
    if (!std::isfinite(r)) [[unlikely]]
        failDouble(r);
    return r;
}

Value addSlow(const Value& a, const Value& b);
Value subSlow(const Value& a, const Value& b);
Value mulSlow(const Value& a, const Value& b);
Value divideSlow(const Value& a, const Value& b);

// Both operands Integer or Double (the common case): no conversion, no call.
inline bool bothNumbers(const Value& a, const Value& b)
{
    return a.isNumber() && b.isNumber();
}

inline Value add(const Value& a, const Value& b)
{
    if (bothNumbers(a, b)) {
        long long r = 0;
        if (!a.isInteger() || !b.isInteger())
            return Value(checked(a.toDouble() + b.toDouble()));
        if (!__builtin_add_overflow(a.integerValue(), b.integerValue(), &r))
            return Value(r);
    }
    return addSlow(a, b);
}

inline Value sub(const Value& a, const Value& b)
{
    if (bothNumbers(a, b)) {
        long long r = 0;
        if (!a.isInteger() || !b.isInteger())
            return Value(checked(a.toDouble() - b.toDouble()));
        if (!__builtin_sub_overflow(a.integerValue(), b.integerValue(), &r))
            return Value(r);
    }
    return subSlow(a, b);
}

inline Value mul(const Value& a, const Value& b)
{
    if (bothNumbers(a, b)) {
        long long r = 0;
        if (!a.isInteger() || !b.isInteger())
            return Value(checked(a.toDouble() * b.toDouble()));
        if (!__builtin_mul_overflow(a.integerValue(), b.integerValue(), &r))
            return Value(r);
    }
    return mulSlow(a, b);
}

inline Value divide(const Value& a, const Value& b)
{
    if (bothNumbers(a, b) && b.toDouble() != 0.0)
        return Value(checked(a.toDouble() / b.toDouble()));
    return divideSlow(a, b);
}

Value intDiv(const Value& a, const Value& b);
Value mod(const Value& a, const Value& b);
Value shl(const Value& a, const Value& b);
Value shr(const Value& a, const Value& b);
// Non-short-circuit forms; the evaluator checks the left operand first.
Value logicalAnd(const Value& a, const Value& b);
Value logicalOr(const Value& a, const Value& b);
Value logicalXor(const Value& a, const Value& b);

Value negate(const Value& a);
Value plus(const Value& a);
Value logicalNot(const Value& a);

// < 0, 0 or > 0.
int compareSlow(const Value& a, const Value& b);
inline int compare(const Value& a, const Value& b)
{
    if (bothNumbers(a, b) && (a.isDouble() || b.isDouble())) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.isInteger() && b.isInteger()) {
        const long long x = a.integerValue();
        const long long y = b.integerValue();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return compareSlow(a, b);
}

} // namespace kelvo::script::ops

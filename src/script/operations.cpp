/*
 * Implements the script's operators on Values: arithmetic, division, shifts, logic, negation and
 * comparison. Arithmetic reduces each operand to a Number and stays in 64-bit integers while both
 * operands are whole and the result fits; otherwise it computes in doubles. Errors are thrown as
 * RunError with a French message, which the nodes turn into positioned failures.
 */
#include "script/operations.h"

#include "script/text.h"

#include <climits>

namespace kelvo::script::ops {

namespace {

// An operand of an arithmetic operator: whole (Integer, Boolean, Empty, a string holding a
// whole number) or real.
struct Number {
    bool whole;
    long long i;
    double d;
};

Number numberOf(const Value& v)
{
    switch (v.type()) {
    case Type::Integer:
        return {true, v.integerValue(), static_cast<double>(v.integerValue())};
    case Type::Double:
        return {false, 0, v.doubleValue()};
    case Type::Boolean:
        // True is -1 and False is 0, which are the bitwise not of 0 and of -1.
        return {true, v.booleanValue() ? -1 : 0, v.booleanValue() ? -1.0 : 0.0};
    case Type::Empty:
        return {true, 0, 0.0};
    case Type::String: {
        Number n{false, 0, 0.0};
        if (!parseNumber(v.stringView(), n.d, n.i, n.whole))
            (void)v.toDouble(); // throws the conversion message
        return n;
    }
    }
    return {true, 0, 0.0};
}

bool isTextual(const Value& v)
{
    return v.isString() || v.isEmpty();
}

bool isLogical(const Value& a, const Value& b)
{
    return a.isBoolean() || b.isBoolean();
}

int sign(long long x, long long y)
{
    return x < y ? -1 : (x > y ? 1 : 0);
}

int sign(double x, double y)
{
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Integer result when both operands are whole and it fits, else the checked Double result.
template <typename IntOp, typename RealOp>
Value arithmetic(const Value& a, const Value& b, IntOp intOp, RealOp realOp)
{
    const Number x = numberOf(a);
    const Number y = numberOf(b);
    if (x.whole && y.whole) {
        long long r = 0;
        // intOp returns true on overflow, and the operation is then redone in doubles: LLONG_MAX +
        // 1 gives a Double of about 9.22E18 instead of wrapping.
        if (!intOp(x.i, y.i, &r))
            return Value(r);
    }
    return Value(checked(realOp(x.d, y.d)));
}

} // namespace

void failDouble(double r)
{
    // NaN means an invalid operation, and any other value reaching here is reported as an
    // overflow.
    if (std::isnan(r))
        throw RunError("Opération en virgule flottante incorrecte");
    throw RunError("Dépassement de capacité");
}

Value addSlow(const Value& a, const Value& b)
{
    // Concatenation needs both sides to be textual and at least one to be a String. So Empty +
    // Empty is 0, and 1 + '2' goes through arithmetic, which parses the string.
    if (isTextual(a) && isTextual(b) && (a.isString() || b.isString())) {
        const std::string_view x = a.stringView();
        const std::string_view y = b.stringView();
        // The length limit is checked before reserve, so an oversized result throws without
        // allocating.
        if (x.size() + y.size() > kMaxStringLength)
            throw RunError("Chaîne trop longue (plus de 16 Mo)");
        std::string joined;
        joined.reserve(x.size() + y.size());
        joined.append(x).append(y);
        return Value(std::move(joined));
    }
    return arithmetic(
        a, b, [](long long x, long long y, long long* r) { return __builtin_add_overflow(x, y, r); },
        [](double x, double y) { return x + y; });
}

Value subSlow(const Value& a, const Value& b)
{
    return arithmetic(
        a, b, [](long long x, long long y, long long* r) { return __builtin_sub_overflow(x, y, r); },
        [](double x, double y) { return x - y; });
}

Value mulSlow(const Value& a, const Value& b)
{
    return arithmetic(
        a, b, [](long long x, long long y, long long* r) { return __builtin_mul_overflow(x, y, r); },
        [](double x, double y) { return x * y; });
}

Value divideSlow(const Value& a, const Value& b)
{
    // / always gives a Double: 4/2 is 2.0 and 7/2 is 3.5.
    const double x = numberOf(a).d;
    const double y = numberOf(b).d;
    if (y == 0.0)
        throw RunError("Division par zéro");
    return Value(checked(x / y));
}

Value intDiv(const Value& a, const Value& b)
{
    const long long x = a.toInteger();
    const long long y = b.toInteger();
    if (y == 0)
        throw RunError("Division par zéro");
    // div truncates toward zero, so -7 div 2 is -3. LLONG_MIN div -1 would be 2^63, which no
    // 64-bit integer holds.
    if (x == LLONG_MIN && y == -1)
        throw RunError("Dépassement de capacité");
    return Value(x / y);
}

Value mod(const Value& a, const Value& b)
{
    const long long x = a.toInteger();
    const long long y = b.toInteger();
    if (y == 0)
        throw RunError("Division par zéro");
    // Any x mod -1 is 0, and returning it directly avoids LLONG_MIN % -1, which overflows.
    // Otherwise the sign follows x: -7 mod 2 is -1.
    if (y == -1)
        return Value(0);
    return Value(x % y);
}

Value shl(const Value& a, const Value& b)
{
    // Shifting the unsigned bits makes shr fill with zeros, so -1 shr 60 is 15. The count is taken
    // modulo 64, so 1 shl 65 is 2.
    const auto bits = static_cast<unsigned long long>(a.toInteger());
    return Value(static_cast<long long>(bits << (b.toInteger() & 63)));
}

Value shr(const Value& a, const Value& b)
{
    const auto bits = static_cast<unsigned long long>(a.toInteger());
    return Value(static_cast<long long>(bits >> (b.toInteger() & 63)));
}

Value logicalAnd(const Value& a, const Value& b)
{
    // A Boolean on either side makes the operator logical, and two non-Booleans combine bitwise: 6
    // and 3 gives 2.
    if (isLogical(a, b))
        return Value(a.toBoolean() && b.toBoolean());
    return Value(a.toInteger() & b.toInteger());
}

Value logicalOr(const Value& a, const Value& b)
{
    if (isLogical(a, b))
        return Value(a.toBoolean() || b.toBoolean());
    return Value(a.toInteger() | b.toInteger());
}

Value logicalXor(const Value& a, const Value& b)
{
    if (isLogical(a, b))
        return Value(a.toBoolean() != b.toBoolean());
    return Value(a.toInteger() ^ b.toInteger());
}

Value negate(const Value& a)
{
    if (a.isDouble())
        return Value(-a.doubleValue());
    const Number x = numberOf(a);
    if (!x.whole)
        return Value(-x.d);
    // -LLONG_MIN does not fit in 64 bits, so its negation becomes a Double.
    if (x.i == LLONG_MIN)
        return Value(-x.d);
    return Value(-x.i);
}

Value plus(const Value& a)
{
    if (a.isNumber())
        return a;
    const Number x = numberOf(a);
    return x.whole ? Value(x.i) : Value(x.d);
}

Value logicalNot(const Value& a)
{
    if (a.isBoolean())
        return Value(!a.booleanValue());
    if (a.isString()) {
        const std::string_view text = a.stringView();
        // Only the words true and false, in any case, are negated as Booleans. Other values get
        // the bitwise complement, so not 0 is -1.
        if (equalsIgnoringCase(text, "true") || equalsIgnoringCase(text, "false"))
            return Value(!a.toBoolean());
    }
    return Value(~a.toInteger());
}

int compareSlow(const Value& a, const Value& b)
{
    if (isTextual(a) && isTextual(b)) {
        // Text compares by bytes, so 'B' sorts before 'a'.
        const int c = a.stringView().compare(b.stringView());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Two Booleans compare as 0 and 1, so False < True, although as a number True is -1.
    if (a.isBoolean() && b.isBoolean())
        return sign(static_cast<long long>(a.booleanValue()), static_cast<long long>(b.booleanValue()));
    const Number x = numberOf(a);
    const Number y = numberOf(b);
    // Whole operands compare exactly as integers; as doubles, 2^53 + 1 would round down to 2^53.
    if (x.whole && y.whole)
        return sign(x.i, y.i);
    return sign(x.d, y.d);
}

} // namespace kelvo::script::ops

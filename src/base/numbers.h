#pragma once
// Locale-independent number conversions and the one rounding rule of the product.
// "." is the decimal separator of every file and display; reading accepts "." and ",".

#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

// x rounded to `decimals` decimals: x / 10^-decimals taken to the nearest integer, ties to
// the even neighbour, multiplied back by 10^-decimals (2.5 -> 2, 3.5 -> 4, 0.125 -> 0.12,
// 942.195 (5 x 188.439) -> 942.19). Used for lot quantities (0), line amounts (2), the
// displayed totals and every value stored into an integer variable.
double roundHalfEven(double x, int decimals = 0);

// x, or 0 when it is infinite or NaN: what reaches a total is always a number.
double finiteOrZero(double x);

// A decimal number as files store it: surrounding blanks ignored, "." or "," as decimal
// separator, optional sign and exponent. Empty (or blank) text reads 0.
// Text that is not a number gives nullopt.
std::optional<double> parseDecimal(std::string_view text);

// A whole number in decimal (optional sign, surrounding blanks ignored). nullopt when the
// text is not one or does not fit in 64 bits.
std::optional<long long> parseInteger(std::string_view text);

// printf("%.<decimals>f") with "." whatever the locale.
std::string formatFixed(double x, int decimals);

// Shortest decimal text that reads back to x ("3.5", "12", "0.15").
std::string formatShortest(double x);

// ",0.00": two decimals, "." as decimal separator, digits grouped by three with
// `groupSeparator` (may be empty).
std::string formatGrouped(double x, int decimals, std::string_view groupSeparator);

// printf("%<width>.<decimals>f"), right-aligned with spaces.
std::string formatWidth(double x, int width, int decimals);

} // namespace kelvo

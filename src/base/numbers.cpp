#include "numbers.h"

#include "text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace kelvo {

namespace {

// 10^-d and 10^d for d = 0..9, each the double nearest to it (0.01 and 100 for cents).
constexpr std::array<double, 10> kNegativePowersOfTen{1e0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9};
constexpr std::array<double, 10> kPowersOfTen{1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

} // namespace

double roundHalfEven(double x, int decimals)
{
    if (!std::isfinite(x))
        return x;
    if (decimals <= 0)
        return std::nearbyint(x); // default rounding mode: to nearest, ties to even
    // The rule divides by the step (x / 0.01 for cents) and multiplies back. Scaling by 100
    // instead is not the same rule: on a few products in a thousand, such as 5 x 188.439
    // (942.19 here, 942.20 scaled), the two land on different cents. Multiplying back is done
    // as a division by 10^d, which gives the double nearest to the decimal (1155.6, where
    // 115560 x 0.01 gives 1155.6000000000001).
    const auto d = static_cast<std::size_t>(decimals < 9 ? decimals : 9);
    return std::nearbyint(x / kNegativePowersOfTen[d]) / kPowersOfTen[d];
}

std::optional<double> parseDecimal(std::string_view text)
{
    text = trimBlanks(text);
    if (text.empty())
        return 0.0;
    std::string buffer(text);
    for (char& c : buffer)
        if (c == ',')
            c = '.';
    const char* first = buffer.data();
    const char* last = buffer.data() + buffer.size();
    if (*first == '+')
        ++first;
    double value = 0.0;
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec != std::errc() || end != last)
        return std::nullopt;
    return value;
}

std::optional<long long> parseInteger(std::string_view text)
{
    text = trimBlanks(text);
    if (text.empty())
        return std::nullopt;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (*first == '+')
        ++first;
    long long value = 0;
    auto [end, ec] = std::from_chars(first, last, value, 10);
    if (ec != std::errc() || end != last)
        return std::nullopt;
    return value;
}

std::string formatFixed(double x, int decimals)
{
    std::array<char, 400> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return "0";
    std::string result(buffer.data(), end);
    // "-0.00" reads as a negative amount to an estimator; printf prints it, we do not.
    if (result.front() == '-' && result.find_first_not_of("-0.") == std::string::npos)
        result.erase(0, 1);
    return result;
}

std::string formatShortest(double x)
{
    std::array<char, 64> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x);
    if (ec != std::errc())
        return "0";
    return std::string(buffer.data(), end);
}

std::string formatGrouped(double x, int decimals, std::string_view groupSeparator)
{
    std::string plain = formatFixed(x, decimals);
    bool negative = !plain.empty() && plain.front() == '-';
    if (negative)
        plain.erase(0, 1);
    std::size_t point = plain.find('.');
    std::string integerPart = plain.substr(0, point);
    std::string rest = point == std::string::npos ? std::string() : plain.substr(point);
    std::string grouped;
    for (std::size_t i = 0; i < integerPart.size(); ++i) {
        if (i > 0 && (integerPart.size() - i) % 3 == 0)
            grouped += groupSeparator;
        grouped += integerPart[i];
    }
    return (negative ? "-" : "") + grouped + rest;
}

std::string formatWidth(double x, int width, int decimals)
{
    std::string text = formatFixed(x, decimals);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

double finiteOrZero(double x)
{
    return std::isfinite(x) ? x : 0.0;
}

} // namespace kelvo

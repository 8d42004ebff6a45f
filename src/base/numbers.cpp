#include "numbers.h"

#include "text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace kelvo {

namespace {

constexpr std::array<double, 10> kPowersOfTen{1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

} // namespace

double roundHalfEven(double x, int decimals)
{
    if (!std::isfinite(x))
        return x;
    if (decimals <= 0)
        return std::nearbyint(x); // default rounding mode: to nearest, ties to even
    // Scaling by the exact power (rather than dividing by 0.01) keeps the quotient the
    // correctly rounded product, so 1.15 stays a tie candidate only when it truly is one.
    const double scale = kPowersOfTen[static_cast<std::size_t>(decimals < 9 ? decimals : 9)];
    return std::nearbyint(x * scale) / scale;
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

} // namespace kelvo

#pragma once
// The small pieces of JSON the command-line outputs are written with.

#include <string>

namespace kelvo {

// A JSON string literal: quotes, backslashes and control characters escaped; other bytes
// (UTF-8) kept.
std::string jsonString(const std::string& text);
// The shortest text that reads back to x; "null" for an infinite or NaN value.
std::string jsonNumber(double x);

} // namespace kelvo

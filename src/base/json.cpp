/*
 * Builds JSON text by hand. Strings are escaped byte by byte, and numbers take their shortest
 * round-trip form, or null.
 */
#include "json.h"

#include "numbers.h"

#include <cmath>

namespace kelvo {

std::string jsonString(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static const char* hex = "0123456789abcdef";
                out += "\\u00";
                out += hex[(c >> 4) & 0xF];
                out += hex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string jsonNumber(double x)
{
    return std::isfinite(x) ? formatShortest(x) : "null";
}

} // namespace kelvo

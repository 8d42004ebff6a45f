#pragma once
// Bytes shown as spaced upper-case hex, so a failing comparison names the first difference.

#include <cstdio>
#include <string>

inline std::string hex(const std::string& bytes)
{
    std::string out;
    char buffer[4];
    for (unsigned char c : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X", c);
        if (!out.empty())
            out += ' ';
        out += buffer;
    }
    return out;
}

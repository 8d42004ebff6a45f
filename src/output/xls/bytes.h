#pragma once
// Little-endian byte building for the binary spreadsheet format.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kelvo::xls {

inline void putU8(std::string& out, unsigned value) { out.push_back(static_cast<char>(value & 0xFF)); }

inline void putU16(std::string& out, unsigned value)
{
    putU8(out, value);
    putU8(out, value >> 8);
}

inline void putU32(std::string& out, uint32_t value)
{
    putU16(out, value & 0xFFFF);
    putU16(out, value >> 16);
}

inline void putDouble(std::string& out, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putU32(out, static_cast<uint32_t>(bits));
    putU32(out, static_cast<uint32_t>(bits >> 32));
}

inline void setU32(std::string& out, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// UTF-8 text to UTF-16 code units; invalid bytes are taken as Latin-1 characters.
std::u16string utf16(std::string_view utf8);

} // namespace kelvo::xls

#pragma once
// The compound document container that holds a .xls workbook: a 512-byte header, the
// sector allocation table (FAT), the directory and the streams, in 512-byte sectors
// (version 3). Streams under 4096 bytes live in the mini stream, in 64-byte sectors with
// their own allocation table, as the format requires.

#include <string>
#include <vector>

namespace kelvo::xls {

struct CompoundStream {
    std::u16string name;    // at most 31 characters
    std::string data;
};

// The whole file. Throws kelvo::Error when the streams need more than the 109 FAT sectors
// the header lists (about 6.8 MB).
std::string compoundFile(const std::vector<CompoundStream>& streams);

// Sizes of the container, for tests.
constexpr size_t sectorSize = 512;
constexpr size_t miniSectorSize = 64;
constexpr size_t miniStreamCutoff = 4096;

} // namespace kelvo::xls

/*
 * Lays out a version-3 compound document in memory from named streams. compoundFile sorts the
 * streams into directory order and packs the non-empty ones under the cutoff into the mini stream,
 * which has its own chain table. It then plans every sector before writing anything: FAT,
 * directory, mini FAT, mini stream and large streams, in that order. The FAT hands out chains in
 * the same order the bytes are later appended. As a result, sector numbers in the FAT and
 * directory match file positions, with sector 0 being the first one after the 512-byte header.
 */
#include "compoundfile.h"

#include "bytes.h"

#include "base/error.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace kelvo::xls {

namespace {

constexpr uint32_t freeSector = 0xFFFFFFFF;
constexpr uint32_t endOfChain = 0xFFFFFFFE;
constexpr uint32_t fatSector = 0xFFFFFFFD;
constexpr uint32_t noStream = 0xFFFFFFFF;
constexpr size_t headerFatEntries = 109;
constexpr size_t entriesPerSector = sectorSize / 4;
constexpr size_t directoryEntrySize = 128;

// Rounds up: 4097 bytes in 512-byte units give 9, and 0 bytes give 0.
size_t sectorsFor(size_t bytes, size_t unit) { return (bytes + unit - 1) / unit; }

// Directory order: shorter names first, then by upper-case code units.
bool directoryLess(const std::u16string& a, const std::u16string& b)
{
    // Only ASCII a-z are folded, by subtracting 32, so "Book" sorts before "Workbook" on length
    // alone, and "abc" and "ABC" compare equal both ways.
    if (a.size() != b.size())
        return a.size() < b.size();
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i] >= u'a' && a[i] <= u'z' ? a[i] - 32 : a[i];
        char16_t y = b[i] >= u'a' && b[i] <= u'z' ? b[i] - 32 : b[i];
        if (x != y)
            return x < y;
    }
    return false;
}

// One 128-byte directory slot as putDirectoryEntry writes it; left, right and child are entry
// indices, and start is a FAT sector or, for a small stream, a mini sector.
struct DirectoryEntry {
    std::u16string name;
    uint8_t type = 0;           // 0 empty, 2 stream, 5 root
    uint32_t left = noStream, right = noStream, child = noStream;
    uint32_t start = endOfChain;
    uint32_t size = 0;
};

void putDirectoryEntry(std::string& out, const DirectoryEntry& e)
{
    // The name goes out as UTF-16 zero-padded to 64 bytes, and its length field counts the
    // terminating zero: "Workbook" gives (8 + 1) * 2 = 18.
    size_t begin = out.size();
    for (char16_t c : e.name)
        putU16(out, c);
    out.resize(begin + 64, '\0');
    putU16(out, e.type == 0 ? 0 : static_cast<unsigned>((e.name.size() + 1) * 2));
    putU8(out, e.type);
    putU8(out, 1);              // black
    putU32(out, e.left);
    putU32(out, e.right);
    putU32(out, e.child);
    out.append(16, '\0');       // class id
    putU32(out, 0);             // state bits
    out.append(16, '\0');       // creation and modification times
    // Empty padding entries write start 0 rather than their endOfChain default.
    putU32(out, e.type == 0 ? 0 : e.start);
    putU32(out, e.size);
    putU32(out, 0);             // high half of the size (version 3)
}

} // namespace

std::string compoundFile(const std::vector<CompoundStream>& streamsIn)
{
    // Sorted on a copy, so the caller's vector is untouched; stable_sort keeps equal names in
    // input order, and names are checked only after sorting.
    std::vector<CompoundStream> streams = streamsIn;
    std::stable_sort(streams.begin(), streams.end(),
                     [](const CompoundStream& a, const CompoundStream& b) { return directoryLess(a.name, b.name); });
    for (const CompoundStream& s : streams)
        if (s.name.empty() || s.name.size() > 31)
            throw Error("Nom de flux de classeur invalide.");

    // The mini stream: small streams one after the other, each from a 64-byte boundary.
    std::string miniStream;
    std::vector<uint32_t> miniFat;
    std::vector<DirectoryEntry> entries(1 + streams.size());
    entries[0].name = u"Root Entry";
    entries[0].type = 5;
    for (size_t i = 0; i < streams.size(); ++i) {
        DirectoryEntry& e = entries[i + 1];
        e.name = streams[i].name;
        e.type = 2;
        e.size = static_cast<uint32_t>(streams[i].data.size());
        // Empty streams stay out of the mini stream and keep start endOfChain. A 100-byte stream
        // starting at mini sector 3 takes sectors 3 and 4, chained 3, 4, end, and the mini stream
        // is padded to 5 * 64 = 320 bytes.
        if (streams[i].data.size() < miniStreamCutoff && !streams[i].data.empty()) {
            size_t first = miniStream.size() / miniSectorSize;
            size_t count = sectorsFor(streams[i].data.size(), miniSectorSize);
            e.start = static_cast<uint32_t>(first);
            for (size_t k = 0; k < count; ++k)
                miniFat.push_back(k + 1 < count ? static_cast<uint32_t>(first + k + 1) : endOfChain);
            miniStream += streams[i].data;
            miniStream.resize((first + count) * miniSectorSize, '\0');
        }
    }

    // Sector plan: FAT, directory, mini FAT, mini stream, then the large streams.
    size_t directorySectors = sectorsFor(entries.size() * directoryEntrySize, sectorSize);
    size_t miniFatSectors = sectorsFor(miniFat.size() * 4, sectorSize);
    size_t miniStreamSectors = sectorsFor(miniStream.size(), sectorSize);
    size_t dataSectors = directorySectors + miniFatSectors + miniStreamSectors;
    for (const CompoundStream& s : streams)
        if (s.data.size() >= miniStreamCutoff)
            dataSectors += sectorsFor(s.data.size(), sectorSize);
    // Each FAT sector maps 128 sectors, the FAT sectors themselves included, so the count grows
    // until it covers both: 200 data sectors need 2, since 128 < 201 but 256 >= 202.
    size_t fatSectors = 1;
    while (fatSectors * entriesPerSector < fatSectors + dataSectors)
        ++fatSectors;
    // The header has 109 slots for FAT sector numbers and no further list is written, which caps
    // the file size.
    if (fatSectors > headerFatEntries)
        throw Error("Classeur trop volumineux pour le format .xls.");

    std::vector<uint32_t> fat;
    // Sector numbers equal FAT indices, so each chain takes the next count sectors in a row; a
    // count of 0 returns endOfChain and adds nothing. These calls must follow the order in which
    // the data is appended further down.
    auto chain = [&fat](size_t count) {
        uint32_t first = count ? static_cast<uint32_t>(fat.size()) : endOfChain;
        for (size_t k = 0; k < count; ++k)
            fat.push_back(k + 1 < count ? static_cast<uint32_t>(fat.size() + 1) : endOfChain);
        return first;
    };
    for (size_t k = 0; k < fatSectors; ++k)
        fat.push_back(fatSector);
    uint32_t directoryStart = chain(directorySectors);
    uint32_t miniFatStart = chain(miniFatSectors);
    entries[0].start = chain(miniStreamSectors);
    entries[0].size = static_cast<uint32_t>(miniStream.size());
    for (size_t i = 0; i < streams.size(); ++i)
        if (streams[i].data.size() >= miniStreamCutoff)
            entries[i + 1].start = chain(sectorsFor(streams[i].data.size(), sectorSize));
    // Fills the rest of the last FAT sector with free entries so the FAT is whole sectors.
    fat.resize(fatSectors * entriesPerSector, freeSector);

    // The streams hang under the root as a balanced tree in directory order.
    std::function<uint32_t(size_t, size_t)> tree = [&](size_t from, size_t to) -> uint32_t {
        if (from >= to)
            return noStream;
        // Entries are numbered from 1 because entry 0 is the root: with 3 streams the middle one,
        // entry 2, becomes the root's child, with entries 1 and 3 to its left and right.
        size_t middle = (from + to) / 2;
        DirectoryEntry& e = entries[middle + 1];
        e.left = tree(from, middle);
        e.right = tree(middle + 1, to);
        return static_cast<uint32_t>(middle + 1);
    };
    entries[0].child = tree(0, streams.size());

    std::string out;
    // Header.
    out += std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    out.append(16, '\0');               // class id
    putU16(out, 0x003E);                // minor version
    putU16(out, 0x0003);                // major version: 512-byte sectors
    putU16(out, 0xFFFE);                // little-endian
    putU16(out, 9);                     // sector size 2^9
    putU16(out, 6);                     // mini sector size 2^6
    out.append(6, '\0');
    putU32(out, 0);                     // directory sectors: not counted in version 3
    putU32(out, static_cast<uint32_t>(fatSectors));
    putU32(out, directoryStart);
    putU32(out, 0);                     // transaction signature
    putU32(out, miniStreamCutoff);
    putU32(out, miniFatSectors ? miniFatStart : endOfChain);
    putU32(out, static_cast<uint32_t>(miniFatSectors));
    putU32(out, endOfChain);            // no further FAT sector list
    putU32(out, 0);
    // The FAT occupies the first sectors, so the header lists sectors 0 to fatSectors - 1 and
    // marks the other slots free.
    for (size_t k = 0; k < headerFatEntries; ++k)
        putU32(out, k < fatSectors ? static_cast<uint32_t>(k) : freeSector);

    // Pads the body after the header to whole sectors: with 700 bytes past the header, the file
    // grows to 512 + 1024 bytes.
    auto padSector = [&out] { out.resize(sectorSize + sectorsFor(out.size() - sectorSize, sectorSize) * sectorSize, '\0'); };
    for (uint32_t v : fat)
        putU32(out, v);
    for (const DirectoryEntry& e : entries)
        putDirectoryEntry(out, e);
    // Four entries fill a sector; empty entries pad the directory up to directorySectors.
    while ((out.size() - sectorSize) % sectorSize != 0)
        putDirectoryEntry(out, DirectoryEntry{});
    for (uint32_t v : miniFat)
        putU32(out, v);
    // With no mini FAT the output is already aligned and nothing is added, matching a
    // miniFatSectors of 0.
    while ((out.size() - sectorSize) % sectorSize != 0)
        putU32(out, freeSector);
    out += miniStream;
    padSector();
    // Large streams go out in sorted order, the same order in which chain gave them their sectors.
    for (const CompoundStream& s : streams) {
        if (s.data.size() >= miniStreamCutoff) {
            out += s.data;
            padSector();
        }
    }
    return out;
}

} // namespace kelvo::xls

// The container read back by following its own tables, as any reader must: the header,
// the FAT chains, the directory and the mini stream for streams under 4096 bytes.

#include "output/xls/compoundfile.h"

#include "hex.h"

#include "base/error.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace kelvo::xls;

namespace {

uint32_t u32(const std::string& b, size_t at)
{
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8 |
           static_cast<unsigned char>(b[at + 2]) << 16 | static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

constexpr uint32_t endOfChain = 0xFFFFFFFE;

// A minimal reader: the named root stream's bytes.
struct Reader {
    explicit Reader(std::string file) : f(std::move(file))
    {
        for (uint32_t k = 0; k < u32(f, 0x2C); ++k) {
            uint32_t sector = u32(f, 0x4C + 4 * k);
            for (size_t e = 0; e < 128; ++e)
                fat.push_back(u32(f, 512 + sector * 512 + e * 4));
        }
        directory = chain(u32(f, 0x30));
        miniFat = chain(u32(f, 0x3C));
        miniStream = chain(u32(f, 512 + 0 + u32(f, 0x30) * 512 + 0x74));   // root entry start
    }

    std::string chain(uint32_t sector) const
    {
        std::string out;
        for (size_t guard = 0; sector != endOfChain && guard < fat.size(); ++guard) {
            out += f.substr(512 + size_t(sector) * 512, 512);
            sector = fat.at(sector);
        }
        return out;
    }

    std::string stream(const std::u16string& name) const
    {
        for (size_t at = 0; at + 128 <= directory.size(); at += 128) {
            std::u16string entry;
            for (size_t i = 0; i + 2 < (static_cast<unsigned char>(directory[at + 64])); i += 2)
                entry += static_cast<char16_t>(static_cast<unsigned char>(directory[at + i]) |
                                               static_cast<unsigned char>(directory[at + i + 1]) << 8);
            if (entry != name || directory[at + 66] != 2)
                continue;
            uint32_t start = u32(directory, at + 0x74);
            uint32_t size = u32(directory, at + 0x78);
            if (size >= 4096)
                return chain(start).substr(0, size);
            std::string out;
            for (uint32_t s = start; s != endOfChain; s = u32(miniFat, s * 4))
                out += miniStream.substr(size_t(s) * 64, 64);
            return out.substr(0, size);
        }
        return "(missing)";
    }

    std::string f;
    std::vector<uint32_t> fat;
    std::string directory, miniFat, miniStream;
};

std::string pattern(size_t size)
{
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>(i * 7 + i / 251);
    return s;
}

} // namespace

TEST(CompoundFile, StreamsReadBackWhateverTheirSize)
{
    // Both sides of the 4096-byte cutoff, a stream that needs a second FAT sector, and
    // two streams side by side.
    for (size_t size : {size_t(1), size_t(100), size_t(4095), size_t(4096), size_t(70000)}) {
        std::string data = pattern(size);
        std::string file = compoundFile({{u"Workbook", data}, {u"Other", pattern(300)}});
        EXPECT_EQ(file.size() % 512, 0u) << size;
        Reader reader(file);
        EXPECT_TRUE(reader.stream(u"Workbook") == data) << size;
        EXPECT_TRUE(reader.stream(u"Other") == pattern(300)) << size;
    }
}

TEST(CompoundFile, HeaderAndSectorsOfASmallStream)
{
    // 100 bytes go to the mini stream: FAT in sector 0, directory in 1, mini FAT in 2,
    // the mini stream's container in 3.
    std::string file = compoundFile({{u"Workbook", pattern(100)}});
    ASSERT_EQ(file.size(), 512u * 5);
    EXPECT_EQ(hex(file.substr(0, 8)), "D0 CF 11 E0 A1 B1 1A E1");
    EXPECT_EQ(hex(file.substr(0x18, 12)), "3E 00 03 00 FE FF 09 00 06 00 00 00");
    EXPECT_EQ(u32(file, 0x2C), 1u);         // FAT sectors
    EXPECT_EQ(u32(file, 0x30), 1u);         // first directory sector
    EXPECT_EQ(u32(file, 0x38), 4096u);      // mini stream cutoff
    EXPECT_EQ(u32(file, 0x3C), 2u);         // first mini FAT sector
    EXPECT_EQ(u32(file, 0x40), 1u);
    EXPECT_EQ(u32(file, 0x44), endOfChain); // no DIFAT sector
    EXPECT_EQ(u32(file, 0x4C), 0u);
    EXPECT_EQ(u32(file, 0x50), 0xFFFFFFFFu);
    // FAT: its own sector, then three one-sector chains.
    EXPECT_EQ(hex(file.substr(512, 20)), "FD FF FF FF FE FF FF FF FE FF FF FF FE FF FF FF FF FF FF FF");
    // Mini FAT: two mini sectors chained.
    EXPECT_EQ(hex(file.substr(512 * 3, 12)), "01 00 00 00 FE FF FF FF FF FF FF FF");
    // Root entry: "Root Entry", type 5, the container at sector 3, 128 bytes.
    const size_t root = 512 * 2;
    EXPECT_EQ(hex(file.substr(root, 4)), "52 00 6F 00");
    EXPECT_EQ(hex(file.substr(root + 64, 4)), "16 00 05 01");
    EXPECT_EQ(u32(file, root + 0x4C), 1u);  // child: the stream
    EXPECT_EQ(u32(file, root + 0x74), 3u);
    EXPECT_EQ(u32(file, root + 0x78), 128u);
    // Stream entry: "Workbook", type 2, mini sector 0, 100 bytes.
    const size_t entry = root + 128;
    EXPECT_EQ(hex(file.substr(entry + 64, 4)), "12 00 02 01");
    EXPECT_EQ(u32(file, entry + 0x44), 0xFFFFFFFFu);
    EXPECT_EQ(u32(file, entry + 0x48), 0xFFFFFFFFu);
    EXPECT_EQ(u32(file, entry + 0x74), 0u);
    EXPECT_EQ(u32(file, entry + 0x78), 100u);
    EXPECT_EQ(file.substr(512 * 4, 100), pattern(100));
}

TEST(CompoundFile, AStreamOf4096BytesUsesWholeSectors)
{
    std::string file = compoundFile({{u"Workbook", pattern(4096)}});
    ASSERT_EQ(file.size(), 512u * (1 + 1 + 1 + 8));
    EXPECT_EQ(u32(file, 0x3C), endOfChain); // no mini FAT
    EXPECT_EQ(u32(file, 0x40), 0u);
    EXPECT_EQ(u32(file, 512 * 2 + 0x74), endOfChain);   // no mini stream
    EXPECT_EQ(u32(file, 512 * 2 + 128 + 0x74), 2u);     // the stream from sector 2
    EXPECT_EQ(u32(file, 512 + 4 * 2), 3u);
    EXPECT_EQ(u32(file, 512 + 4 * 9), endOfChain);
    EXPECT_EQ(file.substr(512 * 3, 4096), pattern(4096));
}

TEST(CompoundFile, RefusesWhatTheHeaderCannotList)
{
    EXPECT_THROW(compoundFile({{u"Workbook", std::string(8u << 20, 'x')}}), kelvo::Error);
    EXPECT_THROW(compoundFile({{u"A name longer than thirty-one characters", "x"}}), kelvo::Error);
}

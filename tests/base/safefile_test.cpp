#include "base/error.h"
#include "base/fixedtable.h"
#include "base/safefile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kelvo {
namespace {

class SafeFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("kelvo-safefile-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(SafeFile, ReplacesContentAndLeavesNoTemporary)
{
    std::string path = (folder / "a.txt").string();
    writeFileAtomically(path, "first");
    writeFileAtomically(path, "second");
    EXPECT_EQ(readFileBytes(path), "second");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(SafeFile, UncommittedPrepareLeavesTargetAlone)
{
    std::string path = (folder / "a.txt").string();
    writeFileAtomically(path, "old");
    {
        AtomicFile file(path);
        file.prepare("new");
    }
    EXPECT_EQ(readFileBytes(path), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(SafeFile, ReadOnlyFolderFailsWithFrenchMessageAndKeepsOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions";
    std::string path = (folder / "a.txt").string();
    writeFileAtomically(path, "old");
    fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    try {
        writeFileAtomically(path, "new");
        FAIL() << "write should fail";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("a.txt"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("accès refusé"), std::string::npos);
    }
    EXPECT_EQ(readFileBytes(path), "old");
}

TEST_F(SafeFile, WriteFailureHalfwayKeepsOldFileAndLeavesNoTemporary)
{
    std::string path = (folder / "a.txt").string();
    writeFileAtomically(path, "old");
    // A file-size limit makes the write fail part way, as a full disk does.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 1000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(writeFileAtomically(path, std::string(5000, 'x')), Error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(readFileBytes(path), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(SafeFile, MissingFolderAndMissingFileAreErrors)
{
    EXPECT_THROW(writeFileAtomically((folder / "no" / "a.txt").string(), "x"), Error);
    EXPECT_THROW(readFileBytes((folder / "absent.txt").string()), Error);
}

TEST(FixedTable, NumbersOutsideTheCapacityNameNoEntry)
{
    FixedTable<int, 1, 5> table;
    table[1] = 10;
    table[5] = 50;
    EXPECT_EQ(table[1], 10);
    EXPECT_THROW(table[0], OutOfRange);
    EXPECT_THROW(table[6], OutOfRange);
    FixedTable<int, 0, 255> locks;
    EXPECT_NO_THROW(locks[0]);
    EXPECT_THROW(locks[256], OutOfRange);
}

} // namespace
} // namespace kelvo

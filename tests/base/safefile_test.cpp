/*
 * Tests the file helpers on real folders: replacement through a temporary, refusal of read-only,
 * special and oversized files with French messages naming the file, writes through symbolic links,
 * removal of stale temporaries, and the bounds check of FixedTable. The fixture makes a folder
 * named after the process id under the system temporary folder and, on teardown, gives the owner
 * all rights back before removing it, so tests that lock the folder still clean up.
 */
#include "base/error.h"
#include "base/fixedtable.h"
#include "base/safefile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <vector>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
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
    // Exactly one entry means no temporary from either write remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(SafeFile, UncommittedPrepareLeavesTargetAlone)
{
    std::string path = (folder / "a.txt").string();
    writeFileAtomically(path, "old");
    {
        // prepare writes the new content; with no commit, destroying the AtomicFile leaves the
        // target unchanged and, as the count below shows, leaves no temporary.
        AtomicFile file(path);
        file.prepare("new");
    }
    EXPECT_EQ(readFileBytes(path), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(SafeFile, ReadOnlyFolderFailsWithFrenchMessageAndKeepsOldFile)
{
    // An effective user id of 0 is root, which can write into the folder whatever its mode.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions";
    std::string path = (folder / "a.txt").string();
    writeFileAtomically(path, "old");
    // Removing the write bits from the folder stops any new entry, such as a temporary, being
    // created beside the file.
    fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    try {
        writeFileAtomically(path, "new");
        FAIL() << "write should fail";
    } catch (const Error& e) {
        // The message names the file and gives the reason in French.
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
    // 1000 bytes lets the temporary begin but not hold all 5000.
    small.rlim_cur = 1000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(writeFileAtomically(path, std::string(5000, 'x')), Error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and handler are restored right after the write so the checks below and later tests run
    // without them.
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(readFileBytes(path), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(SafeFile, MissingFolderAndMissingFileAreErrors)
{
    // A missing parent folder fails the write rather than being created.
    EXPECT_THROW(writeFileAtomically((folder / "no" / "a.txt").string(), "x"), Error);
    EXPECT_THROW(readFileBytes((folder / "absent.txt").string()), Error);
}

// Returns the text of the Error that action throws, or "(no error)"; exceptions of other types
// pass through.
std::string messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

// What is no regular file, or larger than any real file of its kind, is refused before it is
// read, with a message naming the file and saying why; a named pipe does not block the reader.
TEST_F(SafeFile, ReadersRefuseSpecialAndOversizeFiles)
{
    const std::string fifo = (folder / "tube.am").string();
    // 0644 gives the owner read and write; mkfifo returns 0 on success.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string big = (folder / "gros.am").string();
    std::ofstream(big) << "[HEAD]\r\n";
    fs::resize_file(big, kTextFileLimit + 1); // sparse: nothing is written
    const std::string justRight = (folder / "juste.am").string();
    std::ofstream(justRight) << "x";
    // 1024 bytes equals the limit passed below, which readFileBytes accepts, while a limit one
    // byte lower refuses the same file.
    fs::resize_file(justRight, 1024);

    struct Case {
        std::string path;
        std::string reason;
    } cases[] = {
        {"/dev/zero", "c'est un périphérique, pas un fichier ordinaire"},
        {fifo, "c'est un tube ou une prise de communication, pas un fichier ordinaire"},
        {folder.string(), "c'est un dossier, pas un fichier"},
        {big, "il dépasse 16 Mo, taille qu'aucun fichier de ce genre n'atteint"},
        {(folder / "absent.am").string(), "dossier ou fichier introuvable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Every message has one form: the quoted path, a fixed lead-in, the reason and a closing
        // full stop.
        EXPECT_EQ(messageOf([&] { readFileBytes(c.path, kTextFileLimit); }),
                  "Le fichier \"" + c.path + "\" n'a pas pu être lu : " + c.reason + ".");
    }
    EXPECT_EQ(readFileBytes(justRight, 1024).size(), 1024u);
    EXPECT_THROW(readFileBytes(justRight, 1023), Error);
    // Without a limit argument the larger data-file limit applies, so the kTextFileLimit + 1 byte
    // file is read in full.
    EXPECT_EQ(readFileBytes(big).size(), kTextFileLimit + 1); // the larger limit of data files
}

// Saving through a symbolic link replaces the link's target; the link stays a link.
TEST_F(SafeFile, WritesThroughASymbolicLinkToItsTarget)
{
    fs::create_directories(folder / "ailleurs");
    const fs::path target = folder / "ailleurs" / "vrai.dpg";
    writeFileAtomically(target.string(), "old");
    const fs::path link = folder / "lien.dpg";
    // The link is relative and resolved from the link's own folder, so it points at
    // folder/ailleurs/vrai.dpg.
    fs::create_symlink("ailleurs/vrai.dpg", link);
    writeFileAtomically(link.string(), "new");
    EXPECT_TRUE(fs::is_symlink(link));
    // The link still holds its old text; it was not replaced by a regular file.
    EXPECT_EQ(fs::read_symlink(link), "ailleurs/vrai.dpg");
    EXPECT_EQ(readFileBytes(target.string()), "new");
    // One entry in ailleurs: no temporary is left beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "ailleurs"), fs::directory_iterator()), 1);
}

// A read-only file is not replaced (even by an administrator, who could), nor is what is no
// regular file; nothing is left behind.
TEST_F(SafeFile, ReadOnlyTargetsAreRefused)
{
    const std::string path = (folder / "base.dpg").string();
    writeFileAtomically(path, "old");
    // Read-only for everyone; this replaces the mode, removing all write bits.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(messageOf([&] { writeFileAtomically(path, "new"); }),
              "Impossible d'enregistrer le fichier \"" + path +
                  "\" : le fichier est en lecture seule ; il n'a pas été remplacé.");
    EXPECT_EQ(readFileBytes(path), "old");
    // The refused save also leaves the file's mode as it was.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directory(folder / "dossier.dpg");
    EXPECT_EQ(messageOf([&] { writeFileAtomically((folder / "dossier.dpg").string(), "x"); }),
              "Impossible d'enregistrer le fichier \"" + (folder / "dossier.dpg").string() +
                  "\" : c'est un dossier, pas un fichier.");
    // Two entries, base.dpg and dossier.dpg: neither refusal left a temporary behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

// The temporaries an interrupted save left (".NAME.XXXXXX") go at the next save of that file;
// other names, other files' temporaries and what is not a regular file stay.
TEST_F(SafeFile, NextSaveRemovesOnlyItsOwnStaleTemporaries)
{
    const std::string path = (folder / "Projet.am").string();
    // Stale names are a dot, the file name, a dot, then exactly six letters or digits.
    const std::vector<std::string> stale = {".Projet.am.a1B2c3", ".Projet.am.ZZZZZZ"};
    // Kept: suffixes of three or seven characters or with other symbols, temporaries of other
    // files, and a name without the leading dot.
    const std::vector<std::string> kept = {".Projet.am.abc",     ".Projet.am.abcdefg", ".Projet.am.ab-cd_",
                                           ".Projet.dpg.a1B2c3", ".Autre.am.a1B2c3",   "Projet.am.a1B2c3"};
    for (const std::string& name : stale)
        std::ofstream(folder / name) << "partial";
    for (const std::string& name : kept)
        std::ofstream(folder / name) << "someone else's";
    // A directory matching the pattern is kept, since only regular files are removed.
    fs::create_directory(folder / ".Projet.am.dir123");
    writeFileAtomically(path, "saved");
    for (const std::string& name : stale)
        EXPECT_FALSE(fs::exists(folder / name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_TRUE(fs::is_directory(folder / ".Projet.am.dir123"));
    EXPECT_EQ(readFileBytes(path), "saved");
}

TEST(FixedTable, NumbersOutsideTheCapacityNameNoEntry)
{
    // Entries are numbered 1 to 5 inclusive; both ends are valid.
    FixedTable<int, 1, 5> table;
    table[1] = 10;
    table[5] = 50;
    EXPECT_EQ(table[1], 10);
    // Numbers outside the range throw OutOfRange on access.
    EXPECT_THROW(table[0], OutOfRange);
    EXPECT_THROW(table[6], OutOfRange);
    // A table starting at 0 accepts 0 and stops at 255.
    FixedTable<int, 0, 255> locks;
    EXPECT_NO_THROW(locks[0]);
    EXPECT_THROW(locks[256], OutOfRange);
}

} // namespace
} // namespace kelvo

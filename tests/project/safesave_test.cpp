// Saving loses nothing: a failure at any step (injected, a full file system, a read-only folder)
// leaves the previous files whole, tells the user which file and why, and keeps the project
// modified; a save killed at any moment leaves each file either as it was or whole and new.

#include "lifecyclefixture.h"

#include "base/error.h"
#include "base/safefile.h"
#include "pricebase/pricebase.h"

#include <csignal>
#include <functional>
#include <memory>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>

namespace kelvo::test {
namespace {

const char* const kInjected = "Impossible d'enregistrer le fichier \"injecté\" : espace disque insuffisant.";

// A small tmpfs mounted over a folder for the length of a test (the tests run as root here);
// `mounted` is false where mounting is not permitted.
class ScratchMount {
public:
    ScratchMount(const fs::path& where, const char* size) : where_(where)
    {
        mounted = ::mount("tmpfs", where.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
    }
    ~ScratchMount()
    {
        if (mounted)
            ::umount2(where_.c_str(), MNT_DETACH);
    }
    bool setReadOnly(bool readOnly)
    {
        return ::mount("tmpfs", where_.c_str(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
    }
    bool mounted = false;

private:
    fs::path where_;
};

class SafeSave : public LifecycleTest {
protected:
    static constexpr SaveStep kSteps[] = {SaveStep::ProjectPrepared, SaveStep::PriceBasePrepared,
                                          SaveStep::ProjectCommitted};

    // A save step that fails as a full disk does.
    static std::function<void(SaveStep)> failAt(SaveStep failing)
    {
        return [failing](SaveStep step) {
            if (step == failing)
                throw Error(kInjected);
        };
    }

    // An empty folder and a session prepared in it.
    std::unique_ptr<Session> freshSession()
    {
        fs::remove_all(folder);
        fs::create_directories(folder);
        auto s = std::make_unique<Session>();
        prepare(*s);
        return s;
    }

    // A project saved once (the "old" files), then changed: a value and a unit price.
    void prepare(Session& s)
    {
        openSavedProject(s);
        am = s.engine.global().CheminProjet;
        dpg = s.engine.global().CheminBase;
        oldAm = readFileBytes(am);
        oldDpg = readFileBytes(dpg);
        s.engine.inputChanged(5, 30);
        ASSERT_TRUE(s.engine.lineEdited({"0103", 9.0, 1.0, 1}));
        s.port.shown.clear();
    }

    // Each file is either exactly as it was, or whole with the new content.
    void expectOldOrWholeNew(bool expectNewProject, bool expectNewBase)
    {
        const std::string nowAm = readFileBytes(am);
        if (nowAm != oldAm) {
            EXPECT_TRUE(expectNewProject);
            EXPECT_EQ(readProjectBody(am, false, "V").Valeur[4], 30);
            EXPECT_NE(nowAm.find("[VOIRIES]\r\nPROFID1="), std::string::npos); // the last section is there
        }
        const std::string nowDpg = readFileBytes(dpg);
        if (nowDpg != oldDpg) {
            EXPECT_TRUE(expectNewBase);
            ScriptedUserPort quiet;
            const PriceBaseReading read = readPriceBase(dpg, IndexTables{}, quiet);
            const PriceBase& base = *read.base;
            EXPECT_EQ(base.lots.lots[1].lines[base.find("0103")].PU, 9.0);
        }
    }

    std::size_t filesInFolder() const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    std::string am, dpg, oldAm, oldDpg;
};

TEST_F(SafeSave, FailureAtAnyStepKeepsTheFilesAndTheProjectModified)
{
    for (SaveStep failing : kSteps) {
        SCOPED_TRACE(static_cast<int>(failing));
        auto session = freshSession();
        Session& s = *session;
        s.project.saveStepProbe = failAt(failing);
        EXPECT_FALSE(s.project.save());
        EXPECT_EQ(s.port.texts(), std::vector<std::string>{kInjected});
        EXPECT_TRUE(s.engine.global().ProjetModifie);
        EXPECT_TRUE(s.engine.global().BaseModifiee);
        EXPECT_TRUE(s.project.menuState().Enregistrer);
        EXPECT_EQ(s.view.writes.back(), false); // the busy cursor is gone
        EXPECT_EQ(readFileBytes(dpg), oldDpg);
        if (failing != SaveStep::ProjectCommitted) {
            EXPECT_EQ(readFileBytes(am), oldAm);
        }
        expectOldOrWholeNew(failing == SaveStep::ProjectCommitted, false);
        EXPECT_EQ(filesInFolder(), 2u); // no temporary file left behind

        // Once the cause is gone, the same command saves.
        s.project.saveStepProbe = nullptr;
        EXPECT_TRUE(s.project.save());
        expectOldOrWholeNew(true, true);
        EXPECT_NE(readFileBytes(dpg), oldDpg);
    }
}

TEST_F(SafeSave, FailedSaveUnderANewNameLeavesNoHalfPair)
{
    for (SaveStep failing : kSteps) {
        SCOPED_TRACE(static_cast<int>(failing));
        auto session = freshSession();
        Session& s = *session;
        s.project.saveStepProbe = failAt(failing);
        s.port.files.push_back(dir("Copie.am"));
        EXPECT_FALSE(s.project.saveAs());
        EXPECT_FALSE(fs::exists(dir("Copie.am")));
        EXPECT_FALSE(fs::exists(dir("Copie.dpg")));
        EXPECT_EQ(s.engine.global().CheminProjet, am);
        EXPECT_EQ(s.engine.global().CheminBase, dpg);
        EXPECT_TRUE(s.engine.global().ProjetModifie);
        // The name is not taken: saving under it again works.
        s.project.saveStepProbe = nullptr;
        s.port.files.push_back(dir("Copie.am"));
        EXPECT_TRUE(s.project.saveAs());
        EXPECT_EQ(readProjectHeader(dir("Copie.am")).CheminBase, dir("Copie.dpg"));
    }
}

TEST_F(SafeSave, KilledAtAnyStepLeavesWholeFiles)
{
    for (SaveStep killed : kSteps) {
        SCOPED_TRACE(static_cast<int>(killed));
        auto session = freshSession();
        Session& s = *session;
        s.project.saveStepProbe = [killed](SaveStep step) {
            if (step == killed)
                ::raise(SIGKILL);
        };
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            s.project.save();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        expectOldOrWholeNew(killed == SaveStep::ProjectCommitted, false);
        if (killed == SaveStep::ProjectCommitted) {
            EXPECT_NE(readFileBytes(am), oldAm);
        }
    }
}

TEST_F(SafeSave, KilledWhileSavingOverAndOverLeavesWholeFiles)
{
    Session s;
    prepare(s);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                s.project.markModified();
                s.project.save();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(3 + 7 * attempt));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        expectOldOrWholeNew(true, true);
    }
}

TEST_F(SafeSave, FullFileSystemReportsAndKeepsTheFiles)
{
    ScratchMount disk(folder, "1m");
    if (!disk.mounted)
        GTEST_SKIP() << "mounting a tmpfs is not permitted here (" << std::strerror(errno) << ")";
    Session s;
    prepare(s);
    {
        // Fill what is left.
        std::ofstream filler(folder / "remplissage", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }
    EXPECT_FALSE(s.project.save());
    ASSERT_EQ(s.port.shown.size(), 1u);
    const std::string message = s.port.shown[0].text;
    EXPECT_NE(message.find("Enregistre."), std::string::npos) << message;
    EXPECT_NE(message.find("espace disque insuffisant"), std::string::npos) << message;
    EXPECT_EQ(readFileBytes(am), oldAm);
    EXPECT_EQ(readFileBytes(dpg), oldDpg);
    EXPECT_TRUE(s.engine.global().ProjetModifie);
    EXPECT_EQ(filesInFolder(), 3u);
    fs::remove(folder / "remplissage");
    s.port.shown.clear();
    EXPECT_TRUE(s.project.save()) << s.port.texts().front();
    expectOldOrWholeNew(true, true);
}

TEST_F(SafeSave, ReadOnlyFolderReportsAndKeepsTheFiles)
{
    ScratchMount disk(folder, "1m");
    if (!disk.mounted)
        GTEST_SKIP() << "mounting a tmpfs is not permitted here (" << std::strerror(errno) << ")";
    Session s;
    prepare(s);
    ASSERT_TRUE(disk.setReadOnly(true));
    EXPECT_FALSE(s.project.save());
    s.port.files.push_back(dir("Autre.am"));
    EXPECT_FALSE(s.project.saveAs());
    ASSERT_EQ(s.port.shown.size(), 2u);
    for (const auto& shown : s.port.shown) {
        EXPECT_EQ(shown.severity, Severity::Error);
        EXPECT_NE(shown.text.find("lecture seule"), std::string::npos) << shown.text;
    }
    EXPECT_NE(s.port.shown[0].text.find(am), std::string::npos);
    EXPECT_NE(s.port.shown[1].text.find(dir("Autre.am")), std::string::npos);
    EXPECT_EQ(readFileBytes(am), oldAm);
    EXPECT_EQ(readFileBytes(dpg), oldDpg);
    EXPECT_EQ(s.engine.global().CheminProjet, am);
    EXPECT_TRUE(s.engine.global().ProjetModifie);
    ASSERT_TRUE(disk.setReadOnly(false));
    EXPECT_TRUE(s.project.save());
}

} // namespace
} // namespace kelvo::test

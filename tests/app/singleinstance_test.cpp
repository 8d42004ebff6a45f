// One running copy: the real program is started as separate processes. The holder of the
// lock writes its process id into the lock file, which tells the test who holds it.

#include "qtenvironment.h"

#include "app/singleinstanceguard.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

namespace kelvo {
namespace {

using test::waitFor;

// One limit for a process to start, to take the lock and for the refusal message to appear.
constexpr int kStartTimeoutMs = 30000;

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        ASSERT_TRUE(config.isValid());
    }

    // Each copy gets the offscreen platform and this fixture's own runtime and config folders, so
    // all copies started by one test share one lock file and none uses the user's folders.
    std::unique_ptr<QProcess> start()
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        process->setProcessEnvironment(environment);
        process->start(QStringLiteral(KELVOVRD_EXECUTABLE), {});
        EXPECT_TRUE(process->waitForStarted(kStartTimeoutMs));
        return process;
    }

    // Empty when the lock file can't be opened, which never equals a process id, so holdsTheLock
    // keeps waiting.
    QString lockHolder() const
    {
        QFile file(runtime.filePath(QStringLiteral("KELVOVRD.lock")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(file.readAll()).trimmed();
    }

    // Waits until the lock file holds the process id in decimal; false once the limit passes.
    bool holdsTheLock(const QProcess& process) const
    {
        return waitFor([&] { return lockHolder() == QString::number(process.processId()); }, kStartTimeoutMs);
    }

    static QString errorOutput(QProcess& process)
    {
        return QString::fromUtf8(process.readAllStandardError());
    }

    QTemporaryDir runtime;
    QTemporaryDir config;
};

TEST_F(SingleInstanceTest, SecondCopyRefusedWhileTheFirstRunsAcceptedAfterItWasKilled)
{
    auto first = start();
    ASSERT_TRUE(holdsTheLock(*first));

    auto second = start();
    QString output;
    const QString refusal = QStringLiteral("L'application KELVOVRD est déjà en cours d'exécution.");
    EXPECT_TRUE(waitFor(
        [&] {
            // Standard error arrives in pieces while the second copy runs, so each poll appends
            // what is new instead of reading it once.
            output += errorOutput(*second);
            return output.contains(refusal);
        },
        kStartTimeoutMs))
        << output.toStdString();
    // The refused copy must not overwrite the first copy's id in the lock file.
    EXPECT_EQ(lockHolder(), QString::number(first->processId()));
    second->kill();
    second->waitForFinished();

    // A copy that dies without cleaning up leaves no lock behind.
    ASSERT_EQ(::kill(static_cast<pid_t>(first->processId()), SIGKILL), 0);
    // SIGKILL gives the first copy no chance to remove its lock; CrashExit confirms it was killed
    // and did not exit on its own.
    ASSERT_TRUE(first->waitForFinished(kStartTimeoutMs));
    EXPECT_EQ(first->exitStatus(), QProcess::CrashExit);

    // The lock file the killed copy left behind must not stop a new copy from taking the lock.
    auto third = start();
    EXPECT_TRUE(holdsTheLock(*third));
    EXPECT_FALSE(errorOutput(*third).contains(refusal));
    third->kill();
    third->waitForFinished();
}

TEST(SingleInstanceGuard, LockIsPerNameAndReleasedWithItsHolder)
{
    QTemporaryDir folder;
    // Held in a unique_ptr so it can be destroyed part way through the test to release the lock.
    auto guard = std::make_unique<SingleInstanceGuard>(QStringLiteral("KELVOVRD"), folder.path());
    ASSERT_TRUE(guard->acquire());
    // flock locks belong to the open file: a second open in the same process is refused too.
    SingleInstanceGuard same(QStringLiteral("KELVOVRD"), folder.path());
    EXPECT_FALSE(same.acquire());
    SingleInstanceGuard other(QStringLiteral("AUTRE"), folder.path());
    // A different name uses a different lock, so it is granted while KELVOVRD is held.
    EXPECT_TRUE(other.acquire());
    guard.reset();
    // The same object that was refused succeeds once the holder is destroyed.
    EXPECT_TRUE(same.acquire());
}

} // namespace
} // namespace kelvo

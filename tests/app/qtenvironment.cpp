/*
 * Registers a gtest global environment whose SetUp, before the tests, points XDG_CONFIG_HOME and
 * XDG_RUNTIME_DIR at subfolders of a fresh temporary folder, picks the offscreen platform unless
 * one is already set, filters that platform's feature warnings and creates the QApplication
 * through the program's own process setup. TearDown destroys the application before deleting the
 * folders. The free helpers let tests read the settings folder, pump events until a condition
 * holds, and supply the header fields that windows are expected to carry.
 */
#include "qtenvironment.h"

#include "app/processsetup.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace kelvo::test {

namespace {

// Handler installed before quietOffscreenWarnings; every message not filtered is forwarded to it,
// and nothing is forwarded when it was null.
QtMessageHandler previousHandler = nullptr;

// The offscreen platform warns about window features it lacks (masks, size hints).
void quietOffscreenWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        folders_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(folders_->isValid());
        const QString config = folders_->filePath(QStringLiteral("config"));
        const QString runtime = folders_->filePath(QStringLiteral("runtime"));
        QDir().mkpath(config);
        QDir().mkpath(runtime);
        // Owner-only rights (0700) on the runtime folder, as the XDG base directory rules require
        // of XDG_RUNTIME_DIR.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        // A platform chosen by whoever runs the tests, such as a real display, is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        previousHandler = qInstallMessageHandler(quietOffscreenWarnings);
        // QApplication keeps references to argc and argv for its whole life, so they must outlive
        // it; static storage makes sure they do.
        static int argc = 1;
        static char name[] = "app_tests";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QApplication>(argc, argv);
        initialiseProcess(*application_);
        settingsFolder_ = config;
    }

    void TearDown() override
    {
        // Reset in this order so the application is destroyed before its settings and runtime
        // folders are deleted.
        application_.reset();
        folders_.reset();
    }

    static QString settingsFolder_;

private:
    std::unique_ptr<QTemporaryDir> folders_;
    std::unique_ptr<QApplication> application_;
};

QString QtEnvironment::settingsFolder_;

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

QString settingsFolder()
{
    return QtEnvironment::settingsFolder_;
}

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // Each round handles pending events for up to 10 ms, then sleeps 2 ms; done() is evaluated
    // once more after the loop, so a condition met right at the deadline still counts as success.
    while (!done() && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return done();
}

void addHeaderFields(QWidget* window, QWidget* parent)
{
    // A name is added only where the window has no widget of that name, so repeated calls create
    // no duplicates; the new fields are owned by parent.
    for (const char* name : {"te_PROJECT", "te_PHASE", "te_PROJECT_V", "te_PHASE_V"}) {
        if (!window->findChild<QWidget*>(QLatin1String(name))) {
            auto* field = new QLineEdit(parent);
            field->setObjectName(QLatin1String(name));
        }
    }
    if (!window->findChild<QWidget*>(QStringLiteral("me_COMMENTAIRES"))) {
        auto* comments = new QPlainTextEdit(parent);
        comments->setObjectName(QStringLiteral("me_COMMENTAIRES"));
    }
}

} // namespace kelvo::test

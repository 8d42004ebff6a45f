// kelvovrd-cli update [--address URL] [--key PUBLIC.pem]
// Runs the update check of the program's "Mise à jour" form, signature included, and says
// what it found; it never downloads the installer nor installs anything.
// Exit codes: 0 up to date, 10 a newer version is announced, 1 the check failed.

#include "command.h"

#include "update/updatecheck.h"
#include "update/updatetransfer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>

#include <memory>
#include <ostream>

namespace kelvo::cli {

namespace {

constexpr int kExitUpdateAvailable = 10;

bool parseOptions(const std::vector<std::string>& args, UpdateEnvironment& environment, std::ostream& err)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg != "--address" && arg != "--key") {
            err << "Option inconnue : " << arg << "\n"
                << "Usage : kelvovrd-cli update [--address URL] [--key CLE.pem]\n";
            return false;
        }
        if (i + 1 >= args.size()) {
            err << arg << " : une valeur est attendue\n";
            return false;
        }
        const QString value = QString::fromStdString(args[++i]);
        if (arg == "--address") {
            environment.descriptionAddress = value.trimmed();
            continue;
        }
        QFile key(value);
        if (!key.open(QIODevice::ReadOnly)) {
            err << "--key : impossible de lire " << args[i] << "\n";
            return false;
        }
        environment.publicKey = key.readAll().trimmed();
    }
    return true;
}

} // namespace

int runUpdateCommand(const CommandContext& context)
{
    // The network needs an event loop, hence an application object.
    std::unique_ptr<QCoreApplication> application;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "kelvovrd-cli";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    UpdateEnvironment environment = programUpdateEnvironment();
    if (!parseOptions(context.args, environment, context.err))
        return kExitUsage;

    context.out << "Version actuelle : " << environment.runningVersion.toStdString() << "\n";
    UpdateTransfer transfer(environment.temporaryFolder);
    UpdateCheck check(environment, transfer);
    QEventLoop loop;
    UpdateCheckOutcome outcome = UpdateCheckOutcome::ConnectionError;
    check.start([&](UpdateCheckOutcome result) {
        outcome = result;
        loop.quit();
    });
    loop.exec();

    switch (outcome) {
    case UpdateCheckOutcome::UpdateAvailable:
    case UpdateCheckOutcome::UpToDate:
        context.out << "Dernière version disponible : " << check.announcement().version.toStdString() << "\n";
        if (outcome == UpdateCheckOutcome::UpdateAvailable)
            return kExitUpdateAvailable;
        context.out << updateOutcomeMessage(outcome).toStdString() << "\n";
        return kExitOk;
    default:
        context.err << updateOutcomeMessage(outcome).toStdString() << "\n";
        return kExitFailure;
    }
}

} // namespace kelvo::cli

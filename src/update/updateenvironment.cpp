/*
 * Assembles the program's UpdateEnvironment from the settings store, the built-in address and key,
 * the temporary folder, and the program's own folder and version.
 */
#include "updateenvironment.h"

#include "kelvo_update_config.h"

#include "base/version.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace kelvo {

QString configuredUpdateAddress()
{
    const QSettings settings(QStringLiteral("KELVO"), QStringLiteral("KELVOVRD"));
    const QString key = QLatin1String(kUpdateAddressKey);
    // A stored value wins even when it is empty, which leaves no address and so leads to the
    // NoAddress outcome.
    if (settings.contains(key))
        return settings.value(key).toString().trimmed();
    return QString::fromUtf8(kBuiltInUpdateAddress).trimmed();
}

QString updateTemporaryFolder()
{
    QString folder = QDir::tempPath();
    // Falls back to the program's folder when no temporary path is known; the result always ends
    // with a slash.
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    return QDir(folder).absolutePath() + QLatin1Char('/');
}

UpdateEnvironment programUpdateEnvironment()
{
    UpdateEnvironment environment;
    environment.descriptionAddress = configuredUpdateAddress();
    environment.publicKey = QByteArray(kBuiltInUpdateKey).trimmed();
    environment.temporaryFolder = updateTemporaryFolder();
    environment.programFolder = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');
    environment.runningVersion = QString::fromStdString(GetVersionValue("Version"));
    return environment;
}

} // namespace kelvo

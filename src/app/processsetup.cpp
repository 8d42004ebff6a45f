/*
 * Sets up the process before any window opens. It fixes the numeric locale to "C", names the
 * organisation and application, and installs Qt's French texts. It also works out the data and
 * projects folders that fill the global record. Settings stored under those names keep the last
 * projects folder: prepareProjectsFolder reads it at start-up and rememberProjectsFolder writes
 * it.
 */
#include "processsetup.h"

#include "startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>

#include <clocale>
#include <locale>

namespace kelvo {

void initialiseProcess(QCoreApplication& application)
{
    // Qt's application object sets the C library's locale from the environment; numbers
    // are read and written with "." whatever the user's language.
    std::setlocale(LC_NUMERIC, "C");
    // The C++ global locale and Qt's default locale are set to C as well, so streams and QString
    // number conversions agree with the C library.
    std::locale::global(std::locale::classic());
    QLocale::setDefault(QLocale::c());
    QCoreApplication::setOrganizationName(QLatin1String(kOrganisation));
    QCoreApplication::setApplicationName(QLatin1String(kApplicationName));
    installFrenchTranslations(application);
}

bool installFrenchTranslations(QCoreApplication& application)
{
    // The application owns the translator, so an installed one lives as long as the application
    // does; one that fails to load is deleted at once.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

std::unique_ptr<QSettings> kelvoSettings()
{
    return std::make_unique<QSettings>(QLatin1String(kOrganisation), QLatin1String(kApplicationName));
}

QString dataFolder()
{
    // The trailing slash makes the result a folder prefix that file names can be appended to
    // directly.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data")) + QLatin1Char('/');
}

QString projectsFolder()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // With no documents location, the projects folder goes under the home folder.
    if (documents.isEmpty())
        documents = QDir::homePath();
    return QDir(documents).filePath(QStringLiteral("Projets Kelvo"));
}

void initialiseGlobalFromProcess(TGlobal& global, const QStringList& arguments)
{
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(arguments.size()));
    for (const QString& argument : arguments)
        texts.push_back(argument.toStdString());
    // The check passed in lets parseCommandLine tell which argument paths are existing files.
    const CommandLine commandLine = parseCommandLine(texts, [](const std::string& path) {
        return QFileInfo(QString::fromStdString(path)).isFile();
    });
    initialiseGlobal(global, dataFolder().toStdString(), projectsFolder().toStdString(), commandLine);
}

namespace {

const char* const kLastFolderKey = "Projets/DernierDossier";

} // namespace

void prepareProjectsFolder(TGlobal& global)
{
    // A folder that cannot be created leaves the dialogues to start where the system puts them.
    if (!global.RepProjets.empty())
        QDir().mkpath(QString::fromStdString(global.RepProjets));
    // A missing key gives an empty string, so the dialogues start wherever the system puts them.
    global.DernierRepertoire = kelvoSettings()->value(QLatin1String(kLastFolderKey)).toString().toStdString();
}

void rememberProjectsFolder(const std::string& folder)
{
    // An empty folder is not stored, so the last remembered folder stays.
    if (!folder.empty())
        kelvoSettings()->setValue(QLatin1String(kLastFolderKey), QString::fromStdString(folder));
}

} // namespace kelvo

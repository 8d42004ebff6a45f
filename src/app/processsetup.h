#pragma once
// Process-wide set-up done once, before any window exists.

#include "base/tglobal.h"

#include <QString>
#include <QStringList>

#include <memory>

class QCoreApplication;
class QSettings;

namespace kelvo {

inline constexpr const char* kOrganisation = "KELVO";
inline constexpr const char* kApplicationName = "KELVOVRD";

// "." as decimal separator for every conversion of the process (Qt and C library), the
// organisation and application names (settings, message-box captions), the French texts
// of Qt's own dialogues.
void initialiseProcess(QCoreApplication& application);

// Loads qtbase_fr from Qt's translation folder and installs it. False when it is missing
// (Qt's dialogues then stay in English; nothing else changes).
bool installFrenchTranslations(QCoreApplication& application);

// The program's settings: organisation "KELVO", application "KELVOVRD".
std::unique_ptr<QSettings> kelvoSettings();

// The data files ship in "data/" beside the executable.
QString dataFolder();
// The user's documents folder followed by "Projets Kelvo".
QString projectsFolder();

// Fills the record from the executable's place, the user's folders and the arguments.
void initialiseGlobalFromProcess(TGlobal& global, const QStringList& arguments);

// Start-up of the projects folder: RepProjets is created when missing, and the folder of the
// last project opened or saved comes back from the settings ("Projets/DernierDossier").
void prepareProjectsFolder(TGlobal& global);
// Keeps the folder of the project just opened or saved for the next "Ouvrir" (settings).
void rememberProjectsFolder(const std::string& folder);

} // namespace kelvo

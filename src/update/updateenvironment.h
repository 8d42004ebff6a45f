#pragma once
// What an update check needs to know about its surroundings: where the description is, the
// key it must be signed with, where downloads go and where the program lives. The program
// takes them from its settings and its build; tests give their own.

#include <QByteArray>
#include <QString>

namespace kelvo {

// The texts shown by the update form and printed by kelvovrd-cli update.
inline constexpr const char* kUpdateConnectionError = "Erreur de Connexion Internet";
inline constexpr const char* kUpdateUpToDate = "Vous possédez la dernière version";
inline constexpr const char* kUpdateNoAddress =
    "Aucune adresse de mise à jour n'est configurée (réglage MiseAJour/Adresse).";
inline constexpr const char* kUpdateNoKey =
    "Ce programme ne contient pas de clé de vérification des mises à jour : aucune mise à jour ne peut être "
    "acceptée.";
inline constexpr const char* kUpdateBadSignature = "La description de la mise à jour n'est pas signée correctement.";
inline constexpr const char* kUpdateBadDigest =
    "Le fichier téléchargé ne correspond pas à la mise à jour annoncée : il a été supprimé et n'a pas été lancé.";
inline constexpr const char* kUpdateStartFailed = "Le programme d'installation de la mise à jour n'a pas pu être lancé.";

struct UpdateEnvironment {
    // Address of the update description (http://, https:// or a local file path); empty when
    // none is configured. Its signature is the same address followed by ".sig".
    QString descriptionAddress;
    // The maker's Ed25519 public key (PEM); empty when none is built in.
    QByteArray publicKey;
    // Downloads go here (with a trailing separator).
    QString temporaryFolder;
    // The installer installs here (with a trailing separator).
    QString programFolder;
    // Names the description's section and the downloaded files.
    QString applicationTitle = QStringLiteral("KELVOVRD");
    QString runningVersion;
};

// The settings key of the description's address, in the program's settings file.
inline constexpr const char* kUpdateAddressKey = "MiseAJour/Adresse";

// The address from the settings (organisation "KELVO", application "KELVOVRD"), or the one
// given when the program was built when the settings have none.
QString configuredUpdateAddress();

// The user's temporary folder with a trailing separator; the executable's folder when the
// system gives none.
QString updateTemporaryFolder();

// Everything from the settings, the build and the running program.
UpdateEnvironment programUpdateEnvironment();

} // namespace kelvo

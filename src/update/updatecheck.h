#pragma once
// The update check shared by the update form and kelvovrd-cli update: fetch the description
// and its signature, prove the description comes from the maker, read what it announces and
// compare the announced version with the running one.

#include "updateenvironment.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

namespace kelvo {

class UpdateTransfer;

// What a signed description announces (keys missing from its section read as empty text).
struct UpdateAnnouncement {
    QString version; // "Version"
    QString file;    // "File": the installer's address
    QString sha256;  // "SHA256": the installer's digest
};

enum class UpdateCheckOutcome {
    NoAddress,       // no description address configured: nothing fetched
    NoKey,           // no public key built in: nothing can be trusted, nothing fetched
    ConnectionError, // the description could not be fetched
    BadSignature,    // signature missing or not the maker's: nothing announced
    UpToDate,        // the announced version is not newer than the running one
    UpdateAvailable, // a newer version is announced
};

// The French text that reports an outcome (empty for UpdateAvailable).
QString updateOutcomeMessage(UpdateCheckOutcome outcome);

// The description's signature address: the description's address followed by ".sig".
QString signatureAddress(const QString& descriptionAddress);

// Judges a fetched description: BadSignature unless `signature` signs `description` with
// `environment.publicKey`; otherwise reads the section named after the application title (any
// letter case) into `announcement` and compares its version with the running one.
UpdateCheckOutcome evaluateDescription(const QByteArray& description, const QByteArray& signature,
                                       const UpdateEnvironment& environment, UpdateAnnouncement& announcement);

class UpdateCheck : public QObject {
    Q_OBJECT
public:
    UpdateCheck(const UpdateEnvironment& environment, UpdateTransfer& transfer, QObject* parent = nullptr);

    // Runs the check; `done` is called once with the outcome (never from within start()).
    void start(std::function<void(UpdateCheckOutcome)> done);

    const UpdateAnnouncement& announcement() const { return announcement_; }

    // Local names of the downloaded description and signature.
    QString descriptionName() const { return environment_.applicationTitle + QStringLiteral("_update.ini"); }
    QString signatureName() const { return descriptionName() + QStringLiteral(".sig"); }

private:
    void finish(UpdateCheckOutcome outcome);

    UpdateEnvironment environment_;
    UpdateTransfer& transfer_;
    UpdateAnnouncement announcement_;
    std::function<void(UpdateCheckOutcome)> done_;
};

} // namespace kelvo

/*
 * Fetches the update description and then its signature through the shared UpdateTransfer, and
 * judges them with evaluateDescription. The signature is verified against the built-in public key
 * before any announced value is read. The two downloads run one after the other in nested
 * callbacks, and finish hands the outcome to the callback stored by start. The downloaded
 * signature file is always removed afterwards; the description file is removed only when its
 * signature fails.
 */
#include "updatecheck.h"

#include "updatesignature.h"
#include "updatetransfer.h"

#include "base/version.h"
#include "project/inifile.h"

#include <QFile>
#include <QTimer>
#include <QUrl>

namespace kelvo {

namespace {

// An unreadable or missing file reads as empty bytes.
QByteArray readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

QString updateOutcomeMessage(UpdateCheckOutcome outcome)
{
    switch (outcome) {
    case UpdateCheckOutcome::NoAddress:
        return QString::fromUtf8(kUpdateNoAddress);
    case UpdateCheckOutcome::NoKey:
        return QString::fromUtf8(kUpdateNoKey);
    case UpdateCheckOutcome::ConnectionError:
        return QString::fromUtf8(kUpdateConnectionError);
    case UpdateCheckOutcome::BadSignature:
        return QString::fromUtf8(kUpdateBadSignature);
    case UpdateCheckOutcome::UpToDate:
        return QString::fromUtf8(kUpdateUpToDate);
    case UpdateCheckOutcome::UpdateAvailable:
        break;
    }
    return {};
}

QString signatureAddress(const QString& descriptionAddress)
{
    QUrl url(descriptionAddress, QUrl::StrictMode);
    // When the address has a host and a query, ".sig" goes onto the path so the query stays last:
    // path /a/upd.ini with query k=1 becomes /a/upd.ini.sig?k=1. Any other address simply gets
    // ".sig" appended.
    if (url.isValid() && !url.host().isEmpty() && !url.query().isEmpty()) {
        url.setPath(url.path() + QStringLiteral(".sig"));
        return url.toString();
    }
    return descriptionAddress + QStringLiteral(".sig");
}

UpdateCheckOutcome evaluateDescription(const QByteArray& description, const QByteArray& signature,
                                       const UpdateEnvironment& environment, UpdateAnnouncement& announcement)
{
    // Cleared first, so a bad signature leaves nothing announced.
    announcement = {};
    if (!verifyUpdateSignature(description, signature, environment.publicKey))
        return UpdateCheckOutcome::BadSignature;
    const IniFile ini = IniFile::parse(std::string_view(description.constData(), description.size()));
    const std::string section = environment.applicationTitle.toStdString();
    const auto value = [&](const char* key) {
        // A key missing from the section gives empty text; every value is trimmed.
        return QString::fromStdString(ini.value(section, key).value_or(std::string())).trimmed();
    };
    announcement.version = value("Version");
    announcement.file = value("File");
    announcement.sha256 = value("SHA256");
    // Only a strictly newer announced version counts; an equal one is up to date.
    if (CompareVersions(environment.runningVersion.toStdString(), announcement.version.toStdString()) < 0)
        return UpdateCheckOutcome::UpdateAvailable;
    return UpdateCheckOutcome::UpToDate;
}

UpdateCheck::UpdateCheck(const UpdateEnvironment& environment, UpdateTransfer& transfer, QObject* parent)
    : QObject(parent), environment_(environment), transfer_(transfer)
{
}

void UpdateCheck::finish(UpdateCheckOutcome outcome)
{
    // With no stored callback, the outcome is dropped.
    if (done_)
        done_(outcome);
}

void UpdateCheck::start(std::function<void(UpdateCheckOutcome)> done)
{
    done_ = std::move(done);
    announcement_ = {};
    // With no address the outcome is NoAddress, even if the key is missing too. It is delivered
    // through a zero-delay timer, so done never runs inside start().
    if (environment_.descriptionAddress.isEmpty() || environment_.publicKey.isEmpty()) {
        const auto outcome = environment_.descriptionAddress.isEmpty() ? UpdateCheckOutcome::NoAddress
                                                                        : UpdateCheckOutcome::NoKey;
        QTimer::singleShot(0, this, [this, outcome] { finish(outcome); });
        return;
    }
    const QString address = environment_.descriptionAddress;
    transfer_.DownloadFile(address, descriptionName(), [this, address](bool fetched) {
        if (!fetched) {
            finish(UpdateCheckOutcome::ConnectionError);
            return;
        }
        transfer_.DownloadFile(signatureAddress(address), signatureName(), [this](bool signatureFetched) {
            const QString descriptionPath = transfer_.localPath(descriptionName());
            const QString signaturePath = transfer_.localPath(signatureName());
            // A signature that failed to download is passed on as empty bytes and judged with the
            // rest.
            const QByteArray signature = signatureFetched ? readWhole(signaturePath) : QByteArray();
            const auto outcome = evaluateDescription(readWhole(descriptionPath), signature, environment_, announcement_);
            QFile::remove(signaturePath);
            // A description that is not the maker's is not kept.
            if (outcome == UpdateCheckOutcome::BadSignature)
                QFile::remove(descriptionPath);
            finish(outcome);
        });
    });
}

} // namespace kelvo

/*
 * Runs the update dialog in two stages. TimerTimer starts an UpdateCheck whose outcome fills the
 * labels, stores the announced installer address and digest, and enables BUPDATE only when a newer
 * version is announced. BUPDATEClick downloads the installer into the temporary folder.
 * installDownloaded checks the installer's SHA-256, asks ConfirmClosing, checks the digest again,
 * then starts the installer detached and calls EndProgram. Every failure shows a status and emits
 * updateFinished(false); every failure except a digest mismatch enables BUPDATE again.
 */
#include "tformupdate.h"

#include "updatesignature.h"
#include "updatetransfer.h"

#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace kelvo {

namespace {

constexpr int kWidth = 525;
constexpr int kHeight = 272;

} // namespace

// transfer_ is declared before check_, so the check is built on a transfer that already exists;
// both are children of the dialog and are destroyed with it.
TFormUPDATE::TFormUPDATE(const UpdateEnvironment& environment, const QString& bannerPath, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      environment_(environment), transfer_(new UpdateTransfer(environment.temporaryFolder, this)),
      check_(new UpdateCheck(environment, *transfer_, this))
{
    setObjectName(QStringLiteral("FormUPDATE"));
    setWindowTitle(QStringLiteral("Mise à Jour..."));
    setFixedSize(kWidth, kHeight);

    Banner = new QLabel(this);
    Banner->setObjectName(QStringLiteral("Banner"));
    Banner->setGeometry(0, 0, kWidth, 121);
    if (!bannerPath.isEmpty())
        Banner->setPixmap(QPixmap(bannerPath));

    LabelMAJ = new QLabel(this);
    LabelMAJ->setObjectName(QStringLiteral("LabelMAJ"));
    LabelMAJ->setGeometry(8, 128, kWidth - 16, 36);
    LabelMAJ->setAlignment(Qt::AlignCenter);
    LabelMAJ->setWordWrap(true);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(8, 168, kWidth - 16, 16);
    ProgressBar->setTextVisible(false);

    LabelVersion = new QLabel(this);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    LabelVersion->setGeometry(12, 194, 360, 20);

    LabelUpdate = new QLabel(this);
    LabelUpdate->setObjectName(QStringLiteral("LabelUpdate"));
    LabelUpdate->setGeometry(12, 216, 360, 20);

    BUPDATE = new QPushButton(QStringLiteral("Mettre à Jour"), this);
    BUPDATE->setObjectName(QStringLiteral("BUPDATE"));
    BUPDATE->setGeometry(kWidth - 128, kHeight - 38, 118, 28);
    BUPDATE->setAutoDefault(false);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(500);
    Timer->setSingleShot(true);

    // Creation: nothing announced yet.
    InstallerAddress.clear();
    // BUPDATE stays disabled until the check announces a newer version; LabelMAJ and ProgressBar
    // stay hidden until there is a status or a download to show.
    BUPDATE->setEnabled(false);
    LabelMAJ->setText(QStringLiteral("Recherche en en cours. Veuillez patienter..."));
    LabelMAJ->hide();
    ProgressBar->hide();
    LabelUpdate->setText(QStringLiteral("Récupération en cours..."));
    LabelVersion->setText(QStringLiteral("Version Actuelle : ") + environment_.runningVersion);

    connect(Timer, &QTimer::timeout, this, &TFormUPDATE::TimerTimer);
    connect(BUPDATE, &QPushButton::clicked, this, &TFormUPDATE::BUPDATEClick);
    // A known total becomes the bar's maximum, capped at INT_MAX, and the received count is
    // clamped to that maximum. With 3,000,000,000 of 4,000,000,000 bytes received, both values
    // become 2,147,483,647 and the bar shows full. An unknown total keeps the previous maximum.
    connect(transfer_, &UpdateTransfer::progress, this, [this](qint64 received, qint64 total) {
        if (total > 0)
            ProgressBar->setMaximum(static_cast<int>(std::min<qint64>(total, INT_MAX)));
        ProgressBar->setValue(static_cast<int>(std::min<qint64>(received, ProgressBar->maximum())));
    });

    // Centres the dialog on the primary screen's free area. For a free-area centre at (960, 520),
    // the top-left corner goes to (698, 385), since this fixed rect's centre is (262, 135).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TFormUPDATE::~TFormUPDATE() = default;

QString TFormUPDATE::installerPath() const
{
    return transfer_->localPath(environment_.applicationTitle + QStringLiteral("_update.exe"));
}

void TFormUPDATE::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The running version is written again each time the dialog becomes the active window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        LabelVersion->setText(QStringLiteral("Version Actuelle : ") + environment_.runningVersion);
}

void TFormUPDATE::showStatus(const QString& text)
{
    LabelMAJ->setText(text);
    LabelMAJ->show();
}

void TFormUPDATE::TimerTimer()
{
    // The check runs once per timer shot; its handler runs later, from the transfer's callbacks or
    // from a zero-delay timer.
    Timer->stop();
    check_->start([this](UpdateCheckOutcome outcome) {
        const UpdateAnnouncement& announced = check_->announcement();
        switch (outcome) {
        case UpdateCheckOutcome::NoAddress:
        case UpdateCheckOutcome::NoKey:
            LabelUpdate->clear(); // nothing is being fetched
            showStatus(updateOutcomeMessage(outcome));
            break;
        case UpdateCheckOutcome::ConnectionError:
        case UpdateCheckOutcome::BadSignature:
            showStatus(updateOutcomeMessage(outcome));
            break;
        case UpdateCheckOutcome::UpToDate:
        case UpdateCheckOutcome::UpdateAvailable:
            // The address and digest are stored even when the program is up to date, but only
            // UpdateAvailable enables the button that uses them.
            InstallerAddress = announced.file;
            expectedSha256_ = announced.sha256;
            LabelUpdate->setText(QStringLiteral("Dernière Version Disponible : ") + announced.version);
            if (outcome == UpdateCheckOutcome::UpdateAvailable)
                BUPDATE->setEnabled(true);
            else
                showStatus(updateOutcomeMessage(outcome));
            break;
        }
        emit checkFinished(outcome);
    });
}

void TFormUPDATE::BUPDATEClick()
{
    // Guards direct calls, so a disabled button, as during a download, does nothing.
    if (!BUPDATE->isEnabled())
        return;
    // One download at a time: the button comes back only if the download fails.
    BUPDATE->setEnabled(false);
    ProgressBar->setValue(0);
    ProgressBar->show();
    showStatus(QStringLiteral("Mise à jour en cours. Veuillez patienter..."));
    const QString localName = environment_.applicationTitle + QStringLiteral("_update.exe");
    transfer_->DownloadFile(InstallerAddress, localName, [this](bool downloaded) {
        if (!downloaded) {
            showStatus(QString::fromUtf8(kUpdateConnectionError));
            BUPDATE->setEnabled(true);
            emit updateFinished(false);
            return;
        }
        installDownloaded();
    });
}

void TFormUPDATE::installDownloaded()
{
    const QString path = installerPath();
    // Only the installer the signed description names is ever started: checked once the
    // download ends, and again just before it starts (the questions may take a while).
    const auto refuse = [this, &path] {
        QFile::remove(path);
        showStatus(QString::fromUtf8(kUpdateBadDigest));
        emit updateFinished(false);
    };
    if (!fileMatchesSha256(path, expectedSha256_)) {
        refuse();
        return;
    }
    // An empty ConfirmClosing goes straight on; a refusal keeps the verified file and enables
    // BUPDATE again.
    if (ConfirmClosing && !ConfirmClosing()) {
        showStatus(QStringLiteral("Mise à jour annulée."));
        BUPDATE->setEnabled(true);
        emit updateFinished(false);
        return;
    }
    if (!fileMatchesSha256(path, expectedSha256_)) {
        refuse();
        return;
    }
    // Adds owner read and execute rights before the file is started.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ReadOwner);
    // The installer gets the quoted program folder after /DIR= and /VERYSILENT, and runs detached
    // with the program folder as its working directory.
    const QStringList arguments{QStringLiteral("/DIR=\"") + environment_.programFolder + QLatin1Char('"'),
                                QStringLiteral("/VERYSILENT")};
    if (!QProcess::startDetached(path, arguments, environment_.programFolder)) {
        showStatus(QString::fromUtf8(kUpdateStartFailed));
        BUPDATE->setEnabled(true);
        emit updateFinished(false);
        return;
    }
    emit updateFinished(true);
    if (EndProgram)
        EndProgram();
    accept();
}

} // namespace kelvo

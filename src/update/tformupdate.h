#pragma once
// The update form: the running and the announced version; when a newer one is announced,
// "Mettre à Jour" downloads the installer with a progress bar, checks that it is the one the
// maker's signed description names, offers to save the open project, starts the installer
// into the program's folder and asks the program to end.
//
// Object names: Banner, LabelMAJ, ProgressBar, LabelVersion, LabelUpdate, BUPDATE, Timer.
// The opener starts Timer (500 ms, one shot) and shows the form modally; the downloads run
// on the form's own event loop.

#include "updatecheck.h"
#include "updateenvironment.h"

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace kelvo {

class UpdateTransfer;

class TFormUPDATE : public QDialog {
    Q_OBJECT
public:
    // `bannerPath`: the decorative picture at the top (none when empty or missing).
    explicit TFormUPDATE(const UpdateEnvironment& environment, const QString& bannerPath = QString(),
                         QWidget* parent = nullptr);
    ~TFormUPDATE() override;

    QLabel* Banner = nullptr;
    QLabel* LabelMAJ = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* LabelVersion = nullptr;
    QLabel* LabelUpdate = nullptr;
    QPushButton* BUPDATE = nullptr;
    QTimer* Timer = nullptr;

    // The installer's address, from the description.
    QString InstallerAddress;

    // Asked once the verified installer is downloaded, before it starts: offers to save the
    // open project (the closing questions). False (Cancel) keeps the program running and
    // starts nothing. Empty: nothing to ask.
    std::function<bool()> ConfirmClosing;
    // Called once the installer has started: ends the program.
    std::function<void()> EndProgram;

    void TimerTimer();
    void BUPDATEClick();

    // The local path of the downloaded installer.
    QString installerPath() const;

signals:
    // The check ended (whatever its outcome).
    void checkFinished(kelvo::UpdateCheckOutcome outcome);
    // "Mettre à Jour" ended: true when the installer was started.
    void updateFinished(bool started);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showStatus(const QString& text);
    void installDownloaded();

    UpdateEnvironment environment_;
    UpdateTransfer* transfer_;
    UpdateCheck* check_;
    QString expectedSha256_;
};

} // namespace kelvo

#pragma once
// The splash: product artwork with the version, a running progress line and the text of the
// operation under way. Shown at start-up while the main window is built, and as the busy
// screen of long project operations ("Initialisation", "Chargement du projet").
// The busy cursor shows from creation to close.

#include "windoweffects.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace kelvo {

class TFormSplashScreen : public QWidget {
    Q_OBJECT
public:
    // dataFolder holds images/splash.png. Centred over `over` when given, else on the screen.
    explicit TFormSplashScreen(const QString& dataFolder, QWidget* over = nullptr);

    // Shows the splash centred over `over` (over the screen while `over` is not shown), fading
    // in until fully opaque.
    void FadeIn();
    // Keeps the splash for more than 100 ms after the call, events running, then closes it.
    void CloseAfterPause();
    // The fade and the pause let timers and repaints run but keep the user's clicks and keys
    // waiting: the splash is the busy screen of an operation that must not be entered again.
    void HoldUserInput() { events_ = QEventLoop::ExcludeUserInputEvents; }

    int Opacity() const { return opacity_; }

    QLabel* lbl_version = nullptr;
    QLabel* lblope = nullptr; // operation text, "Opération en cours" at first
    QProgressBar* pbMarquee = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    BusyCursor busy_;
    QPixmap picture_;
    QWidget* over_ = nullptr;
    int opacity_ = 0;
    QEventLoop::ProcessEventsFlags events_ = QEventLoop::AllEvents;
};

} // namespace kelvo

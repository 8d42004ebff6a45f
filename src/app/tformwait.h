#pragma once
// The wait overlay: a dark, three-quarter-opaque rounded veil centred on the screen with
// "Veuillez patienter" and a message over it, shown during long work.
// Use: SetMessage, ShowOverlay, the work, HideOverlay, then release the form.
// The busy cursor shows from creation to close.

#include "windoweffects.h"

#include <QWidget>

#include <memory>

namespace kelvo {

class TFormWAITING;

class TFormWAIT : public QWidget {
    Q_OBJECT
public:
    TFormWAIT();
    ~TFormWAIT() override;

    void SetMessage(const QString& message) { message_ = message; }
    QString Message() const { return message_; }
    void ShowOverlay();
    void HideOverlay();

    int Opacity() const { return opacity_; }
    TFormWAITING* Waiting() const { return waiting_.get(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    BusyCursor busy_;
    QString message_;
    std::unique_ptr<TFormWAITING> waiting_;
    int opacity_ = 0;
};

} // namespace kelvo

#pragma once
// The texts of the wait overlay, in a window of their own laid over it: "Veuillez patienter"
// and the message. Created and released by TFormWAIT.

#include <QWidget>

class QLabel;

namespace kelvo {

class TFormWAITING : public QWidget {
    Q_OBJECT
public:
    explicit TFormWAITING(const QString& message);

    QLabel* lblTitle = nullptr;   // "Veuillez patienter"
    QLabel* lblMessage = nullptr; // the caller's message
};

} // namespace kelvo

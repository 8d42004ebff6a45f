#pragma once
// Asks for the developer password. A right password turns developer mode on in the global
// record; a wrong one closes the form with no message and changes nothing. The caller then
// shows the mode (menu tick, status bar, developer commands).

#include "base/tglobal.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvo {

class TFormPASSWORD : public QDialog {
    Q_OBJECT
public:
    explicit TFormPASSWORD(TGlobal& global, QWidget* parent = nullptr);

    QLabel* lblPassword = nullptr;
    QLineEdit* tePASSWORD = nullptr; // plain text edit: what is typed stays readable
    QPushButton* BVALID = nullptr;   // "Valider"

    void BVALIDClick();

private:
    TGlobal& global_;
};

} // namespace kelvo

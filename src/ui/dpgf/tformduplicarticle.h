#pragma once
// "Dupliquer un article": a copy of an article under a new number, always complementary.
// `teOLDID` ("PRIX D'ORIGINE") lists the articles of the DPGF tree, preset to the current line;
// `teID` ("NOUVEAU PRIX") takes the new number, checked on "Valider" with balloon hints.

#include <QDialog>

#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kelvo {

class Engine;
class UserPort;

class TFormDUPLICARTICLE : public QDialog {
    Q_OBJECT
public:
    TFormDUPLICARTICLE(Engine& engine, UserPort& port, const std::string& currentId, QWidget* parent = nullptr);

    std::string Mode = "DUPLIC";

    void BVALIDERClick();
    void BANNULERClick();

    QComboBox* teOLDID = nullptr;
    QLineEdit* teID = nullptr;
    QPushButton* BVALIDER = nullptr;
    QPushButton* BANNULER = nullptr;

private:
    bool refuse(const char* hint);

    Engine& engine_;
    UserPort& port_;
};

} // namespace kelvo

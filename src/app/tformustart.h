#pragma once
// The start form: four picture buttons (new building project, new road project, open an
// existing project, look for updates) and "Fermer     X". A button stores its choice in
// ChoixDemarrage and closes the form; closing it any other way leaves the value it had.
// The main window carries the choice out.

#include "base/tglobal.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace kelvo {

class TPictureButton;

class TFormUSTART : public QDialog {
    Q_OBJECT
public:
    // dataFolder holds images/logo.png and the button pictures under images/start/.
    explicit TFormUSTART(TGlobal& global, const QString& dataFolder, QWidget* parent = nullptr);

    QLabel* imgLogo = nullptr;
    TPictureButton* BNEWPROJECT = nullptr;   // 1 "Nouveau projet bâtiment"
    TPictureButton* BNewPrjVoirie = nullptr; // 4 "Nouveau projet voirie"
    TPictureButton* PNGButton1 = nullptr;    // 2 "Ouvrir un projet existant"
    TPictureButton* JvXPButton1 = nullptr;   // 3 "Rechercher les mises à jour"
    QPushButton* BtnDelProfil = nullptr;     // 0 "Fermer     X"

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPictureButton* addPictureButton(const char* name, const QString& caption, const QString& picture, int left,
                                     int choice);
    void choose(int choice);

    TGlobal& global_;
    QString dataFolder_;
};

} // namespace kelvo

#pragma once
// The about box: maker's logo, product title and version text.

#include <QDialog>

class QLabel;

namespace kelvo {

class TFormABOUT : public QDialog {
    Q_OBJECT
public:
    // dataFolder holds images/logo_about.png.
    explicit TFormABOUT(const QString& dataFolder, QWidget* parent = nullptr);

    QLabel* imgLogo = nullptr;
    QLabel* lblTitre = nullptr;
    QLabel* lblVersion = nullptr; // "Version : " + the version text
};

} // namespace kelvo

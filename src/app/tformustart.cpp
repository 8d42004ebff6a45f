/*
 * Builds the frameless start dialog: a logo, four picture buttons in a row and a flat "Fermer
 * X" text button, over a vertical grey gradient. Each button is wired to choose() with its own
 * number: 1 building, 4 road, 2 open, 3 updates, 0 close. choose() writes that number to
 * ChoixDemarrage and accepts the dialog, so the caller reads the choice from the global record
 * after exec().
 */
#include "tformustart.h"

#include "tpicturebutton.h"
#include "windoweffects.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

namespace kelvo {

TFormUSTART::TFormUSTART(TGlobal& global, const QString& dataFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), global_(global), dataFolder_(dataFolder)
{
    setObjectName(QStringLiteral("FormUSTART"));
    setWindowTitle(QStringLiteral("Kelvo VRD"));
    QFont formFont(QStringLiteral("Verdana"));
    formFont.setPointSize(8);
    setFont(formFont);
    setFixedSize(710, 479);
    // The rounded corners of radius 15 are cut from size(), so the fixed size comes first.
    setMask(roundedRegion(size(), 15, 15));

    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(227, 16, 249, 113);
    imgLogo->setAlignment(Qt::AlignCenter);
    imgLogo->setPixmap(QPixmap(dataFolder_ + QStringLiteral("images/logo.png")));

    BNEWPROJECT = addPictureButton("BNEWPROJECT", QStringLiteral("Nouveau projet bâtiment"),
                                   QStringLiteral("nouveau_batiment"), 17, 1);
    BNewPrjVoirie = addPictureButton("BNewPrjVoirie", QStringLiteral("Nouveau projet voirie"),
                                     QStringLiteral("nouveau_voirie"), 186, 4);
    PNGButton1 = addPictureButton("PNGButton1", QStringLiteral("Ouvrir un projet existant"),
                                  QStringLiteral("ouvrir"), 354, 2);
    JvXPButton1 = addPictureButton("JvXPButton1", QStringLiteral("Rechercher les mises à jour"),
                                   QStringLiteral("mise_a_jour"), 517, 3);

    BtnDelProfil = new QPushButton(QStringLiteral("Fermer     X"), this);
    BtnDelProfil->setObjectName(QStringLiteral("BtnDelProfil"));
    BtnDelProfil->setGeometry(557, 433, 137, 32);
    BtnDelProfil->setFlat(true);
    BtnDelProfil->setCursor(Qt::PointingHandCursor);
    BtnDelProfil->setStyleSheet(QStringLiteral(
        "QPushButton { border: none; background: transparent; color: rgb(64,64,64);"
        "  font-family: Tahoma; font-size: 10pt; font-weight: bold; }"
        "QPushButton:hover { color: palette(window-text); font-weight: normal; }"));
    connect(BtnDelProfil, &QPushButton::clicked, this, [this] { choose(0); });
}

TPictureButton* TFormUSTART::addPictureButton(const char* name, const QString& caption, const QString& picture,
                                              int left, int choice)
{
    // Each button gets a normal and a hover picture: "ouvrir" gives images/start/ouvrir.png and
    // images/start/ouvrir_survol.png under the data folder.
    const QString base = dataFolder_ + QStringLiteral("images/start/") + picture;
    auto* button = new TPictureButton(caption, base + QStringLiteral(".png"), base + QStringLiteral("_survol.png"),
                                      this);
    button->setObjectName(QLatin1String(name));
    // All four buttons share top 160 and size 159 by 177; only `left` differs.
    button->setGeometry(left, 160, 159, 177);
    // The choice is captured by value, so each button keeps its own number.
    connect(button, &QAbstractButton::clicked, this, [this, choice] { choose(choice); });
    return button;
}

void TFormUSTART::choose(int choice)
{
    global_.ChoixDemarrage = choice;
    accept();
}

void TFormUSTART::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The gradient runs from (0,0) to (0,height()), so the colour changes only vertically, from
    // near-white at the top to grey at the bottom.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0.0, QColor(252, 250, 251));
    gradient.setColorAt(1.0, QColor(224, 224, 222));
    painter.fillRect(rect(), gradient);
}

} // namespace kelvo

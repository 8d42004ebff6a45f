/*
 * Builds the about box by hand at fixed pixel positions in a 520 by 319 dialog. The logo from the
 * data folder sits on the left; the title, the version text, a rule and a wrapped description sit
 * on the right; a further rule runs along the bottom band. Every widget is a child of the dialog,
 * so Qt deletes them all with it.
 */
#include "tformabout.h"

#include "startup.h"

#include "base/version.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace kelvo {

namespace {

// Draws a sunken horizontal line at the given geometry. The parent owns the frame, and no caller
// here keeps the returned pointer.
QFrame* horizontalRule(QWidget* parent, const QRect& geometry)
{
    auto* rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(geometry);
    return rule;
}

} // namespace

TFormABOUT::TFormABOUT(const QString& dataFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormABOUT"));
    setWindowTitle(QStringLiteral("A propos de ") + QLatin1String(kProductTitle));
    setFixedSize(520, 319);

    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(10, 10, 206, 203);
    // When the picture cannot be loaded, the pixmap is null and the label stays empty.
    imgLogo->setPixmap(QPixmap(dataFolder + QStringLiteral("images/logo_about.png")));
    imgLogo->setAlignment(Qt::AlignCenter);

    lblTitre = new QLabel(QLatin1String(kProductTitle), this);
    lblTitre->setObjectName(QStringLiteral("lblTitre"));
    QFont titleFont = lblTitre->font();
    titleFont.setPointSize(10);
    titleFont.setBold(true);
    lblTitre->setFont(titleFont);
    lblTitre->setGeometry(232, 16, 278, 22);

    lblVersion = new QLabel(QStringLiteral("Version : ") + QString::fromStdString(GetVersionValue("Version")), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(232, 44, 278, 20);

    horizontalRule(this, QRect(232, 70, 278, 2));

    auto* description = new QLabel(
        QStringLiteral("Estimation des travaux de voirie et réseaux divers : quantitatifs, DPGF, descriptifs."),
        this);
    description->setWordWrap(true);
    description->setGeometry(232, 82, 278, 48);

    // Bottom band, with a rule along its top.
    horizontalRule(this, QRect(10, 259, 500, 2));

    // Without a parent, the dialog is centred on the primary screen's available area. With a
    // parent, placement is left to Qt.
    if (!parent) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
}

} // namespace kelvo

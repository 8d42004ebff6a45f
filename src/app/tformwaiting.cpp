/*
 * Builds the text window laid over the wait veil. It is a translucent, frameless, always-on-top
 * window of 354 by 97 pixels, centred on the primary screen. It holds a shadowed 22-point title
 * above an 8-point message, both in white Verdana and centred.
 */
#include "tformwaiting.h"

#include "windoweffects.h"

#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace kelvo {

TFormWAITING::TFormWAITING(const QString& message)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormWAITING"));
    // Only the texts show: the window itself is transparent where the system allows it.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(354, 97);

    lblTitle = makeLabel(this, "lblTitle", QStringLiteral("Veuillez patienter"), QStringLiteral("Verdana"), 22,
                         Qt::white);
    lblTitle->setAlignment(Qt::AlignCenter);
    auto* shadow = new QGraphicsDropShadowEffect(lblTitle);
    shadow->setColor(QColor(128, 128, 128));
    shadow->setOffset(2, 2);
    // A blur radius of 0 gives a sharp grey copy of the title, shifted 2 pixels right and 2 pixels
    // down.
    shadow->setBlurRadius(0);
    lblTitle->setGraphicsEffect(shadow);

    lblMessage = makeLabel(this, "lblMessage", message, QStringLiteral("Verdana"), 8, Qt::white);
    lblMessage->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    // The stretches above and below keep the two labels together in the vertical middle of the
    // window.
    layout->addStretch();
    layout->addWidget(lblTitle);
    layout->addWidget(lblMessage);
    layout->addStretch();

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace kelvo

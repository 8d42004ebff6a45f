/*
 * Builds a frameless, always-on-top splash window of fixed 622 by 379 size with rounded corners.
 * It shows painted artwork, a one-pixel indeterminate progress line, the version label and the
 * operation label. FadeIn centres the splash and fades it in, and CloseAfterPause keeps events
 * running briefly before closing it. Closing releases the busy cursor held since construction.
 */
#include "tformsplashscreen.h"

#include "windoweffects.h"

#include "base/version.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>

namespace kelvo {

namespace {
constexpr int kWidth = 622;
constexpr int kHeight = 379;
} // namespace

TFormSplashScreen::TFormSplashScreen(const QString& dataFolder, QWidget* over)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), over_(over)
{
    setObjectName(QStringLiteral("FormSplashScreen"));

    setFixedSize(kWidth, kHeight);
    picture_.load(dataFolder + QStringLiteral("images/splash.png"));
    // The mask is cut from size(), so the fixed size must be set first.
    setMask(roundedRegion(size(), 15, 15));

    pbMarquee = new QProgressBar(this);
    pbMarquee->setObjectName(QStringLiteral("pbMarquee"));
    pbMarquee->setRange(0, 0); // running without a known end
    pbMarquee->setTextVisible(false);
    pbMarquee->setGeometry(32, 102, 552, 1);
    pbMarquee->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: rgba(255,255,255,60); }"
                                            "QProgressBar::chunk { background: rgb(151,191,9); }"));

    lbl_version = makeLabel(this, "lbl_version", QString::fromStdString(GetVersionValue("Version")),
                            QStringLiteral("Arial"), 15, Qt::white);
    lbl_version->move(99, 142);
    lbl_version->adjustSize();

    lblope = makeLabel(this, "lblope", QStringLiteral("Opération en cours"), QStringLiteral("Arial"), 8,
                       QColor(151, 191, 9));
    lblope->setGeometry(33, 170, 520, 16);
}

void TFormSplashScreen::FadeIn()
{
    QRect area;
    if (over_ && over_->isVisible())
        area = over_->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // When there is neither a visible `over` nor a screen, the area stays invalid and the splash
    // keeps its position.
    if (area.isValid())
        move(area.center() - rect().center());
    opacity_ = fadeIn(*this, 255, events_);
    // Whatever opacity the fade ended at, the window is made fully opaque afterwards.
    setWindowOpacity(1.0);
}

void TFormSplashScreen::CloseAfterPause()
{
    processEventsFor(100, events_);
    close();
}

void TFormSplashScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // White is painted first, so a missing splash.png still leaves a white window.
    painter.fillRect(rect(), Qt::white);
    if (!picture_.isNull())
        painter.drawPixmap(0, 0, picture_);
}

void TFormSplashScreen::closeEvent(QCloseEvent* event)
{
    busy_.release();
    event->accept();
}

} // namespace kelvo

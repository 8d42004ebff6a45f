/*
 * A frameless, always-on-top black veil centred on the primary screen, with the texts of
 * TFormWAITING in a window of their own above it. ShowOverlay fades the veil in and builds that
 * text window from the message set before it. HideOverlay closes and frees the text window, then
 * closes the veil.
 */
#include "tformwait.h"

#include "tformwaiting.h"
#include "windoweffects.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QScreen>

namespace kelvo {

namespace {
constexpr int kVeilOpacity = 192;
} // namespace

TFormWAIT::TFormWAIT()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormWAIT"));
    setFixedSize(441, 174);
    setMask(roundedRegion(size(), 10, 10));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TFormWAIT::~TFormWAIT() = default;

void TFormWAIT::ShowOverlay()
{
    opacity_ = fadeIn(*this, kVeilOpacity);
    waiting_ = std::make_unique<TFormWAITING>(message_);
    waiting_->setWindowOpacity(1.0);
    waiting_->show();
    // This lets the new window appear before the caller's long work blocks the event loop.
    QCoreApplication::processEvents();
    waiting_->repaint();
    repaint();
}

void TFormWAIT::HideOverlay()
{
    processEventsFor(50);
    if (waiting_) {
        waiting_->close();
        waiting_.reset();
    }
    repaint();
    processEventsFor(100);
    close();
}

void TFormWAIT::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

void TFormWAIT::closeEvent(QCloseEvent* event)
{
    busy_.release();
    event->accept();
}

} // namespace kelvo

#include "tlockimage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kelvo {

namespace {

QPixmap drawPadlock(bool locked)
{
    constexpr int size = 16;
    QPixmap pixmap(size * 2, size * 2); // drawn at twice the size for smooth edges on any screen
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    // Shackle: closed it enters the body on both sides; open it is lifted and swung right.
    QPen shackle(QColor(0x5A, 0x5A, 0x5A), 1.8);
    shackle.setCapStyle(Qt::RoundCap);
    painter.setPen(shackle);
    painter.setBrush(Qt::NoBrush);
    QPainterPath arc;
    if (locked) {
        arc.moveTo(4.5, 8.0);
        arc.lineTo(4.5, 5.5);
        arc.arcTo(QRectF(4.5, 1.5, 7.0, 8.0), 180, -180);
        arc.lineTo(11.5, 8.0);
    } else {
        arc.moveTo(8.5, 6.0);
        arc.lineTo(8.5, 4.5);
        arc.arcTo(QRectF(8.5, 0.8, 6.0, 7.5), 180, -180);
        arc.lineTo(14.5, 5.5);
    }
    painter.drawPath(arc);

    // Body: amber when locked, light green when open, with a keyhole.
    const QColor fill = locked ? QColor(0xD9, 0xA4, 0x26) : QColor(0x8F, 0xB8, 0x5A);
    painter.setPen(QPen(fill.darker(150), 1.0));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(2.5, 7.5, 11.0, 7.5), 1.5, 1.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill.darker(220));
    painter.drawEllipse(QPointF(8.0, 10.5), 1.3, 1.3);
    painter.drawRect(QRectF(7.5, 10.8, 1.0, 2.6));
    return pixmap;
}

} // namespace

TLockImage::TLockImage(int group, bool locked, QWidget* parent) : QLabel(parent), group_(group), locked_(locked)
{
    setObjectName(QStringLiteral("%1_%2").arg(locked ? QStringLiteral("bulock") : QStringLiteral("buunlock")).arg(group));
    setToolTip(QStringLiteral("Lock N°%1").arg(group));
    setPixmap(picture(locked));
    setFixedSize(18, 18);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    hide(); // developer mode shows them
}

const QPixmap& TLockImage::picture(bool locked)
{
    static const QPixmap closed = drawPadlock(true);
    static const QPixmap open = drawPadlock(false);
    return locked ? closed : open;
}

void TLockImage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        emit clicked(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

} // namespace kelvo

/*
 * Paints a QAbstractButton from two pixmaps loaded from the given paths. It uses the hover picture
 * while the pointer is over the button or the button is pressed, and the normal picture otherwise.
 * When the chosen picture is null, it draws a rounded grey box with the caption wrapped inside.
 * The enter and leave handlers ask for a repaint, so the picture follows the pointer.
 */
#include "tpicturebutton.h"

#include <QPainter>

namespace kelvo {

TPictureButton::TPictureButton(const QString& caption, const QString& normalPicture, const QString& hoverPicture,
                               QWidget* parent)
    : QAbstractButton(parent), caption_(caption), normal_(normalPicture), hover_(hoverPicture)
{
    setAccessibleName(caption);
    setToolTip(caption);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
}

void TPictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool highlighted = underMouse() || isDown();
    // A missing hover picture falls back to the normal picture, not to the drawn box.
    const QPixmap& picture = highlighted && !hover_.isNull() ? hover_ : normal_;
    if (!picture.isNull()) {
        painter.drawPixmap(rect(), picture);
    } else {
        painter.setPen(QColor(150, 150, 150));
        painter.setBrush(highlighted ? QColor(215, 215, 215) : QColor(240, 240, 240));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
        painter.setPen(QColor(60, 60, 60));
        painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, caption_);
    }
    // Keyboard users see which button Space will press.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        painter.setPen(QPen(QColor(120, 120, 120), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // The dotted ring is inset 4.5 pixels, inside the box's 1-pixel border. With antialiasing
        // on, the half pixel keeps its 1-pixel line sharp.
        painter.drawRoundedRect(QRectF(rect()).adjusted(4.5, 4.5, -4.5, -4.5), 12, 12);
    }
}

void TPictureButton::enterEvent(QEnterEvent* event)
{
    update();
    QAbstractButton::enterEvent(event);
}

void TPictureButton::leaveEvent(QEvent* event)
{
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace kelvo

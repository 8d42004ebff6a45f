/*
 * Paints a road element's picture, stretched or centred, or a labelled placeholder when the
 * picture is null; the setters repaint only on a real change.
 */
#include "troadpicture.h"

#include <QPainter>

namespace kelvo {

TRoadPicture::TRoadPicture(QWidget* parent) : QWidget(parent) {}

void TRoadPicture::setPicture(const QString& type, const QPixmap& picture)
{
    // Pixmaps are compared by cache key, so the same shared pixmap with the same type causes no
    // repaint.
    if (type == type_ && picture.cacheKey() == picture_.cacheKey())
        return;
    type_ = type;
    picture_ = picture;
    update();
}

void TRoadPicture::setStretched(bool stretched)
{
    if (stretched_ == stretched)
        return;
    stretched_ = stretched;
    update();
}

void TRoadPicture::paintEvent(QPaintEvent*)
{
    if (type_.isEmpty())
        return;
    QPainter painter(this);
    if (picture_.isNull()) {
        painter.fillRect(rect(), QColor(255, 255, 255, 160));
        painter.setPen(QColor(90, 90, 90));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        QFont font = painter.font();
        // Text size follows the height minus 2, kept within 7 to 11: a 20-pixel widget gives 11, a
        // 6-pixel one 7.
        font.setPixelSize(std::max(7, std::min(11, height() - 2)));
        painter.setFont(font);
        painter.drawText(rect(), Qt::AlignCenter, type_);
        return;
    }
    if (stretched_) {
        painter.drawPixmap(rect(), picture_);
        return;
    }
    // Each side is capped at the widget's, so a 100x50 picture in a 60x60 widget is drawn into a
    // centred 60x50 rectangle.
    const QSize size = picture_.size().boundedTo(this->size());
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.drawPixmap(target, picture_);
}

} // namespace kelvo

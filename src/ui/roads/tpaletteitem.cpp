/*
 * Starts a copy drag of a palette picture once the left button has moved past the platform's drag
 * distance, carrying the widget's object name under kMimeType.
 */
#include "tpaletteitem.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

namespace kelvo {

const char* const TPaletteItem::kMimeType = "application/x-kelvo-palette-item";

TPaletteItem::TPaletteItem(const QString& name, QWidget* parent) : TRoadPicture(parent)
{
    setObjectName(name);
    setCursor(Qt::OpenHandCursor);
}

void TPaletteItem::mousePressEvent(QMouseEvent* event)
{
    // A press with any other button clears the flag, so only a left press can start a drag.
    pressed_ = event->button() == Qt::LeftButton;
    pressedAt_ = event->position().toPoint();
}

void TPaletteItem::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_ || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared first so one press starts at most one drag.
    pressed_ = false;
    auto* data = new QMimeData;
    data->setData(QLatin1String(kMimeType), objectName().toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(grab());
    drag->setHotSpot(pressedAt_);
    drag->exec(Qt::CopyAction);
}

} // namespace kelvo

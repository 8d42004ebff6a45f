#include "tschemaslot.h"

#include "tpaletteitem.h"

#include <QDragEnterEvent>
#include <QMimeData>

namespace kelvo {

TSchemaSlot::TSchemaSlot(const QString& name, Accepts accepts, Dropped dropped, QWidget* parent)
    : TRoadPicture(parent), accepts_(std::move(accepts)), dropped_(std::move(dropped))
{
    setObjectName(name);
    setAcceptDrops(true);
}

// Only a palette picture is ever dropped: its MIME type is the program's own, made by the
// palette items alone.
QString TSchemaSlot::itemOf(const QDropEvent* event) const
{
    if (!event->mimeData() || !event->mimeData()->hasFormat(QLatin1String(TPaletteItem::kMimeType)))
        return {};
    return QString::fromUtf8(event->mimeData()->data(QLatin1String(TPaletteItem::kMimeType)));
}

void TSchemaSlot::dragEnterEvent(QDragEnterEvent* event)
{
    const QString item = itemOf(event);
    if (!item.isEmpty() && accepts_(item, objectName()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TSchemaSlot::dragMoveEvent(QDragMoveEvent* event)
{
    const QString item = itemOf(event);
    if (!item.isEmpty() && accepts_(item, objectName()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TSchemaSlot::dropEvent(QDropEvent* event)
{
    const QString item = itemOf(event);
    if (item.isEmpty() || !accepts_(item, objectName())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The drop may rebuild the schema's widgets, this one among them: hand it on once the drag ends.
    const QString slot = objectName();
    Dropped dropped = dropped_;
    QMetaObject::invokeMethod(parentWidget(), [dropped, item, slot] { dropped(item, slot); }, Qt::QueuedConnection);
}

} // namespace kelvo

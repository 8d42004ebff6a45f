#pragma once
// A slot picture of the schema (imgDst<n>, ImgDistReseau<n>): accepts a dragged palette item
// when the schema model says the slot takes it (an empty slot), and hands the drop on.

#include "troadpicture.h"

#include <functional>

namespace kelvo {

class TSchemaSlot : public TRoadPicture {
    Q_OBJECT
public:
    // accepts(item, slot): the drag-over test; dropped(item, slot): the drop.
    using Accepts = std::function<bool(const QString& item, const QString& slot)>;
    using Dropped = std::function<void(const QString& item, const QString& slot)>;

    TSchemaSlot(const QString& name, Accepts accepts, Dropped dropped, QWidget* parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QString itemOf(const QDropEvent* event) const;

    Accepts accepts_;
    Dropped dropped_;
};

} // namespace kelvo

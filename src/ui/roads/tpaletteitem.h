#pragma once
// A palette item ("Composant" + TYPE): dragged onto the schema with Qt's drag mechanism, its
// name carried as MIME data.

#include "troadpicture.h"

#include <QPoint>

namespace kelvo {

class TPaletteItem : public TRoadPicture {
    Q_OBJECT
public:
    // The MIME type of a dragged palette item; the data is the item's name.
    static const char* const kMimeType;

    explicit TPaletteItem(const QString& name, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPoint pressedAt_;
    bool pressed_ = false;
};

} // namespace kelvo

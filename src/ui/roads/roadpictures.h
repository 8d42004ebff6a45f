#pragma once
// The element pictures of the road schema, "images/lst_voirie/<TYPE>.png" under the application
// folder, read once each. A missing or unreadable file gives a null picture: the widgets then
// draw a plain frame with the TYPE.

#include <QHash>
#include <QPixmap>
#include <QString>

namespace kelvo {

class RoadPictures {
public:
    explicit RoadPictures(QString appDir) : appDir_(std::move(appDir)) {}
    // Null when there is no readable picture for the type.
    const QPixmap& element(const QString& type);
    // A background of "images/FondModifiable/" (null when missing).
    QPixmap background(const QString& file) const;

private:
    QString appDir_;
    QHash<QString, QPixmap> elements_;
};

} // namespace kelvo

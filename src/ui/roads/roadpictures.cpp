/*
 * Element pictures are read on first request and cached per type, null ones included, so a missing
 * file is not retried; backgrounds are read on every call.
 */
#include "roadpictures.h"

namespace kelvo {

const QPixmap& RoadPictures::element(const QString& type)
{
    auto found = elements_.find(type);
    if (found == elements_.end())
        found = elements_.insert(type, QPixmap(appDir_ + QStringLiteral("images/lst_voirie/") + type +
                                               QStringLiteral(".png")));
    return *found;
}

QPixmap RoadPictures::background(const QString& file) const
{
    return QPixmap(appDir_ + QStringLiteral("images/FondModifiable/") + file);
}

} // namespace kelvo

/*
 * Shows a 5-second tooltip under the control's bottom centre, and first stores the text in a
 * property that lastBalloonHint reads back.
 */
#include "balloonhint.h"

#include <QToolTip>
#include <QVariant>
#include <QWidget>

namespace kelvo {

void showBalloonHint(QWidget* control, const QString& text)
{
    control->setProperty("balloonHint", text);
    QToolTip::showText(control->mapToGlobal(QPoint(control->width() / 2, control->height())), text, control, {},
                       kBalloonHintMs);
}

QString lastBalloonHint(const QWidget* control)
{
    return control->property("balloonHint").toString();
}

} // namespace kelvo

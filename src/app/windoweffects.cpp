/*
 * Window helpers shared by the splash and the wait overlay: a rounded region, a stepped fade-in, a
 * timed pause that keeps events running, a scoped override cursor and a styled label factory.
 */
#include "windoweffects.h"

#include "startup.h"

#include <QApplication>
#include <QLabel>
#include <QElapsedTimer>
#include <QPainterPath>
#include <QPolygon>
#include <QThread>
#include <QWidget>

namespace kelvo {

QRegion roundedRegion(QSize size, int ellipseWidth, int ellipseHeight)
{
    QPainterPath path;
    // addRoundedRect takes corner radii, so the ellipse sizes are halved. The path is then
    // flattened to a polygon to build the region.
    path.addRoundedRect(QRectF(0, 0, size.width(), size.height()), ellipseWidth / 2.0, ellipseHeight / 2.0);
    return QRegion(path.toFillPolygon().toPolygon());
}

int fadeIn(QWidget& window, int target, QEventLoop::ProcessEventsFlags events)
{
    window.setWindowOpacity(0.0);
    window.show();
    int opacity = 0;
    for (int step : fadeSteps(0, target)) {
        opacity = step;
        window.setWindowOpacity(opacity / 255.0);
        window.repaint();
        // Running events after each step lets the window be painted at that opacity before the
        // next step.
        QCoreApplication::processEvents(events);
    }
    return opacity;
}

void processEventsFor(int milliseconds, QEventLoop::ProcessEventsFlags events)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() <= milliseconds) {
        // Each call runs events for at most 5 ms. The 1 ms sleep keeps the loop from spinning the
        // processor while nothing is pending.
        QCoreApplication::processEvents(events, 5);
        QThread::msleep(1);
    }
}

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void BusyCursor::release()
{
    // The flag makes a second release do nothing. The destructor that follows an explicit release
    // therefore undoes the one setOverrideCursor only once.
    if (active_) {
        QApplication::restoreOverrideCursor();
        active_ = false;
    }
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QString& family, int pointSize,
                  const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QFont font(family);
    font.setPointSize(pointSize);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    return label;
}

} // namespace kelvo

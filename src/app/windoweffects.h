#pragma once
// Effects shared by the splash and the wait overlay: rounded window shape, fade-in, and
// pauses during which pending events keep running.

#include <QColor>
#include <QEventLoop>
#include <QRegion>
#include <QSize>
#include <QString>

class QLabel;
class QWidget;

namespace kelvo {

// The window region of a rounded rectangle of `size` whose corners are ellipses of
// ellipseWidth by ellipseHeight pixels.
QRegion roundedRegion(QSize size, int ellipseWidth, int ellipseHeight);

// Shows `window` fully transparent, then raises its opacity step by step (fadeSteps) to
// `target` (0..255), repainting and processing pending events (of the kinds `events` allows)
// after each step. Returns the opacity reached, which is `target`.
int fadeIn(QWidget& window, int target, QEventLoop::ProcessEventsFlags events = QEventLoop::AllEvents);

// Processes pending events (of the kinds `events` allows) until more than `milliseconds` have
// passed.
void processEventsFor(int milliseconds, QEventLoop::ProcessEventsFlags events = QEventLoop::AllEvents);

// The hourglass cursor from construction until release() or destruction.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor() { release(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    void release();

private:
    bool active_ = true;
};

// A label on a transparent background in the given font and colour.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QString& family, int pointSize,
                  const QColor& colour);

} // namespace kelvo

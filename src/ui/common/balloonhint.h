#pragma once
// A field-level refusal: a hint balloon under the control for 5 seconds. The text is also kept
// in the control's property "balloonHint" until the next one, so that tests can read it.

#include <QString>

class QWidget;

namespace kelvo {

inline constexpr int kBalloonHintMs = 5000;

void showBalloonHint(QWidget* control, const QString& text);
QString lastBalloonHint(const QWidget* control);

} // namespace kelvo

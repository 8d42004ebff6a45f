#pragma once
// Colours and text sizes of the quantity tabs.

#include <QColor>

namespace kelvo {

inline const QColor kGreenField(0xB3, 0xC2, 0x67);    // key quantities (stored 6800051)
inline const QColor kBeigeField(0xB7, 0xAE, 0x9C);    // "sur sous sol" (stored 10268343)
inline const QColor kDimmedText(0x88, 0x88, 0x88);    // column whose surface is 0 (stored 8947848)
inline const QColor kSelectedTab(0xCE, 0xCB, 0xC4);   // selected tab, header block in "Entete" (12897230)
inline const QColor kHeaderPanel(0xC9, 0xC6, 0xBF);   // header block in the right-hand panel (12568265)
inline const QColor kRefusedField(0xF4, 0xC7, 0xC3);  // a value the field's check refused

inline constexpr int kFieldPointSize = 8;
inline constexpr int kSmallFieldPointSize = 7;

// Three digits in a narrow cell: 7-point text when the value is 100 or more, the field's
// maximum is 999 and it is narrower than 25 pixels; 8-point text otherwise.
inline bool smallFieldText(double value, int maximum, int width)
{
    return value >= 100 && maximum == 999 && width < 25;
}

} // namespace kelvo

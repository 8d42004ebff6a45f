#pragma once
// Fonts of printed documents. Templates name fonts as the documents were designed ("Arial");
// Arial is drawn with its metric twin Liberation Sans when Arial itself is not installed, so
// that texts take the widths the layouts were drawn for.
//
// Report fonts are sized in hundredths of a millimetre (pixel size), the unit the painters
// draw in, so measuring and drawing agree on every device.

#include "reporttemplate.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

namespace kelvo::report {

inline constexpr double kUnitsPerMm = 100.0;

// The family actually used for a template's family name.
QString resolvedFamily(const std::string& family);

QFont reportFont(const FontStyle& style);

// Measures of one font in millimetres.
class FontMeasure {
public:
    explicit FontMeasure(const FontStyle& style);
    double width(const QString& text) const { return metrics_.horizontalAdvance(text) / kUnitsPerMm; }
    double ascent() const { return metrics_.ascent() / kUnitsPerMm; }
    double lineHeight() const { return metrics_.height() / kUnitsPerMm; }

private:
    QFont font_;
    QFontMetricsF metrics_;
};

} // namespace kelvo::report

/*
 * Turns a template's font style into the QFont used both to measure and to draw, so the layout and
 * the painters see the same widths. A family that is not installed is swapped for its metric twin
 * when that twin is installed; otherwise the name is kept as it is.
 */
#include "reportfonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <cmath>

namespace kelvo::report {

QString resolvedFamily(const std::string& family)
{
    const QString wanted = QString::fromStdString(family);
    // The installed families are read once per process, so fonts installed while it runs are not
    // seen.
    static const QStringList installed = QFontDatabase::families();
    if (installed.contains(wanted, Qt::CaseInsensitive))
        return wanted;
    static const std::pair<const char*, const char*> twins[] = {
        {"Arial", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
    };
    for (const auto& [name, twin] : twins)
        if (wanted.compare(QLatin1String(name), Qt::CaseInsensitive) == 0 &&
            installed.contains(QLatin1String(twin), Qt::CaseInsensitive))
            return QLatin1String(twin);
    return wanted;
}

QFont reportFont(const FontStyle& style)
{
    QFont font(resolvedFamily(style.family));
    // Points to hundredths of a millimetre: 10 pt × 25.4 / 72 × 100 = 352.8, rounded to 353; at
    // least 1, so a tiny size still gives a valid font.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(style.size * 25.4 / 72.0 * kUnitsPerMm))));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    font.setStyleStrategy(QFont::ForceOutline);
    return font;
}

FontMeasure::FontMeasure(const FontStyle& style) : font_(reportFont(style)), metrics_(font_) {}

} // namespace kelvo::report

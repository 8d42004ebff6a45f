#pragma once
// A prepared report: its pages as drawn, in millimetres from the page's top left corner, and
// the outline of its groups. Each item belongs to a region, the place one band took on its
// page (the RTF writer makes one table per region).

#include "reporttemplate.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <variant>
#include <vector>

namespace kelvo::report {

struct TextLine {
    QString text;
    double x = 0;        // left end of the text
    double baseline = 0;
};

struct PreparedText {
    QRectF rect;
    Color fill = kNoColor;
    FontStyle font;
    Color color = kBlack;
    HAlign align = HAlign::Left;
    std::vector<TextLine> lines;
    int region = 0;

    QString text() const; // the lines joined with "\n"
};

struct PreparedLine {
    QPointF from, to;
    double width = 0.2;
    Color color = kBlack;
    int region = 0;
};

struct PreparedRect {
    QRectF rect;
    Color fill = kNoColor;
    int region = 0;
};

struct PreparedPicture {
    QRectF rect;
    QImage image;
    int region = 0;
};

using PreparedItem = std::variant<PreparedRect, PreparedPicture, PreparedText, PreparedLine>;

struct PreparedRegion {
    double top = 0, height = 0;
    BandKind kind = BandKind::MasterData;
};

struct PreparedPage {
    double width = 210, height = 297;
    double marginLeft = 10, marginRight = 10;
    std::vector<PreparedRegion> regions;
    std::vector<PreparedItem> items; // in drawing order
};

struct OutlineEntry {
    QString text;
    int page = 0;   // 0-based
    double y = 0;   // mm from the page's top
};

struct PreparedReport {
    QString name;
    std::vector<PreparedPage> pages;
    std::vector<OutlineEntry> outline;
};

// Where a search found its text: page (0-based) and the item's rectangle.
struct FoundText {
    int page = -1;
    QRectF rect;
};

// The next text item at or after (page, item index `from`) whose text holds `needle`
// (letter case ignored); page -1 when none.
FoundText findText(const PreparedReport& report, const QString& needle, int page, int from, int* itemIndex);

} // namespace kelvo::report

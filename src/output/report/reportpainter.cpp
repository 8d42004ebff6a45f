/*
 * Draws prepared pages with QPainter. drawPage scales the painter so that one unit is a hundredth
 * of a millimetre and walks the page's items in order. renderPage puts one page on a white image,
 * and paintReport puts every page on a paged device. pdfBytes runs paintReport through a
 * QPdfWriter into memory, and writePdf saves those bytes. Each device page takes its layout from
 * its own prepared page, so pages of different sizes keep their own paper.
 */
#include "reportpainter.h"

#include "reportfonts.h"

#include "base/safefile.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

namespace kelvo::report {

namespace {

QColor toQColor(Color color)
{
    return QColor::fromRgba(color);
}

QPageLayout layoutOf(const PreparedPage& page)
{
    // An exact custom size in millimetres with no margins, turned to landscape when wider than
    // high; e.g. 297 × 210 gives Landscape.
    return QPageLayout(QPageSize(QSizeF(page.width, page.height), QPageSize::Millimeter, QString(),
                                 QPageSize::ExactMatch),
                       page.width > page.height ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QRectF units(const QRectF& mm)
{
    return {mm.x() * kUnitsPerMm, mm.y() * kUnitsPerMm, mm.width() * kUnitsPerMm, mm.height() * kUnitsPerMm};
}

} // namespace

void drawPage(QPainter& painter, const PreparedPage& page, double pixelsPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // After this scale, item coordinates in mm times kUnitsPerMm land on device pixels; at 1200
    // dpi (47.24 px/mm) one unit is 0.4724 pixel.
    painter.scale(pixelsPerMm / kUnitsPerMm, pixelsPerMm / kUnitsPerMm);
    // Items are drawn in list order, so a later item covers an earlier one.
    for (const PreparedItem& item : page.items) {
        if (const auto* rect = std::get_if<PreparedRect>(&item)) {
            painter.fillRect(units(rect->rect), toQColor(rect->fill));
        } else if (const auto* picture = std::get_if<PreparedPicture>(&item)) {
            painter.drawImage(units(picture->rect), picture->image);
        } else if (const auto* text = std::get_if<PreparedText>(&item)) {
            if (text->fill != kNoColor)
                painter.fillRect(units(text->rect), toQColor(text->fill));
            // The same font builder as FontMeasure, so lines placed from measured widths fall
            // where they were computed; no wrapping is done here.
            painter.setFont(reportFont(text->font));
            painter.setPen(toQColor(text->color));
            for (const TextLine& line : text->lines)
                painter.drawText(QPointF(line.x * kUnitsPerMm, line.baseline * kUnitsPerMm), line.text);
        } else if (const auto* line = std::get_if<PreparedLine>(&item)) {
            QPen pen(toQColor(line->color));
            pen.setWidthF(line->width * kUnitsPerMm);
            // A square cap stretches the line by half its width past each end.
            pen.setCapStyle(Qt::SquareCap);
            painter.setPen(pen);
            painter.drawLine(line->from * kUnitsPerMm, line->to * kUnitsPerMm);
        }
    }
    painter.restore();
}

QImage renderPage(const PreparedPage& page, double pixelsPerMm)
{
    // At least one pixel each way; A4 at 4 px/mm gives 840 × 1188.
    QImage image(qMax(1, qRound(page.width * pixelsPerMm)), qMax(1, qRound(page.height * pixelsPerMm)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawPage(painter, page, pixelsPerMm);
    return image;
}

void paintReport(QPagedPaintDevice& device, const PreparedReport& report, double resolutionDpi)
{
    if (report.pages.empty())
        return;
    // The first layout is set before the painter opens the device; each later one is set just
    // before newPage.
    device.setPageLayout(layoutOf(report.pages.front()));
    QPainter painter(&device);
    for (std::size_t p = 0; p < report.pages.size(); ++p) {
        if (p > 0) {
            device.setPageLayout(layoutOf(report.pages[p]));
            device.newPage();
        }
        // Dots per inch to pixels per millimetre: 1200 / 25.4 ≈ 47.24.
        drawPage(painter, report.pages[p], resolutionDpi / 25.4);
    }
}

QByteArray pdfBytes(const PreparedReport& report, const QString& title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        constexpr int kResolution = 1200;
        writer.setResolution(kResolution);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Kelvo VRD"));
        // With no pages the writer keeps its default layout and paintReport draws nothing.
        if (!report.pages.empty())
            writer.setPageLayout(layoutOf(report.pages.front()));
        paintReport(writer, report, kResolution);
    }
    return bytes;
}

void writePdf(const PreparedReport& report, const std::string& path, const QString& title)
{
    const QByteArray bytes = pdfBytes(report, title);
    writeFileAtomically(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace kelvo::report

#pragma once
// Drawing prepared pages with QPainter, and the PDF file of a prepared report.

#include "preparedreport.h"

#include <QImage>
#include <QPainter>

#include <string>

class QPagedPaintDevice;

namespace kelvo::report {

// Draws one page with its top left corner at the painter's origin, `pixelsPerMm` device pixels
// to the millimetre. The background is left as it is.
void drawPage(QPainter& painter, const PreparedPage& page, double pixelsPerMm);

// The page as a picture (white paper), `pixelsPerMm` pixels to the millimetre.
QImage renderPage(const PreparedPage& page, double pixelsPerMm);

// Draws every page on a paged device (a printer or a PDF writer), one device page per report
// page, the device's page size following each page.
void paintReport(QPagedPaintDevice& device, const PreparedReport& report, double resolutionDpi);

// The report as a PDF document (fonts embedded). `title` goes into the document's information.
QByteArray pdfBytes(const PreparedReport& report, const QString& title);

// Writes the PDF safely (temporary file, then rename). Throws kelvo::Error (French, naming the
// file) when it cannot be written.
void writePdf(const PreparedReport& report, const std::string& path, const QString& title);

} // namespace kelvo::report

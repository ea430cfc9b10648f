#pragma once
// Draws the page model on any paint device: the preview, a printer, a PDF file.

#include "platform/report/Document.h"

#include <QString>

class QPainter;
class QPrinter;
class QPagedPaintDevice;

namespace report {

// Draws one page; the painter's coordinates must be twips from the sheet's top-left corner.
void paintPage(const Document& doc, int page, QPainter& painter);

// Sets the device's paper and orientation to the document's.
void setUpPage(const Document& doc, QPagedPaintDevice& device);

// Prints every page on a printer already set up (setUpPage) and chosen by the user.
// Returns false when the printer could not be started.
bool printDocument(const Document& doc, QPrinter& printer);

// Writes the document as a PDF with its fonts embedded. Returns false when the file cannot
// be written.
bool savePdf(const Document& doc, const QString& path);

} // namespace report

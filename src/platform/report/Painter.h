#pragma once
// Draws the page model on any paint device: the preview, a printer, a PDF file.

#include "platform/report/Document.h"

#include <QString>

#include <functional>

class QPainter;
class QPrinter;
class QPagedPaintDevice;

namespace files {
struct WriteFailure;
}

namespace report {

// Draws one page; the painter's coordinates must be twips from the sheet's top-left corner.
void paintPage(const Document& doc, int page, QPainter& painter);
void paintPage(const Page& page, QPainter& painter);

// Sets the device's paper and orientation to the document's.
void setUpPage(const Document& doc, QPagedPaintDevice& device);

// A report's pages handed over one at a time, so that a long one is never held whole.
struct PageFeed {
    Document frame; // title, page size and orientation
    int count = 0;
    std::function<Page(int)> page;
    // Asked before each page is written, with how many are written so far and how many in
    // all: false stops the writing.
    std::function<bool(int done, int of)> goOn;
};

enum class Written { Done, Failed, Cancelled };

// Prints the pages of the printer's range (every page when it has none) on a printer already
// set up (setUpPage) and chosen by the user; a cancelled print is aborted.
Written printPages(const PageFeed& feed, QPrinter& printer);

// Writes the pages as a PDF with its fonts embedded, whole or not at all (files::WholeFile): a
// failed or cancelled writing leaves no file (and a file already at `path` as it was). Why it
// failed goes to `failure` when given.
Written savePdf(const PageFeed& feed, const QString& path, files::WriteFailure* failure = nullptr);

// Prints every page on a printer already set up (setUpPage) and chosen by the user.
// Returns false when the printer could not be started.
bool printDocument(const Document& doc, QPrinter& printer);

// Writes the document as a PDF with its fonts embedded. Returns false when the file cannot
// be written.
bool savePdf(const Document& doc, const QString& path);

} // namespace report

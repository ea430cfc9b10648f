#pragma once
// The page model: what each printed page shows, positioned in twips from the sheet's
// top-left corner. The painter draws it on a preview, a printer or a PDF file; tests read it.

#include "platform/report/Layout.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace report {

struct TextRun {
    QRect rect;        // one line of text
    QString text;
    FontSpec font;
    Align align = Align::Left;
    QColor colour = Qt::black;
    QString control;   // who printed it: "Section/Control"
    int band = 0;      // which printing of its section: the texts of one row share it, the
                       // next row's have another
};

struct LineItem {
    QPoint from;
    QPoint to;
    QColor colour = Qt::black;
    int width = 15;
};

struct BoxItem {
    QRect rect;
    QColor fill;   // invalid: not filled
    QColor border; // invalid: no border
};

struct ImageItem {
    QRect rect;
    QImage image;
};

// A section cut at the foot of a page, its rest carried on at the top of the next. The engine
// cuts only a section taller than what a page holds of it.
struct CutSection {
    QString section;
    int height = 0;   // twips, the whole section as laid out
    int pageRoom = 0; // what a page holds of it: the body under the page header, less the
                      // group headings standing over it
};

struct Page {
    QVector<TextRun> texts;
    QVector<LineItem> lines;
    QVector<BoxItem> boxes;
    QVector<ImageItem> images;
    std::optional<CutSection> cutAtFoot;
};

struct Document {
    QString title;
    // The file name Save as PDF offers for it (see pdfFileName); empty: its title's.
    QString fileName;
    QSize pageSize;    // twips, as printed (turned for landscape)
    Orientation orientation = Orientation::Portrait;
    QVector<Page> pages;
    // The codes of bar-code fields that could not be drawn (their fields print blank), each
    // once, in the order they were met.
    QStringList undrawnCodes;

    int pageCount() const { return int(pages.size()); }
    // The page's text in reading order: one line per row of text (runs whose tops lie within
    // a few points of each other), runs on a line left to right joined by " | ".
    QString pageText(int page) const;
    // Every page's text, pages separated by a line "--- page N ---".
    QString text() const;
};

} // namespace report

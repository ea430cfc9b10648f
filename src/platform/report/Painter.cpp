/*
 * Renders report pages through QPainter onto paged devices. Printing and PDF writing both end in
 * paintAll, which takes one page at a time from a PageFeed, scales twips to the device's
 * resolution and has paintPage draw it. The Document overloads wrap a document already in memory
 * in such a feed. savePdf applies setUpPage itself, while printPages relies on its caller having
 * done so.
 */
#include "platform/report/Painter.h"

#include "platform/files/WholeFile.h"
#include "platform/report/Fonts.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

namespace report {

namespace {

Qt::Alignment toQt(Align a)
{
    switch (a) {
    case Align::Right: return Qt::AlignRight;
    case Align::Center: return Qt::AlignHCenter;
    case Align::Left: break;
    }
    return Qt::AlignLeft;
}

} // namespace

void paintPage(const Document& doc, int page, QPainter& painter)
{
    if (page >= 0 && page < doc.pages.size())
        paintPage(doc.pages[page], painter);
}

void paintPage(const Page& p, QPainter& painter)
{
    // The caller's pen, font and hints come back at the end, so one painter can serve page after
    // page.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

    // The order is the stacking: fills go down first, so that images, lines and text stay visible
    // on top of them.
    for (const BoxItem& b : p.boxes) {
        painter.setPen(b.border.isValid() ? QPen(b.border, 15) : QPen(Qt::NoPen));
        painter.setBrush(b.fill.isValid() ? QBrush(b.fill) : QBrush(Qt::NoBrush));
        painter.drawRect(b.rect);
    }
    for (const ImageItem& im : p.images) {
        // The image keeps its proportions and sits at the top left of its rectangle: 200 x 100 in
        // a 1000 x 1000 rectangle is drawn 1000 x 500.
        const QSize fitted = im.image.size().scaled(im.rect.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(im.rect.topLeft(), fitted), im.image);
    }
    for (const LineItem& l : p.lines) {
        painter.setPen(QPen(l.colour, l.width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(l.from, l.to);
    }
    for (const TextRun& t : p.texts) {
        painter.setFont(qtFont(t.font));
        painter.setPen(t.colour);
        painter.save();
        // The clip cuts text at its rectangle. Without the save and restore around it, each run
        // would also be cut by the rectangles of the runs before it.
        painter.setClipRect(t.rect, Qt::IntersectClip);
        painter.drawText(QRectF(t.rect), int(toQt(t.align) | Qt::AlignTop | Qt::TextSingleLine), t.text);
        painter.restore();
    }
    painter.restore();
}

void setUpPage(const Document& doc, QPagedPaintDevice& device)
{
    QSizeF portrait(doc.pageSize.width() / double(TwipsPerPoint), doc.pageSize.height() / double(TwipsPerPoint));
    // QPageSize is given the upright sheet and QPageLayout turns it: a landscape 16838 x 11906
    // twips becomes about 595 x 842 points here, then lies sideways again through the orientation.
    if (doc.orientation == Orientation::Landscape)
        portrait.transpose();
    const QPageSize size(portrait, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    device.setPageLayout(QPageLayout(size,
                                     doc.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                               : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
}

namespace {

// Pages first..last (0-based, inclusive) of the feed.
Written paintAll(const PageFeed& feed, QPagedPaintDevice& device, double resolution, int first, int last)
{
    QPainter painter;
    if (!painter.begin(&device))
        return Written::Failed;
    const double scale = resolution / TwipsPerInch;
    for (int i = first; i <= last; ++i) {
        if (feed.goOn && !feed.goOn(i - first, last - first + 1)) {
            painter.end();
            return Written::Cancelled;
        }
        // Beginning the painter already opened the first sheet, so a new one is needed only
        // between pages.
        if (i > first)
            device.newPage();
        // Scaling multiplies into the current transform, so it starts afresh for each page.
        painter.resetTransform();
        painter.scale(scale, scale);
        paintPage(feed.page(i), painter);
    }
    return painter.end() ? Written::Done : Written::Failed;
}

PageFeed wholeFeed(const Document& doc)
{
    // The feed refers to the document for its pages, so it must not outlive it. With no goOn, the
    // writing is never cancelled.
    return PageFeed{doc, doc.pageCount(), [&doc](int i) { return doc.pages.value(i); }, {}};
}

} // namespace

Written printPages(const PageFeed& feed, QPrinter& printer)
{
    printer.setFullPage(true);
    int first = 0;
    int last = feed.count - 1;
    // The printer counts pages from 1, with 0 for no range set: 3 to 9 of 5 pages gives indexes 2
    // to 4.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(0, printer.fromPage() - 1);
        last = std::min(last, printer.toPage() - 1);
    }
    const Written done = paintAll(feed, printer, printer.resolution(), first, last);
    if (done == Written::Cancelled)
        printer.abort();
    return done;
}

Written savePdf(const PageFeed& feed, const QString& path, files::WriteFailure* failure)
{
    // The PDF writer looks at none of its writes: the device it writes through checks them all,
    // the last ones, written at the end, included.
    files::WholeFile file(path, files::WholeFile::Naming::Chosen);
    Written done = Written::Failed;
    if (file.open()) {
        QPdfWriter writer(&file);
        // At this resolution one device unit is one twip, so paintAll scales by 1.
        writer.setResolution(TwipsPerInch);
        writer.setTitle(feed.frame.title);
        writer.setCreator(QStringLiteral("TARVO Accounting"));
        setUpPage(feed.frame, writer);
        done = paintAll(feed, writer, writer.resolution(), 0, feed.count - 1);
    }
    if (done == Written::Done && file.commit())
        return Written::Done;
    file.cancelWriting();
    if (failure)
        *failure = file.failure().value_or(files::WriteFailure{});
    // A failed commit arrives here with Done and is reported as Failed.
    return done == Written::Cancelled ? done : Written::Failed;
}

bool printDocument(const Document& doc, QPrinter& printer)
{
    return printPages(wholeFeed(doc), printer) == Written::Done;
}

bool savePdf(const Document& doc, const QString& path)
{
    return savePdf(wholeFeed(doc), path) == Written::Done;
}

} // namespace report

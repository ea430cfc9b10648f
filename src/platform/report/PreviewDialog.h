#pragma once
// The modal preview of a printed report: the pages at a chosen zoom, from where the user
// prints or saves a PDF. Shown through ui::showModal(), so that a test's modal
// handler receives it and reads the pages from document().

#include "platform/report/DataSource.h"
#include "platform/report/Document.h"
#include "platform/report/Layout.h"
#include "platform/report/Painter.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QRect>
#include <QRectF>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;
class QPrinter;
class QPrintPreviewWidget;
class QLabel;
class QProgressDialog;
class QTimer;

namespace report {

class Pagination;
class PageView;

// The file name Save as PDF offers for what `layout` prints: its fileName where the caller
// named what is printed (a range of documents), else its caption with the number a document
// prints in its "DocNo" label ("Sale Invoice 12.pdf"); characters no file name may hold are
// dashes.
QString pdfFileName(const Layout& layout);

class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreviewDialog(Document doc, QWidget* parent = nullptr);
    // A report shown as it is laid out: the first page at once (a report of rows all at hand
    // that ends within FewPages pages, whole), the next ones as the user moves to them, the
    // rest laid out between events for the page count, in slices short enough that keys and
    // Close are answered meanwhile. Only the pages around the one shown and the last few are
    // kept laid out; of the others, where each starts (Pagination), so that the memory taken
    // is bounded whatever the page count and a page shown again is laid out alone from its
    // start. Once the last page is laid out the data lets go of its read of the book
    // (DataSource::letGo). `data` must outlive the dialog.
    PreviewDialog(const Layout& layout, const DataSource* data, QWidget* parent = nullptr);
    ~PreviewDialog() override;

    // Every page; a report shown as it is laid out is laid out whole for it first.
    const Document& document() const;
    // The codes of bar-code fields met so far that could not be drawn.
    QStringList undrawnCodes() const;
    // Null for a report shown as it is laid out.
    QPrintPreviewWidget* view() const { return view_; }
    // The pages laid out so far; the page count once known.
    int pagesLaidOut() const;
    std::optional<int> pageCount() const;
    // The page most in view, from 1.
    int currentPage() const;
    // Where page `page` (from 1) stands in the viewport of the view that shows the pages, as
    // scrolled now (for pages drawn whole, with the shadow the preview widget draws round the
    // sheet); empty past the last page known.
    QRect pageInView(int page) const;
    // A page as shown, laying it out when needed (empty past the last).
    Page shownPage(int page);
    // Lays out the rest (the End key), keeping the last pages, with its progress and a Cancel
    // where it takes more than a slice of work; whether the count is known.
    bool layOutAll();
    // The pages laid out so far in all, each laid out again counted once more.
    int pagesMade() const;
    // Above this many pages, Print and Save as PDF show their progress.
    static constexpr int FewPages = 20;

public slots:
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void fitPage();
    // Asks for a printer (through the dialog service) and prints its pages; more than FewPages
    // with their progress ("Page N of M") and a Cancel.
    void print();
    // Asks for a file name (through the dialog service) and writes the pages as a PDF, more
    // than FewPages with their progress and a Cancel; a cancelled or failed writing leaves no
    // file.
    void savePdf();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void paintPreview(QPrinter* printer);
    void updatePageLabel();

private:
    // `wanted`, made smaller where needed so that the window with a window manager's title bar
    // fits the free area of its screen (ui::roomUnderTitleBar), as every window does.
    QSize fittedSize(QSize wanted) const;
    void buildBar(QWidget* view);
    // A slice of the layout between events, until the page count is known.
    void layOutMore();
    // Lets the pagination keep only its last pages laid out.
    void keepFew();
    void countKnown();
    // A read that failed: said, and the layout stopped where it is.
    void failed(const std::exception& e);
    // The rest laid out for the count, with `progress` shown once it takes more than a slice;
    // false when cancelled or failed.
    bool countWithProgress(QProgressDialog& progress);
    // Every page, one at a time, for a printer or a PDF.
    PageFeed feed(const std::function<bool(int, int)>& goOn);
    Written writeWithProgress(const QString& title, const std::function<Written(const PageFeed&)>& write);
    // The file name Save as PDF offers: pdfFileName of the layout shown, else the document's own.
    QString offeredPdfName();
    // Tells the data that every row is laid out, so that it lets go of the book.
    void letGoOfData() const;
    // PgDn and PgUp a page on or back, Ctrl+Home to the top of the first page and Ctrl+End to
    // the foot of the last, wherever in the preview the focus is; false for any other key.
    bool movePages(const QKeyEvent* event);
    // The sheets of a report drawn whole as the preview widget places them, top to bottom.
    QList<QRectF> drawnSheets() const;
    // The room kept between a sheet's edge and the view's as the keys bring it in view.
    static constexpr int SheetMargin = 10;

    mutable Document doc_;
    mutable bool whole_ = true; // doc_ holds every page
    std::optional<Layout> layout_;
    const DataSource* data_ = nullptr;
    std::unique_ptr<Pagination> pages_;
    std::optional<int> count_;
    QMap<int, Page> shown_; // pages shown lately, around current_
    static constexpr int Around = 8;
    // The layout between events: sections placed at a time, until this many ms have passed.
    static constexpr int Slice = 20;
    static constexpr int SliceMs = 40;
    int current_ = 0;
    PageView* pageView_ = nullptr;
    QTimer* more_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget* view_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QWidget* pageWidget_ = nullptr; // the widget that shows the pages and takes their keys
    bool opened_ = false;
};

} // namespace report

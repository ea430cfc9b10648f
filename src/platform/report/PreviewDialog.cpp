#include "platform/report/PreviewDialog.h"

#include "platform/db/Connection.h"
#include "platform/files/WholeFile.h"
#include "platform/report/Engine.h"
#include "platform/report/Fonts.h"
#include "platform/report/Painter.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/WindowRoom.h"

#include <QAbstractScrollArea>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>

#include <functional>

#include <QDir>
#include <QRegularExpression>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace report {

namespace {

// How far PgDn (`down`) or PgUp moves the view, from where the sheets stand in it (`sheetAt`,
// viewport coordinates, pages `first` to `count` - 1 top to bottom, `first` at or before the one
// at the view's top): within a sheet taller than the view, a screenful less a few lines kept in
// view (so that no line is passed over), never past the sheet's edge; from its edge onto the
// next sheet's top or the previous sheet's foot (its top where it fits the view).
int pagingShift(const std::function<QRect(int)>& sheetAt, int first, int count, int height, int margin, bool down)
{
    const int screenful = std::max(1, height - height / 10);
    int page = first;
    // The sheet at the view's top: one showing no more than the room kept under its foot is passed.
    while (page + 1 < count && sheetAt(page).bottom() < margin)
        ++page;
    if (page >= count)
        return 0;
    const QRect sheet = sheetAt(page);
    if (down) {
        if (sheet.bottom() + margin >= height)
            return std::min(screenful, sheet.bottom() + margin - height + 1);
        return page + 1 < count ? sheetAt(page + 1).top() - margin : 0;
    }
    if (sheet.top() - margin < 0)
        return -std::min(screenful, margin - sheet.top());
    if (page == 0)
        return 0;
    const QRect before = sheetAt(page - 1);
    if (before.height() + 2 * margin <= height)
        return before.top() - margin;
    return before.bottom() + margin - height + 1;
}

} // namespace

// The pages of a report laid out as it is shown, one under the other at a zoom; it asks the
// dialog for the pages it comes to, so that moving on lays out more.
class PageView : public QAbstractScrollArea {
public:
    PageView(PreviewDialog& owner, QSize pageTwips) : QAbstractScrollArea(&owner), owner_(owner), twips_(pageTwips)
    {
        setFocusPolicy(Qt::StrongFocus);
        // Always there, so that fitting the width does not make it appear and cut the page.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        viewport()->setBackgroundRole(QPalette::Dark);
        viewport()->setAutoFillBackground(true);
    }

    // A zoom the user chose stays as the window is resized; a fitted one fits again.
    enum class Fit { None, Width, Page };
    void fit(Fit how)
    {
        fit_ = how;
        if (how != Fit::None)
            applyZoom(how == Fit::Width ? widthZoom() : pageZoom());
    }
    void setZoom(double zoom)
    {
        fit_ = Fit::None;
        applyZoom(zoom);
    }
    void applyZoom(double zoom)
    {
        const int page = topPage();
        zoom_ = std::clamp(zoom, 0.1, 8.0);
        updateRange();
        verticalScrollBar()->setValue(page * pitch());
        viewport()->update();
    }
    double zoom() const { return zoom_; }
    // The zoom at which a page's width or whole page fills the view.
    double widthZoom() const { return (viewport()->width() - 2 * Gap) / (twips_.width() * scale() / zoom_); }
    double pageZoom() const
    {
        return std::min(widthZoom(), (viewport()->height() - 2 * Gap) / (twips_.height() * scale() / zoom_));
    }

    void updateRange()
    {
        // One page more than is laid out while more may come: scrolling onto it lays it out.
        const int pages = owner_.pageCount().value_or(owner_.pagesLaidOut() + 1);
        verticalScrollBar()->setRange(0, std::max(0, pages * pitch() + Gap - viewport()->height()));
        verticalScrollBar()->setPageStep(viewport()->height());
        verticalScrollBar()->setSingleStep(std::max(1, pitch() / 20));
        horizontalScrollBar()->setRange(0, std::max(0, pageSize().width() + 2 * Gap - viewport()->width()));
        horizontalScrollBar()->setPageStep(viewport()->width());
    }

    int topPage() const { return pitch() > 0 ? verticalScrollBar()->value() / pitch() : 0; }
    // Where page `page` (from 0) stands in the viewport, as it is painted.
    QRect sheet(int page) const
    {
        return QRect(QPoint(Gap - horizontalScrollBar()->value(), Gap + page * pitch() - verticalScrollBar()->value()),
                     pageSize());
    }
    // The page most in view (the first of two as much in view), from 0.
    int pageMostInView() const
    {
        const int top = verticalScrollBar()->value();
        const int bottom = top + viewport()->height();
        int best = topPage();
        int most = 0;
        for (int page = topPage(); page * pitch() < bottom; ++page) {
            const int from = std::max(top, Gap + page * pitch());
            const int to = std::min(bottom, Gap + page * pitch() + pageSize().height());
            if (to - from > most) {
                most = to - from;
                best = page;
            }
        }
        return best;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(viewport());
        const int top = verticalScrollBar()->value();
        for (int page = top / pitch(); page * pitch() < top + viewport()->height(); ++page) {
            const Page shown = owner_.shownPage(page);
            if (shown.texts.isEmpty() && shown.lines.isEmpty() && shown.boxes.isEmpty() && shown.images.isEmpty()
                && owner_.pageCount() && page >= *owner_.pageCount())
                break;
            const QRect sheet = this->sheet(page);
            painter.fillRect(sheet, Qt::white);
            Document one;
            one.pageSize = twips_;
            one.pages = {shown};
            painter.save();
            painter.translate(sheet.topLeft());
            painter.scale(scale(), scale());
            paintPage(one, 0, painter);
            painter.restore();
        }
        updateRange();
    }

    void resizeEvent(QResizeEvent*) override
    {
        if (fit_ != Fit::None)
            fit(fit_);
        updateRange();
    }
    void scrollContentsBy(int, int) override { viewport()->update(); }

public:
    // Moves as `key` does (a page on or back, a line, the first or the last page); false for a
    // key that does not move the pages.
    bool move(int key)
    {
        QScrollBar* bar = verticalScrollBar();
        switch (key) {
        case Qt::Key_PageDown:
        case Qt::Key_PageUp: {
            const int count = owner_.pageCount().value_or(owner_.pagesLaidOut() + 1);
            bar->setValue(bar->value()
                          + pagingShift([this](int page) { return sheet(page); }, std::max(0, topPage() - 1), count,
                                        viewport()->height(), Margin, key == Qt::Key_PageDown));
            break;
        }
        case Qt::Key_Down: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
        case Qt::Key_Up: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
        case Qt::Key_Home: bar->setValue(0); break;
        case Qt::Key_End:
            // The foot of the last page: every page before it is laid out first.
            owner_.layOutAll();
            updateRange();
            bar->setValue(bar->maximum());
            break;
        default: return false;
        }
        viewport()->update();
        return true;
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!move(e->key()))
            QAbstractScrollArea::keyPressEvent(e);
    }

    // The room kept between a sheet's edge and the view's as the keys bring it in view.
    static constexpr int Margin = 10;

private:
    static constexpr int Gap = 12;
    double scale() const { return zoom_ * logicalDpiX() / double(TwipsPerInch); }
    static int pixels(int twips, double scale) { return int(std::lround(twips * scale)); }
    QSize pageSize() const { return QSize(pixels(twips_.width(), scale()), pixels(twips_.height(), scale())); }
    int pitch() const { return std::max(1, pageSize().height() + Gap); }

    PreviewDialog& owner_;
    QSize twips_;
    double zoom_ = 1.0;
    Fit fit_ = Fit::None;
};

PreviewDialog::PreviewDialog(Document doc, QWidget* parent)
    : QDialog(parent), doc_(std::move(doc)), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setWindowTitle(doc_.title);
    setUpPage(doc_, *printer_);
    printer_->setFullPage(true);
    printer_->setDocName(doc_.title);

    view_ = new QPrintPreviewWidget(printer_.get(), this);
    connect(view_, &QPrintPreviewWidget::paintRequested, this, &PreviewDialog::paintPreview);
    connect(view_, &QPrintPreviewWidget::previewChanged, this, &PreviewDialog::updatePageLabel);
    buildBar(view_);
    view_->fitToWidth();
    // Its pages are drawn in a view of its own, which would take PgDn as a screenful.
    if (auto* drawn = view_->findChild<QAbstractScrollArea*>()) {
        drawn->installEventFilter(this);
        pageWidget_ = drawn;
    }
    updatePageLabel();
}

PreviewDialog::PreviewDialog(const Layout& layout, const DataSource* data, QWidget* parent)
    : QDialog(parent), whole_(false), layout_(layout), data_(data),
      pages_(std::make_unique<Pagination>(layout, data))
{
    // The first page is laid out before the window shows; a report whose rows are all at hand
    // and that ends within a few pages, whole.
    pages_->layOutTo(data && data->readsInOrder() ? 0 : FewPages);
    const Document frame = pages_->frame();
    doc_.title = frame.title;
    doc_.pageSize = frame.pageSize;
    doc_.orientation = frame.orientation;
    setWindowTitle(frame.title);
    if (pages_->finished())
        count_ = pages_->pageCount();
    pageView_ = new PageView(*this, frame.pageSize);
    buildBar(pageView_);
    more_ = new QTimer(this);
    more_->setInterval(0);
    connect(more_, &QTimer::timeout, this, &PreviewDialog::layOutMore);
    if (!count_)
        more_->start();
    else
        letGoOfData();
    pageWidget_ = pageView_;
    QTimer::singleShot(0, this, [this] { fitWidth(); });
    updatePageLabel();
}

void PreviewDialog::buildBar(QWidget* view)
{
    setObjectName(QStringLiteral("ReportPreview"));
    auto* bar = new QHBoxLayout;
    const auto button = [&](const QString& text, auto slot) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    button(tr("Print..."), &PreviewDialog::print);
    button(tr("Save PDF..."), &PreviewDialog::savePdf);
    button(tr("Zoom In"), &PreviewDialog::zoomIn);
    button(tr("Zoom Out"), &PreviewDialog::zoomOut);
    button(tr("Fit Width"), &PreviewDialog::fitWidth);
    button(tr("Whole Page"), &PreviewDialog::fitPage);
    bar->addStretch();
    pageLabel_ = new QLabel(this);
    bar->addWidget(pageLabel_);
    button(tr("Close"), &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(view, 1);
    resize(fittedSize(QSize(900, 1000)));
    // The pages are made before the buttons above them; Tab goes as the window shows them.
    ui::tabOrderFromScreen(this);
}

PreviewDialog::~PreviewDialog() = default;

void PreviewDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The pages have the keyboard as the preview opens, so that PgDn pages at once; the
    // buttons are a Tab away.
    if (!opened_ && pageWidget_) {
        opened_ = true;
        pageWidget_->setFocus(Qt::OtherFocusReason);
    }
}

int PreviewDialog::currentPage() const
{
    return pageView_ ? pageView_->pageMostInView() + 1 : view_->currentPage();
}

bool PreviewDialog::movePages(const QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const int key = e->key();
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (key != Qt::Key_PageDown && key != Qt::Key_PageUp && !(ctrl && (key == Qt::Key_Home || key == Qt::Key_End)))
        return false;
    if (pageView_)
        return pageView_->move(key);
    auto* drawn = qobject_cast<QGraphicsView*>(pageWidget_);
    const QList<QRectF> sheets = drawnSheets();
    if (!drawn || sheets.isEmpty())
        return true;
    const int count = int(sheets.size());
    QScrollBar* bar = drawn->verticalScrollBar();
    if (key == Qt::Key_PageDown || key == Qt::Key_PageUp) {
        const auto sheetAt = [&](int page) {
            return drawn->mapFromScene(sheets.at(page)).boundingRect().adjusted(0, 0, -1, -1);
        };
        bar->setValue(bar->value()
                      + pagingShift(sheetAt, 0, count, drawn->viewport()->height(), SheetMargin,
                                    key == Qt::Key_PageDown));
        return true;
    }
    // The sheet's top a little below the view's, as the widget itself shows a page; at the end,
    // the last sheet's foot a little above the view's foot (the whole sheet where it fits).
    const QRectF& sheet = sheets.at(key == Qt::Key_Home ? 0 : count - 1);
    if (key == Qt::Key_End)
        bar->setValue(bar->value() + drawn->mapFromScene(sheet.bottomLeft()).y() - drawn->viewport()->height()
                      + SheetMargin);
    else
        bar->setValue(bar->value() + drawn->mapFromScene(sheet.topLeft()).y() - SheetMargin);
    return true;
}

QList<QRectF> PreviewDialog::drawnSheets() const
{
    // The sheets as the preview widget places them in its scene, top to bottom.
    QList<QRectF> sheets;
    const auto* drawn = qobject_cast<const QGraphicsView*>(pageWidget_);
    if (!drawn || !drawn->scene())
        return sheets;
    for (const QGraphicsItem* item : drawn->scene()->items())
        if (!item->parentItem())
            sheets << item->sceneBoundingRect();
    std::sort(sheets.begin(), sheets.end(), [](const QRectF& a, const QRectF& b) { return a.top() < b.top(); });
    return sheets;
}

QRect PreviewDialog::pageInView(int page) const
{
    if (pageView_)
        return page >= 1 && page <= pageCount().value_or(pagesLaidOut()) ? pageView_->sheet(page - 1) : QRect();
    const QList<QRectF> sheets = drawnSheets();
    if (page < 1 || page > sheets.size())
        return {};
    // The sheet's far edges are mapped, one past its last pixels.
    return static_cast<const QGraphicsView*>(pageWidget_)
        ->mapFromScene(sheets.at(page - 1))
        .boundingRect()
        .adjusted(0, 0, -1, -1);
}

void PreviewDialog::keyPressEvent(QKeyEvent* event)
{
    // A button has the focus (it leaves these keys to the window): they page all the same.
    if (!movePages(event))
        QDialog::keyPressEvent(event);
}

bool PreviewDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pageWidget_ && event->type() == QEvent::KeyPress && movePages(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

QSize PreviewDialog::fittedSize(QSize wanted) const
{
    const QScreen* shownOn = screen();
    if (!shownOn)
        return wanted;
    // The frame the window manager adds is not known before the window is shown: the room
    // every window leaves for it.
    return wanted.boundedTo(ui::roomUnderTitleBar(shownOn->availableGeometry()).size());
}

void PreviewDialog::zoomIn()
{
    if (view_)
        view_->zoomIn();
    else
        pageView_->setZoom(pageView_->zoom() * 1.25);
}

void PreviewDialog::zoomOut()
{
    if (view_)
        view_->zoomOut();
    else
        pageView_->setZoom(pageView_->zoom() / 1.25);
}

void PreviewDialog::fitWidth()
{
    if (view_)
        view_->fitToWidth();
    else
        pageView_->fit(PageView::Fit::Width);
}

void PreviewDialog::fitPage()
{
    if (view_)
        view_->fitInView();
    else
        pageView_->fit(PageView::Fit::Page);
}

void PreviewDialog::paintPreview(QPrinter* printer)
{
    printDocument(doc_, *printer);
}

void PreviewDialog::updatePageLabel()
{
    if (!whole_ && !count_) {
        pageLabel_->setText(tr("%1 pages so far").arg(pagesLaidOut()));
        return;
    }
    const int count = whole_ ? doc_.pageCount() : *count_;
    pageLabel_->setText(count == 1 ? tr("1 page") : tr("%1 pages").arg(count));
}

const Document& PreviewDialog::document() const
{
    if (!whole_) {
        const Document pages = report::render(*layout_, data_);
        doc_.pages = pages.pages;
        doc_.undrawnCodes = pages.undrawnCodes;
        whole_ = true;
        letGoOfData();
    }
    return doc_;
}

void PreviewDialog::letGoOfData() const
{
    // Every row is laid out: the pages shown again are laid out from the rows the data keeps,
    // so nothing of the book needs to be held while the preview stays open.
    if (!data_)
        return;
    try {
        data_->letGo();
    } catch (const std::exception& e) {
        ui::messageBox(db::failureText(tr("The report could not be read."), e), windowTitle(), ui::Icon::Critical);
    }
}

QStringList PreviewDialog::undrawnCodes() const
{
    if (whole_ || !pages_)
        return doc_.undrawnCodes;
    return pages_->frame().undrawnCodes;
}

int PreviewDialog::pagesLaidOut() const
{
    if (!pages_)
        return doc_.pageCount();
    return count_.value_or(pages_->pagesLaidOut());
}

std::optional<int> PreviewDialog::pageCount() const
{
    if (!pages_)
        return doc_.pageCount();
    return count_;
}

int PreviewDialog::pagesMade() const
{
    return pages_ ? pages_->pagesMade() : 0;
}

Page PreviewDialog::shownPage(int page)
{
    if (!pages_)
        return page >= 0 && page < doc_.pageCount() ? doc_.pages[page] : Page{};
    if (page < 0 || (count_ && page >= *count_))
        return {};
    current_ = page;
    if (auto it = shown_.find(page); it != shown_.end())
        return *it;
    Page laid;
    try {
        // A page let go is laid out again from where it starts; one further on, with the pages
        // before it, which are counted on the way.
        laid = pages_->page(page);
    } catch (const std::exception& e) {
        failed(e);
        return {};
    }
    if (pages_->finished() && !count_)
        countKnown();
    keepFew();
    updatePageLabel();
    // Past the last page (the count found on the way) there is nothing to keep.
    if (!count_ || page < *count_)
        shown_.insert(page, laid);
    // Those around it stay as shown, the rest are laid out again when shown.
    for (auto it = shown_.begin(); it != shown_.end();)
        it = std::abs(it.key() - page) > Around ? shown_.erase(it) : std::next(it);
    return laid;
}

void PreviewDialog::keepFew()
{
    // Only the last pages laid out stay laid out (Ctrl+End shows them at once); the others
    // are kept as where each starts.
    pages_->dropBefore(pages_->pagesLaidOut() - Around);
}

void PreviewDialog::failed(const std::exception& e)
{
    more_->stop();
    if (!count_)
        count_ = pages_->pagesLaidOut();
    ui::messageBox(db::failureText(tr("The report could not be read."), e), windowTitle(), ui::Icon::Critical);
}

void PreviewDialog::countKnown()
{
    more_->stop();
    count_ = pages_->pageCount();
    letGoOfData();
    // The pages shown were taken with the count still unknown ("Page 3 of ..."): taken again
    // with it as they are shown.
    shown_.clear();
    if (pageView_) {
        pageView_->updateRange();
        pageView_->viewport()->update();
    }
    updatePageLabel();
}

bool PreviewDialog::layOutAll()
{
    if (!pages_ || count_)
        return true;
    QProgressDialog progress(this);
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setCancelButtonText(tr("Cancel"));
    return countWithProgress(progress);
}

void PreviewDialog::layOutMore()
{
    if (!pages_ || count_) {
        more_->stop();
        return;
    }
    // A slice of work short enough that keys and Close are answered between slices.
    QElapsedTimer slice;
    slice.start();
    try {
        while (!pages_->layOutFor(Slice) && slice.elapsed() < SliceMs) {
        }
    } catch (const std::exception& e) {
        failed(e);
        return;
    }
    keepFew();
    if (pages_->finished()) {
        countKnown();
        return;
    }
    updatePageLabel();
    if (pageView_)
        pageView_->updateRange();
}

PageFeed PreviewDialog::feed(const std::function<bool(int, int)>& goOn)
{
    PageFeed f{doc_, 0, {}, goOn};
    f.frame.pages.clear();
    if (whole_) {
        f.count = doc_.pageCount();
        f.page = [this](int page) { return doc_.pages.value(page); };
    } else {
        f.frame.pageSize = pages_->frame().pageSize;
        f.count = *count_;
        // In order: each page from the one before it, the pages let go laid out again from the
        // first one's start.
        f.page = [this](int page) { return pages_->page(page); };
    }
    return f;
}

bool PreviewDialog::countWithProgress(QProgressDialog& progress)
{
    if (whole_ || count_)
        return true;
    more_->stop();
    progress.setRange(0, 0);
    try {
        while (!pages_->finished()) {
            QElapsedTimer slice;
            slice.start();
            while (!pages_->layOutFor(Slice) && slice.elapsed() < SliceMs) {
            }
            keepFew();
            // Shown once the rest takes more than a slice.
            if (pages_->finished())
                break;
            progress.show();
            progress.setLabelText(tr("Laying out the pages: %1 so far...").arg(pages_->pagesLaidOut()));
            // The preview's own count says the same as the box over it.
            updatePageLabel();
            if (pageView_)
                pageView_->updateRange();
            QApplication::processEvents();
            if (progress.wasCanceled()) {
                more_->start();
                return false;
            }
        }
    } catch (const std::exception& e) {
        progress.hide();
        failed(e);
        return false;
    }
    countKnown();
    return true;
}

Written PreviewDialog::writeWithProgress(const QString& title, const std::function<Written(const PageFeed&)>& write)
{
    QProgressDialog progress(this);
    progress.setObjectName(QStringLiteral("PreviewProgress"));
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setCancelButtonText(tr("Cancel"));
    if (!countWithProgress(progress))
        return Written::Cancelled;
    const bool shown = pageCount().value_or(0) > FewPages;
    Written done = Written::Failed;
    try {
        done = write(feed([&](int written, int of) {
            if (!shown)
                return true;
            if (!progress.isVisible()) {
                progress.setRange(0, of);
                progress.show();
            }
            progress.setValue(written);
            progress.setLabelText(tr("Page %1 of %2").arg(written + 1).arg(of));
            QApplication::processEvents();
            return !progress.wasCanceled();
        }));
    } catch (const std::exception& e) {
        progress.hide();
        ui::messageBox(db::failureText(tr("The report could not be read."), e), windowTitle(), ui::Icon::Critical);
        return Written::Cancelled;
    }
    return done;
}

void PreviewDialog::print()
{
    QPrinter printer(QPrinter::HighResolution);
    setUpPage(doc_, printer);
    printer.setDocName(doc_.title);
    if (!whole_) {
        // The count first, for the printer dialog's range.
        QProgressDialog progress(this);
        progress.setWindowTitle(tr("Print"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);
        progress.setCancelButtonText(tr("Cancel"));
        if (!countWithProgress(progress))
            return;
    }
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, pageCount().value_or(1));
    if (ui::showModal(dialog) != QDialog::Accepted)
        return;
    if (writeWithProgress(tr("Print"), [&](const PageFeed& f) { return printPages(f, printer); }) == Written::Failed)
        ui::messageBox(tr("The report could not be sent to the printer."), windowTitle(), ui::Icon::Warning);
}

QString pdfFileName(const Layout& layout)
{
    static const QRegularExpression unsafe(QStringLiteral(R"([\\/:*?"<>|])"));
    if (!layout.fileName.trimmed().isEmpty())
        return layout.fileName.trimmed().replace(unsafe, QStringLiteral("-")) + QStringLiteral(".pdf");
    QString name = layout.caption.isEmpty() ? QStringLiteral("Report") : layout.caption;
    // A document prints its number in its "DocNo" label: the name carries it, so that the next
    // document saved is not offered the same file.
    const Control* number = layout.control(u"DocNo");
    if (number && number->kind == ControlKind::Label && !number->caption.trimmed().isEmpty())
        name += QLatin1Char(' ') + number->caption.trimmed().replace(unsafe, QStringLiteral("-"));
    return name + QStringLiteral(".pdf");
}

QString PreviewDialog::offeredPdfName()
{
    if (layout_)
        return pdfFileName(*layout_);
    if (!doc_.fileName.isEmpty())
        return doc_.fileName;
    return (doc_.title.isEmpty() ? QStringLiteral("Report") : doc_.title) + QStringLiteral(".pdf");
}

void PreviewDialog::savePdf()
{
    const QString path = ui::service().saveFileName(this, tr("Save as PDF"), offeredPdfName(),
                                                    tr("PDF files (*.pdf)"));
    if (path.isEmpty())
        return;
    files::WriteFailure failure;
    if (writeWithProgress(tr("Save as PDF"), [&](const PageFeed& f) { return report::savePdf(f, path, &failure); })
        == Written::Failed)
        ui::messageBox(failure.text(tr("The file %1 could not be written.").arg(QDir::toNativeSeparators(path))),
                       windowTitle(), ui::Icon::Warning);
}

} // namespace report

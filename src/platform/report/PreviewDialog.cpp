#include "platform/report/PreviewDialog.h"

#include "platform/db/Connection.h"
#include "platform/db/FolderCheck.h"
#include "platform/report/Engine.h"
#include "platform/report/Fonts.h"
#include "platform/report/Painter.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"

#include <QAbstractScrollArea>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace report {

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
        case Qt::Key_PageDown: bar->setValue(bar->value() + pitch()); break;
        case Qt::Key_PageUp: bar->setValue(bar->value() - pitch()); break;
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
    // The first page is laid out before the window shows.
    pages_->layOutTo(0);
    const Document frame = pages_->frame();
    doc_.title = frame.title;
    doc_.pageSize = frame.pageSize;
    doc_.orientation = frame.orientation;
    setWindowTitle(frame.title);
    keepNear(0);
    pageView_ = new PageView(*this, frame.pageSize);
    buildBar(pageView_);
    more_ = new QTimer(this);
    more_->setInterval(0);
    connect(more_, &QTimer::timeout, this, &PreviewDialog::layOutMore);
    more_->start();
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
    const int current = view_->currentPage();
    int page = current;
    switch (key) {
    case Qt::Key_PageDown: ++page; break;
    case Qt::Key_PageUp: --page; break;
    case Qt::Key_Home: page = 1; break;
    default: page = count; break;
    }
    page = std::clamp(page, 1, count);
    QScrollBar* bar = drawn->verticalScrollBar();
    // No page further on or back (a single page taller than the view): a screenful, so that its
    // foot is still reached by the keyboard.
    if (page == current && (key == Qt::Key_PageDown || key == Qt::Key_PageUp)) {
        bar->triggerAction(key == Qt::Key_PageDown ? QAbstractSlider::SliderPageStepAdd
                                                   : QAbstractSlider::SliderPageStepSub);
        return true;
    }
    // The sheet's top a little below the view's, as the widget itself shows a page; at the end,
    // the last sheet's foot a little above the view's foot (the whole sheet where it fits).
    const QRectF& sheet = sheets.at(page - 1);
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
    // The frame the window manager adds is not known before the window is shown: leave room
    // for a title bar and borders as the style draws them.
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const QSize room = shownOn->availableGeometry().size() - QSize(2 * border, titleBar + 2 * border);
    return wanted.boundedTo(room);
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

Page PreviewDialog::shownPage(int page)
{
    if (!pages_)
        return page >= 0 && page < doc_.pageCount() ? doc_.pages[page] : Page{};
    if (page < 0 || (count_ && page >= *count_))
        return {};
    current_ = page;
    if (auto it = kept_.find(page); it != kept_.end())
        return *it;
    try {
        if (page < pages_->droppedBefore()) // let go earlier: laid out again from the start
            pages_ = std::make_unique<Pagination>(*layout_, data_);
        pages_->layOutTo(page);
        keepNear(page);
    } catch (const std::exception& e) {
        more_->stop();
        ui::messageBox(db::failureText(tr("The report could not be read."), e), windowTitle(), ui::Icon::Critical);
        count_ = pages_->pagesLaidOut();
        return {};
    }
    if (pages_->finished() && !count_)
        countKnown();
    updatePageLabel();
    return kept_.value(page);
}

void PreviewDialog::keepNear(int page)
{
    // A few pages either side of the one shown; the laid-out pages are let go once taken.
    constexpr int Around = 8;
    const int laid = pages_->pagesLaidOut();
    for (int p = std::max(pages_->droppedBefore(), page - Around); p < std::min(laid, page + Around + 1); ++p)
        if (!kept_.contains(p))
            kept_.insert(p, pages_->page(p, count_));
    for (auto it = kept_.begin(); it != kept_.end();)
        it = std::abs(it.key() - page) > Around ? kept_.erase(it) : std::next(it);
    // The last few stay laid out, to be taken again with the count once it is known.
    pages_->dropBefore(laid - Around - 1);
}

void PreviewDialog::countKnown()
{
    more_->stop();
    count_ = pages_->pageCount();
    letGoOfData();
    // The pages kept were taken with the count still unknown: again with it, or laid out
    // again when shown.
    for (auto it = kept_.begin(); it != kept_.end();)
        if (it.key() >= pages_->droppedBefore()) {
            *it = pages_->page(it.key(), count_);
            ++it;
        } else {
            it = kept_.erase(it);
        }
    if (pageView_) {
        pageView_->updateRange();
        pageView_->viewport()->update();
    }
    updatePageLabel();
}

void PreviewDialog::layOutAll()
{
    try {
        while (!pages_->finished()) {
            pages_->layOutFor(500);
            keepNear(pages_->pagesLaidOut());
        }
    } catch (const std::exception& e) {
        more_->stop();
        ui::messageBox(db::failureText(tr("The report could not be read."), e), windowTitle(), ui::Icon::Critical);
        return;
    }
    if (!count_)
        countKnown();
}

void PreviewDialog::layOutMore()
{
    if (!pages_ || count_) {
        more_->stop();
        return;
    }
    try {
        pages_->layOutFor(200);
    } catch (const std::exception& e) {
        more_->stop();
        ui::messageBox(db::failureText(tr("The report could not be read."), e), windowTitle(), ui::Icon::Critical);
        return;
    }
    keepNear(current_);
    if (pages_->finished() && !count_) {
        countKnown();
        return;
    }
    updatePageLabel();
    if (pageView_)
        pageView_->updateRange();
}

void PreviewDialog::print()
{
    const Document& doc = document();
    QPrinter printer(QPrinter::HighResolution);
    setUpPage(doc, printer);
    printer.setDocName(doc.title);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, doc.pageCount());
    if (ui::showModal(dialog) != QDialog::Accepted)
        return;
    if (!printDocument(doc, printer))
        ui::messageBox(tr("The report could not be sent to the printer."), windowTitle(), ui::Icon::Warning);
}

void PreviewDialog::savePdf()
{
    QString suggested = doc_.title.isEmpty() ? QStringLiteral("Report") : doc_.title;
    const QString path = ui::service().saveFileName(this, tr("Save as PDF"), suggested + QStringLiteral(".pdf"),
                                                    tr("PDF files (*.pdf)"));
    if (path.isEmpty())
        return;
    if (!report::savePdf(document(), path)) {
        const QString failed = tr("The file %1 could not be written.").arg(QDir::toNativeSeparators(path));
        // A folder that is missing or cannot be written to is said with its way out.
        const QString folder = QFileInfo(path).absolutePath();
        ui::messageBox(db::folderTakesFiles(folder) ? failed
                                                    : db::folderFailureText(failed, QDir::toNativeSeparators(folder)),
                       windowTitle(), ui::Icon::Warning);
    }
}

} // namespace report

#include "platform/ui/GridColumns.h"

#include "platform/ui/RecordsetModel.h"

#include <QDate>
#include <QEvent>
#include <QScopeGuard>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>

#include <algorithm>

namespace ui {

void widenToCaptions(QTableView* grid, int padding)
{
    const QAbstractItemModel* model = grid->model();
    if (!model)
        return;
    const QFontMetrics metrics = grid->horizontalHeader()->fontMetrics();
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString caption = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        const int wanted = metrics.horizontalAdvance(caption) + padding;
        if (grid->columnWidth(c) < wanted)
            grid->setColumnWidth(c, wanted);
    }
}

QString widestFormatted(const std::function<QString(const QVariant&)>& format)
{
    if (!format)
        return {};
    // An amount or quantity: the format writes the number its own way.
    const QVariant number(-999999999.99);
    const QString asNumber = format(number);
    if (!asNumber.isEmpty() && asNumber != number.toString())
        return std::max(asNumber, format(QVariant(999999999.99)),
                        [](const QString& a, const QString& b) { return a.size() < b.size(); });
    // A date: the 28th of December has the widest digits in most faces.
    const QVariant date(QStringLiteral("2000-12-28"));
    const QString asDate = format(date);
    if (!asDate.isEmpty() && asDate != date.toString())
        return asDate;
    return {};
}

bool showsWhole(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 25)
        return false;
    bool digit = false;
    for (const QChar ch : t)
        digit = digit || ch.isDigit();
    return digit && t.split(QLatin1Char(' '), Qt::SkipEmptyParts).size() <= 2;
}

QFont headerCaptionFont(const QTableView* grid)
{
    QFont f = grid->horizontalHeader()->font();
    if (grid->horizontalHeader()->highlightSections())
        f.setBold(true);
    return f;
}

namespace {

const char* const DesignWidth = "fitColumnsDesignWidth";
const char* const GiveUpColumn = "fitColumnsGiveUp";
const char* const Fitting = "fitColumnsFitting";

QByteArray codeLimitName(int column)
{
    return QByteArrayLiteral("fitColumnsCodeLimit") + QByteArray::number(column);
}

class KeepFitted : public QObject {
public:
    KeepFitted(QTableView* grid, int padding, QStringList widest)
        : QObject(grid), m_grid(grid), m_padding(padding), m_widest(std::move(widest))
    {
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
        // A code typed or read in later (an item code in a line) widens its column too; once
        // the change is in, so that a run of changes fits once.
        if (QAbstractItemModel* model = grid->model()) {
            const auto later = [this] {
                if (!m_due) {
                    m_due = true;
                    QMetaObject::invokeMethod(this, [this] { m_due = false; fit(); }, Qt::QueuedConnection);
                }
            };
            connect(model, &QAbstractItemModel::dataChanged, this, later);
            connect(model, &QAbstractItemModel::rowsInserted, this, later);
            connect(model, &QAbstractItemModel::modelReset, this, later);
        }
        fit();
    }

    void fit() { fitColumns(m_grid, m_padding, m_widest); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            fit();
        return false;
    }

private:
    QTableView* m_grid;
    int m_padding;
    QStringList m_widest;
    bool m_due = false;
};

class UnderColumns : public QObject {
public:
    UnderColumns(QTableView* grid, QWidget* row, std::vector<UnderColumn> boxes)
        : QObject(row), m_grid(grid), m_row(row), m_boxes(std::move(boxes))
    {
        QHeaderView* header = grid->horizontalHeader();
        connect(header, &QHeaderView::sectionResized, this, &UnderColumns::place);
        connect(header, &QHeaderView::geometriesChanged, this, &UnderColumns::place);
        connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &UnderColumns::place);
        for (QWidget* w : {static_cast<QWidget*>(grid), grid->viewport(), row})
            w->installEventFilter(this);
        place();
    }

    void place()
    {
        if (!m_grid || !m_row)
            return;
        const QHeaderView* header = m_grid->horizontalHeader();
        // Where the grid's cells start, in the row's coordinates.
        QWidget* window = m_row->window();
        const int origin = m_row->mapFrom(window, m_grid->viewport()->mapTo(window, QPoint(0, 0))).x();
        std::vector<QRect> places;
        for (const UnderColumn& u : m_boxes)
            places.emplace_back(origin + header->sectionViewportPosition(u.column), u.top, header->sectionSize(u.column),
                                u.height > 0 ? u.height : m_row->height() - u.top);
        std::vector<bool> shown;
        for (const UnderColumn& u : m_boxes)
            shown.push_back(!u.box->isHidden());
        keepInView(places, shown, std::max(0, origin), std::min(m_row->width(), origin + m_grid->viewport()->width()));
        for (size_t i = 0; i < m_boxes.size(); ++i)
            m_boxes[i].box->setGeometry(places[i]);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::LayoutRequest:
            place();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPointer<QTableView> m_grid;
    QPointer<QWidget> m_row;
    std::vector<UnderColumn> m_boxes;
};

// The row-number column keeps room for two-digit numbers (and for the most rows shown yet), so
// that it stays when the grid is emptied and the columns keep their places.
void keepRowNumbers(QTableView* grid)
{
    QHeaderView* rows = grid->verticalHeader();
    const QAbstractItemModel* model = grid->model();
    if (rows->isHidden() || model->headerData(0, Qt::Vertical, Qt::DisplayRole).toString().isEmpty())
        return;
    QStyleOptionHeader option;
    option.initFrom(rows);
    option.orientation = Qt::Vertical;
    option.section = 0;
    option.text = QString::number(std::max(99, model->rowCount()));
    const int need = rows->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), rows).width();
    if (need > rows->minimumWidth())
        rows->setMinimumWidth(need);
}

} // namespace

void keepInView(std::vector<QRect>& places, const std::vector<bool>& shown, int leftEdge, int rightEdge)
{
    std::vector<size_t> order;
    for (size_t i = 0; i < places.size(); ++i)
        if (i >= shown.size() || shown[i])
            order.push_back(i);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return places[a].top() != places[b].top() ? places[a].top() < places[b].top() : places[a].left() < places[b].left();
    });
    for (size_t first = 0; first < order.size();) {
        size_t end = first;
        while (end < order.size() && places[order[end]].top() == places[order[first]].top())
            ++end;
        int right = rightEdge;
        for (size_t k = end; k-- > first;) {
            QRect& r = places[order[k]];
            if (r.right() + 1 > right)
                r.moveLeft(right - r.width());
            right = std::min(right, r.left());
        }
        int left = leftEdge;
        for (size_t k = first; k < end; ++k) {
            QRect& r = places[order[k]];
            if (r.left() < left)
                r.moveLeft(left);
            left = std::max(left, r.right() + 1);
        }
        first = end;
    }
}

void keepUnderColumns(QTableView* grid, QWidget* row, std::vector<UnderColumn> boxes)
{
    new UnderColumns(grid, row, std::move(boxes));
}

void giveWayFirst(QTableView* grid, int column)
{
    grid->setProperty(GiveUpColumn, column >= 0 ? QVariant(column) : QVariant());
}

int givingWayColumn(const QTableView* grid)
{
    const QVariant column = grid->property(GiveUpColumn);
    return column.isValid() ? column.toInt() : -1;
}

void limitCodeColumn(QTableView* grid, int column, int chars)
{
    grid->setProperty(codeLimitName(column).constData(), chars > 0 ? QVariant(chars) : QVariant());
}

QString codeShownPart(const QTableView* grid, int column, const QString& text)
{
    const QVariant chars = grid->property(codeLimitName(column).constData());
    return chars.isValid() ? text.left(chars.toInt()) : text;
}

void keepColumnsFitted(QTableView* grid, int headerPadding, QStringList widest)
{
    // The window opens wide enough for every column where the screen allows.
    grid->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContentsOnFirstShow);
    new KeepFitted(grid, headerPadding, std::move(widest));
}

void fitColumns(QTableView* grid, int headerPadding, QStringList widest)
{
    const QAbstractItemModel* model = grid->model();
    if (!model || grid->property(Fitting).toBool())
        return;
    // Widening a column may resize the viewport, which asks for a fit again.
    grid->setProperty(Fitting, true);
    const auto done = qScopeGuard([grid] { grid->setProperty(Fitting, false); });
    if (widest.isEmpty())
        if (auto* rs = qobject_cast<const RecordsetModel*>(model))
            widest = rs->widestValues();
    const QHeaderView* header = grid->horizontalHeader();
    const QFontMetrics headerFont(headerCaptionFont(grid));
    const QFontMetrics cellFont = grid->fontMetrics();
    QStyle* style = grid->style();
    const int headerMargin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + headerPadding
        + (header->isSortIndicatorShown() ? style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + 4 : 0);
    // A cell's text stands inside a margin on each side; two pixels for the grid line.
    const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 2;
    const int rows = std::min(model->rowCount(), 50);

    keepRowNumbers(grid);

    const int columns = model->columnCount();
    std::vector<int> captionNeed(size_t(columns), 0);
    int giveUp = grid->property(GiveUpColumn).isValid() ? grid->property(GiveUpColumn).toInt() : -1;
    const bool chooseGiveUp = giveUp < 0;
    int total = 0;
    for (int c = 0; c < columns; ++c) {
        if (grid->isColumnHidden(c))
            continue;
        int widestCaption = 0;
        for (const QString& line : model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().split(QLatin1Char('\n')))
            widestCaption = std::max(widestCaption, headerFont.horizontalAdvance(line));
        int need = widestCaption + headerMargin;
        captionNeed[size_t(c)] = need;
        const bool sized = c < widest.size() && !widest.at(c).isEmpty();
        if (sized)
            need = std::max(need, cellFont.horizontalAdvance(widest.at(c)) + cellMargin);
        bool words = rows == 0;
        for (int r = 0; r < rows; ++r) {
            const QString text = model->index(r, c).data(Qt::DisplayRole).toString().trimmed();
            if (showsWhole(text))
                need = std::max(need, cellFont.horizontalAdvance(codeShownPart(grid, c, text)) + cellMargin);
            else if (!text.isEmpty())
                words = true;
        }
        if (grid->columnWidth(c) < need)
            grid->setColumnWidth(c, need);
        // The column that gives way holds words (names, descriptions), never codes.
        if (chooseGiveUp && !sized && words && (giveUp < 0 || grid->columnWidth(c) > grid->columnWidth(giveUp)))
            giveUp = c;
        total += grid->columnWidth(c);
    }
    if (giveUp < 0 || giveUp >= columns || !grid->isVisible())
        return;
    // Chosen, with the width it was given, once the form has set its widths and is shown.
    grid->setProperty(GiveUpColumn, giveUp);
    if (!grid->property(DesignWidth).isValid())
        grid->setProperty(DesignWidth, grid->columnWidth(giveUp));
    const int design = grid->property(DesignWidth).toInt();
    const int others = total - grid->columnWidth(giveUp);
    const int room = grid->viewport()->width() - others;
    const int width = std::max(captionNeed[size_t(giveUp)], std::min(design, room));
    if (width != grid->columnWidth(giveUp))
        grid->setColumnWidth(giveUp, width);
}

} // namespace ui

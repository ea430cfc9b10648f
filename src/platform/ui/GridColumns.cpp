#include "platform/ui/GridColumns.h"

#include "platform/ui/RecordsetModel.h"

#include <QApplication>
#include <QDate>
#include <QItemSelectionModel>
#include <QEvent>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <set>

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

QString entryWidthText(const QString& widest)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*[-(]?\s*([\d,]*\d)(\.\d+)?\s*\)?\s*$)"));
    const QRegularExpressionMatch m = number.match(widest);
    if (!m.hasMatch())
        return widest;
    const QString whole = m.captured(1);
    constexpr int Digits = 7;
    int digits = 0;
    for (const QChar ch : whole)
        digits += ch.isDigit() ? 1 : 0;
    if (digits <= Digits)
        return widest;
    const bool grouped = whole.contains(QLatin1Char(','));
    QString text;
    for (int i = 0; i < Digits; ++i) {
        if (grouped && i > 0 && (Digits - i) % 3 == 0)
            text += QLatin1Char(',');
        text += QLatin1Char('9');
    }
    return text + m.captured(2);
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
const char* const Keeper = "fitColumnsKeeper";
const char* const ShownOnce = "fitColumnsShownOnce";
const char* const ShownPending = "fitColumnsShownPending";
const char* const KeepChars = "fitColumnsKeepChars";
const char* const Least = "fitColumnsLeast";
const char* const StillToGive = "fitColumnsStillToGive";
// The characters a column of words keeps of each text when it gives way after the first.
constexpr int WordCharsKept = 10;
const char* const UnderGrid = "underColumnGrid";
const char* const UnderColumnNo = "underColumnNo";
// The top of the line a box kept under its column stands on while under it.
const char* const UnderLineTop = "underLineTop";
const char* const UnderCaption = "underColumnCaption";

// A grid of up to this many rows is read whole for its columns' widths (a document's lines,
// a short list); of a longer one only the first rows, a screen's worth.
constexpr int RowsReadWhole = 200;
constexpr int FirstRowsRead = 50;

QByteArray codeLimitName(int column)
{
    return QByteArrayLiteral("fitColumnsCodeLimit") + QByteArray::number(column);
}

// Whether a box stands under the column (its total, which sums many lines).
QByteArray underName(int column)
{
    return QByteArrayLiteral("fitColumnsUnder") + QByteArray::number(column);
}

// A number with separators between its thousands: a total's widest, which sums many lines, is
// reserved a little wider than a line's.
QString withSeparators(const QString& number)
{
    static const QRegularExpression digits(QStringLiteral(R"(\d{4,})"));
    const QRegularExpressionMatch m = digits.match(number);
    if (!m.hasMatch() || number.contains(QLatin1Char(',')))
        return number;
    QString whole = m.captured(0);
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, QLatin1Char(','));
    return number.left(m.capturedStart(0)) + whole + number.mid(m.capturedEnd(0));
}

// The width a column must have for the figure of the box under it (its total).
QByteArray holdName(int column)
{
    return QByteArrayLiteral("fitColumnsHold") + QByteArray::number(column);
}

class KeepFitted : public QObject {
public:
    KeepFitted(QTableView* grid, int padding, QStringList widest)
        : QObject(grid), m_grid(grid), m_padding(padding), m_widest(std::move(widest))
    {
        setObjectName(QString::fromLatin1(Keeper));
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
        // A code or a figure typed or read in later (an item code in a line, an amount)
        // widens its column too; once the change is in, so that a run of changes fits once.
        if (QAbstractItemModel* model = grid->model()) {
            connect(model, &QAbstractItemModel::dataChanged, this,
                    [this](const QModelIndex& from, const QModelIndex& to) { later(from.row(), to.row()); });
            connect(model, &QAbstractItemModel::rowsInserted, this, [this] { later(); });
            connect(model, &QAbstractItemModel::modelReset, this, &KeepFitted::fitSoon);
            // Lines read in afresh (the next document after a save, another one found) show
            // from their first column. Through the bar itself: a grid's own model is emptied as
            // the grid is destroyed, its bar gone already.
            QScrollBar* bar = grid->horizontalScrollBar();
            connect(model, &QAbstractItemModel::modelReset, bar, [bar] { bar->setValue(0); });
        }
        // A line held while it was entered fits once the user leaves it: another line, or
        // the focus out of the grid.
        if (QItemSelectionModel* selection = grid->selectionModel())
            connect(selection, &QItemSelectionModel::currentRowChanged, this, &KeepFitted::release);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            // A list the line opens (an item's look-up list) keeps the user in the line.
            if (within(now))
                m_inLine = true;
            else if (now && !qobject_cast<QAbstractItemView*>(now))
                m_inLine = false;
            if (m_held && !entering())
                release();
        });
        fit();
    }

    void fit() { fitColumns(m_grid, m_padding, m_widest); }

    // Fits once the changes now coming in are in. A change to the line the user is entering
    // (rows `from` to `to` hold it; a line added as it is entered), once the line is left, so
    // that no column moves under the click or the key aimed at it (an item accepted in its
    // code cell fills its description, which would widen).
    void later(int from = -1, int to = -1)
    {
        const int line = m_grid->currentIndex().row();
        if (entering() && (from < 0 || (from <= line && line <= to)))
            m_held = true;
        else
            fitSoon();
    }

    void fitSoon()
    {
        if (!m_due) {
            m_due = true;
            QMetaObject::invokeMethod(this, [this] { m_due = false; fit(); }, Qt::QueuedConnection);
        }
    }

    static KeepFitted* of(QTableView* grid)
    {
        return static_cast<KeepFitted*>(grid->findChild<QObject*>(QString::fromLatin1(Keeper), Qt::FindDirectChildrenOnly));
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The cells taking a new width as a line is entered (a scroll bar or a panel shown
        // beside it) move no column either until the line is left.
        if (event->type() == QEvent::Resize && entering())
            m_held = true;
        else if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            fit();
        return false;
    }

private:
    bool within(const QWidget* w) const { return w && (w == m_grid || m_grid->isAncestorOf(w)); }

    // The user is in a line of the grid: the focus last in it (or in its cell's editor), or in
    // a list it went to from there (or nowhere for a moment, as a cell's editor closes), on a
    // line.
    bool entering() const { return (m_inLine || within(QApplication::focusWidget())) && m_grid->currentIndex().isValid(); }

    void release()
    {
        if (!m_held)
            return;
        m_held = false;
        fitSoon();
    }

    QTableView* m_grid;
    int m_padding;
    QStringList m_widest;
    bool m_due = false;
    bool m_held = false; // a change came in while the user entered a line
    bool m_inLine = false; // the focus came from the grid into a list
};

const char* const UnderKeeper = "underColumnsKeeper";

class UnderColumns : public QObject {
public:
    UnderColumns(QTableView* grid, QWidget* row) : QObject(row), m_grid(grid), m_row(row)
    {
        setObjectName(QString::fromLatin1(UnderKeeper));
        QHeaderView* header = grid->horizontalHeader();
        connect(header, &QHeaderView::sectionResized, this, &UnderColumns::place);
        connect(header, &QHeaderView::geometriesChanged, this, &UnderColumns::place);
        connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &UnderColumns::place);
        for (QWidget* w : {static_cast<QWidget*>(grid), grid->viewport(), row})
            w->installEventFilter(this);
        m_line = row->minimumHeight() > 0 ? row->minimumHeight() : row->height();
    }

    // The keeper of `row`'s boxes, where it has one.
    static UnderColumns* of(QWidget* row)
    {
        return static_cast<UnderColumns*>(
            row->findChild<QObject*>(QString::fromLatin1(UnderKeeper), Qt::FindDirectChildrenOnly));
    }

    QTableView* grid() const { return m_grid; }

    void add(const std::vector<UnderColumn>& boxes)
    {
        for (const UnderColumn& u : boxes) {
            // The caption goes with a box that stands away from its column.
            auto* caption = new QLabel(m_row);
            caption->setObjectName(u.box->objectName() + QStringLiteral("Caption"));
            caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            caption->hide();
            m_boxes.push_back({u.box, u.column, u.top, u.height, caption, u.box->font()});
            // Guarded: a grid or caption deleted before the box reads as none, never as freed memory.
            u.box->setProperty(UnderGrid, QVariant::fromValue(QPointer<QObject>(m_grid.data())));
            u.box->setProperty(UnderColumnNo, u.column);
            u.box->setProperty(UnderLineTop, u.top);
            u.box->setProperty(UnderCaption, QVariant::fromValue(QPointer<QObject>(caption)));
            u.box->installEventFilter(this);
            if (auto* edit = qobject_cast<QLineEdit*>(u.box)) {
                connect(edit, &QLineEdit::textChanged, this, &UnderColumns::holdFigures);
                // A wider figure may no longer fit the part of its column in view.
                connect(edit, &QLineEdit::textChanged, this, &UnderColumns::place);
            }
            m_grid->setProperty(underName(u.column).constData(), true);
        }
        holdFigures();
        // A grid not yet shown reserves its totals' room now, before its window takes its size.
        if (KeepFitted* keeper = KeepFitted::of(m_grid); keeper && !m_grid->isVisible())
            keeper->fit();
        place();
    }

    void whenPlaced(QObject* context, std::function<void()> placed)
    {
        m_placed.push_back({context, std::move(placed)});
        place();
    }

    // `caption` (a "Totals") stands before the first total of the line at `top`, `gap` apart:
    // a column cut by the cells' left edge keeps that room in front of its total.
    void captionBefore(int top, QLabel* caption, int gap)
    {
        m_lineCaptions.push_back({top, caption, gap});
        place();
    }

    // Places the boxes once the current change is in: a fit of many columns (a resize of each)
    // places them once. Posted to the keeper, so nothing runs once the row is gone.
    void place()
    {
        if (m_due)
            return;
        m_due = true;
        QMetaObject::invokeMethod(this, [this] { m_due = false; placeNow(); }, Qt::QueuedConnection);
    }

private:
    // A box deleted meanwhile drops out, its caption with it.
    void dropDeleted()
    {
        for (auto it = m_boxes.begin(); it != m_boxes.end();) {
            if (it->box) {
                ++it;
                continue;
            }
            delete it->caption.data();
            it = m_boxes.erase(it);
        }
    }

    void placeNow()
    {
        dropDeleted();
        if (!m_grid || !m_row)
            return;
        const QHeaderView* header = m_grid->horizontalHeader();
        const QAbstractItemModel* model = m_grid->model();
        // Where the grid's cells start, in the row's coordinates.
        QWidget* window = m_row->window();
        const int origin = m_row->mapFrom(window, m_grid->viewport()->mapTo(window, QPoint(0, 0))).x();
        const int leftEdge = std::max(0, origin);
        const int rightEdge = std::min(m_row->width(), origin + m_grid->viewport()->width());
        const size_t count = m_boxes.size();
        std::vector<bool> shown;
        std::vector<int> captionRoom;
        for (size_t i = 0; i < count; ++i) {
            const Kept& u = m_boxes[i];
            shown.push_back(!u.box->isHidden());
            QLabel* caption = u.caption;
            const QString text = model ? model->headerData(u.column, Qt::Horizontal).toString().simplified() : QString();
            if (caption->text() != text)
                caption->setText(text);
            // A space before the caption too: the figure of the box before it on its line
            // ends at its box's edge, and "1,250.00Discount" would read as one word.
            captionRoom.push_back(caption->fontMetrics().horizontalAdvance(QLatin1Char(' ')) + caption->sizeHint().width()
                                  + CaptionGap);
        }
        // Each figure's width, measured once: the lines below are decided at every place the
        // grid can be scrolled to.
        std::vector<int> figures;
        for (const Kept& u : m_boxes)
            figures.push_back(figureRoom(u.box, u.font));
        const Edges edges{origin, leftEdge, rightEdge};
        Placing placing = placingAt(header->offset(), edges, shown, captionRoom, figures);
        std::vector<QRect>& under = placing.under;
        std::vector<QRect>& places = placing.places;
        std::vector<bool>& away = placing.away;
        // Decided again when the cells or the columns change their width, not as the grid
        // scrolls: the grid keeps its height while it is scrolled. The row has room for the
        // lines that are full at any place the grid can be scrolled to, so that it takes its
        // second line before the user scrolls, not under the pointer of the user clicking the
        // grid's scroll bar; a line's boxes go there once it is full where the grid stands.
        const QSize widths(rightEdge - leftEdge, header->length());
        if (widths != m_widths) {
            m_widths = widths;
            m_fullLines.clear();
            m_roomLines.clear();
            const int furthest = std::max(0, header->length() - (rightEdge - leftEdge));
            for (int offset = 0; offset <= furthest; ++offset)
                addFullLines(placingAt(offset, edges, shown, captionRoom, figures), edges, shown, captionRoom,
                             m_roomLines);
        }
        addFullLines(placing, edges, shown, captionRoom, m_fullLines);
        m_roomLines.insert(m_fullLines.begin(), m_fullLines.end());
        int top = -1;
        for (size_t i = 0; i < count; ++i)
            if (shown[i])
                top = top < 0 ? under[i].top() : std::min(top, under[i].top());
        // The boxes of a full line that stand away from their columns go below the row, the
        // first full line's on a line of their own under the row's last. The row keeps that
        // line while the widths stay (their columns back in view, it stands empty): a row that
        // changed its height as the grid is scrolled would move the grid's scroll bar away from
        // under the pointer of the user clicking it.
        const int shift = m_roomLines.empty() ? 0 : m_line - (*m_roomLines.begin() - std::max(0, top));
        // The row's layout gives it the height asked for; the resize that follows is no cause
        // to place again (see eventFilter).
        m_row->setFixedHeight(m_line + shift);
        if (shift > 0 && !m_fullLines.empty()) {
            // On a full line the boxes whose columns are in view stand under them; the others
            // below, each after its caption, at the edge their columns lie beyond. A line that
            // holds its boxes keeps them.
            std::vector<QRect> moved = under;
            std::vector<bool> below(count, false);
            for (size_t i = 0; i < count; ++i) {
                if (!shown[i] || !m_fullLines.contains(under[i].top()))
                    continue;
                places[i] = under[i];
                away[i] = false;
                below[i] = under[i].left() < leftEdge || under[i].right() + 1 > rightEdge;
                if (below[i])
                    moved[i] = under[i].translated(0, shift).adjusted(-captionRoom[i], 0, 0, 0);
            }
            keepInView(moved, below, leftEdge, rightEdge, {}, columnOrder());
            for (size_t i = 0; i < count; ++i)
                if (below[i]) {
                    places[i] = moved[i];
                    places[i].setLeft(places[i].left() + captionRoom[i]);
                    away[i] = true;
                }
        }
        for (size_t i = 0; i < count; ++i) {
            m_boxes[i].box->setGeometry(places[i]);
            QLabel* caption = m_boxes[i].caption;
            if (away[i] && shown[i]) {
                caption->setGeometry(places[i].left() - captionRoom[i], places[i].top(), captionRoom[i] - CaptionGap,
                                     places[i].height());
                caption->show();
            } else {
                caption->hide();
            }
        }
        for (const auto& [context, placed] : m_placed)
            if (context)
                placed();
    }

    // Where the grid's cells are in the row's coordinates: the first column's left edge
    // unscrolled (`origin`), and the part of the row the cells span.
    struct Edges {
        int origin = 0;
        int left = 0;
        int right = 0;
    };
    // Where each box stands under its column (`under`) and where it is placed in view
    // (`places`, with `away` for those away from their columns), with the cells scrolled
    // sideways by `offset` px; `figures` the width each box's figure needs (figureRoom()).
    struct Placing {
        std::vector<QRect> under;
        std::vector<QRect> places;
        std::vector<bool> away;
    };
    Placing placingAt(int offset, const Edges& edges, const std::vector<bool>& shown,
                      const std::vector<int>& captionRoom, const std::vector<int>& figures) const
    {
        const QHeaderView* header = m_grid->horizontalHeader();
        Placing p;
        for (size_t i = 0; i < m_boxes.size(); ++i) {
            const Kept& u = m_boxes[i];
            QRect column(edges.origin + header->sectionPosition(u.column) - offset, u.top, header->sectionSize(u.column),
                         u.height > 0 ? u.height : m_line - u.top);
            // A column cut by an edge of the cells has its total under the part in view, where
            // that part holds the figure. Scrolled so that it is at or past the left edge, its
            // total stands after the room of the caption that stands before its line's first
            // total, so that no total in view stands before that caption; where the rest is
            // too narrow for its figure, the total stands away from its column.
            const int inFront = column.left() <= edges.left && offset > 0 ? lineCaptionRoom(u.top) : 0;
            const int from = std::max(column.left(), edges.left) + inFront;
            const int to = std::min(column.right() + 1, edges.right);
            if ((from > column.left() || to < column.right() + 1) && to - from >= figures[i])
                column.setCoords(from, column.top(), to - 1, column.bottom());
            else if (inFront > 0)
                column.moveRight(edges.left - 1); // away, as a column scrolled out of view
            p.under.push_back(column);
        }
        p.places = p.under;
        p.away = keepInView(p.places, shown, edges.left, edges.right, captionRoom, columnOrder());
        return p;
    }

    // Each box's column by its place among the header's sections, as the user sees them.
    std::vector<int> columnOrder() const
    {
        std::vector<int> order;
        for (const Kept& u : m_boxes)
            order.push_back(m_grid->horizontalHeader()->visualIndex(u.column));
        return order;
    }

    // Adds to `lines` the lines of boxes (those at one top) of `p` whose totals and captions are more than
    // it holds, or whose boxes away from their columns would push a total off its column in
    // view: a figure under another column's reads as that column's total.
    static void addFullLines(const Placing& p, const Edges& edges, const std::vector<bool>& shown,
                             const std::vector<int>& captionRoom, std::set<int>& lines)
    {
        for (size_t i = 0; i < p.under.size(); ++i) {
            if (!shown[i])
                continue;
            const bool columnInView = p.under[i].left() >= edges.left && p.under[i].right() + 1 <= edges.right;
            if (p.places[i].left() - (p.away[i] ? captionRoom[i] : 0) < edges.left || p.places[i].right() + 1 > edges.right
                || (columnInView && p.places[i] != p.under[i]))
                lines.insert(p.under[i].top());
        }
    }

public:
    // The width each column must have for the figures under it, in the boxes' own fonts (a
    // box that draws a wide figure smaller has the column widened instead, where the grid
    // keeps its columns fitted; once the line the user enters is left, as for a change to it).
    void holdFigures()
    {
        if (!m_grid)
            return;
        std::vector<std::pair<int, int>> needs; // column, width
        for (const Kept& u : m_boxes)
            if (u.box && !u.box->isHidden() && qobject_cast<const QLineEdit*>(u.box.data()))
                needs.emplace_back(u.column, figureRoom(u.box, u.font));
        bool changed = false;
        for (const Kept& u : m_boxes) {
            int need = 0;
            for (const auto& [column, width] : needs)
                if (column == u.column)
                    need = std::max(need, width);
            const QByteArray name = holdName(u.column);
            if (m_grid->property(name.constData()).toInt() != need) {
                m_grid->setProperty(name.constData(), need > 0 ? QVariant(need) : QVariant());
                changed = true;
            }
        }
        if (changed)
            if (KeepFitted* keeper = KeepFitted::of(m_grid))
                keeper->later();
    }

    // The width `box` needs for its figure in `font`, its own (0 for a box that shows none).
    static int figureRoom(const QWidget* box, const QFont& font)
    {
        const auto* edit = qobject_cast<const QLineEdit*>(box);
        if (!edit)
            return box ? box->minimumSizeHint().width() : 0;
        const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
        const QMargins margins = edit->textMargins();
        // The box keeps 2 px on each side inside its frame.
        return QFontMetrics(font).horizontalAdvance(edit->text()) + 2 * frame + 4 + margins.left() + margins.right();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool ownBox = std::any_of(m_boxes.begin(), m_boxes.end(), [watched](const Kept& u) { return u.box == watched; });
        switch (event->type()) {
        case QEvent::Resize:
            // The row taking the height the placing asked for changes no place either.
            if (watched == m_row && static_cast<QResizeEvent*>(event)->size().width()
                                        == static_cast<QResizeEvent*>(event)->oldSize().width())
                break;
            [[fallthrough]];
        case QEvent::Move:
        case QEvent::LayoutRequest:
            // A box moves where it is placed: that is no cause to place again.
            if (!ownBox)
                place();
            break;
        case QEvent::Show:
        case QEvent::Hide:
            // A box shown or hidden holds its column's width, or gives it up.
            if (ownBox)
                holdFigures();
            place();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The room the captions standing before the first total of the line at `top` need.
    int lineCaptionRoom(int top) const
    {
        int room = 0;
        for (const LineCaption& c : m_lineCaptions)
            if (c.top == top && c.caption)
                room = std::max(room, c.caption->sizeHint().width() + c.gap);
        return room;
    }

    // Between a caption and its box.
    static constexpr int CaptionGap = 4;
    // The height of a line of boxes, as the form made the row.
    int m_line = 0;
    // The tops of the lines whose boxes away from their columns go below the row: those full
    // where the grid has stood since the widths changed.
    std::set<int> m_fullLines;
    // Those full where the grid can be scrolled to: the row has room below for them.
    std::set<int> m_roomLines;
    QSize m_widths; // the cells' width and the columns' when the lines were decided
    struct LineCaption {
        int top = 0;
        QPointer<QLabel> caption;
        int gap = 0;
    };
    std::vector<LineCaption> m_lineCaptions;

    // A box kept under its column. Held by guarded pointers: a box the form deletes while its
    // row is shown drops out at the next placing.
    struct Kept {
        QPointer<QWidget> box;
        int column = 0;
        int top = 0;
        int height = 0;
        QPointer<QLabel> caption;
        QFont font;
    };

    QPointer<QTableView> m_grid;
    QPointer<QWidget> m_row;
    std::vector<Kept> m_boxes;
    bool m_due = false; // a placing is posted
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_placed;
};

// The width the form (or the user) gave `column`: the width it has, unless fitting set it
// last (setFittedWidth), when it is the own width seen before.
int ownWidth(QTableView* grid, int column)
{
    const QByteArray set = QByteArrayLiteral("fitColumnsSet") + QByteArray::number(column);
    const QByteArray own = QByteArrayLiteral("fitColumnsOwn") + QByteArray::number(column);
    const int current = grid->columnWidth(column);
    const QVariant last = grid->property(set.constData());
    if (!last.isValid() || last.toInt() != current)
        grid->setProperty(own.constData(), current);
    return grid->property(own.constData()).toInt();
}

// Gives `column` the width fitting chose, marked as such for ownWidth.
void setFittedWidth(QTableView* grid, int column, int width)
{
    if (width != grid->columnWidth(column))
        grid->setColumnWidth(column, width);
    grid->setProperty((QByteArrayLiteral("fitColumnsSet") + QByteArray::number(column)).constData(), width);
}

// Sets the width of number column `column`: `need` for what it holds (its caption, figures and
// total), never less than the most it needed before nor than the width its form (or the user)
// gave it. Until the grid's window is first shown it is `widest` (the widest value of its kind)
// at least, so that the window opens with room for the largest figures.
void fitNumberColumn(QTableView* grid, int column, int need, int widest, bool shownBefore)
{
    const QByteArray most = QByteArrayLiteral("fitColumnsMost") + QByteArray::number(column);
    const int own = ownWidth(grid, column);
    const int held = std::max(need, grid->property(most.constData()).toInt());
    grid->setProperty(most.constData(), held);
    int width = std::max(own, held);
    if (!shownBefore)
        width = std::max(width, widest);
    setFittedWidth(grid, column, width);
}

// The text columns other than `first` (those with a least in `textLeast`) at their own widths,
// less `over` pixels (measured at the widths they have now), taken from the widest first, each
// down to its least; `total` follows the widths. What they could still give is kept for
// widthStillToGive.
void giveWayAfter(QTableView* grid, int first, const std::vector<int>& textLeast, int over, int& total)
{
    std::vector<std::pair<int, int>> columns; // column, the width it takes at most
    for (int c = 0; c < int(textLeast.size()); ++c)
        if (c != first && textLeast[size_t(c)] >= 0) {
            columns.emplace_back(c, std::max(ownWidth(grid, c), textLeast[size_t(c)]));
            // `over` was measured at the widths they have now: measured at their own.
            over += columns.back().second - grid->columnWidth(c);
        }
    std::stable_sort(columns.begin(), columns.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    int still = 0;
    for (const auto& [c, own] : columns) {
        const int give = std::clamp(over, 0, own - textLeast[size_t(c)]);
        over -= give;
        still += own - give - textLeast[size_t(c)];
        total += own - give - grid->columnWidth(c);
        setFittedWidth(grid, c, own - give);
    }
    grid->setProperty(StillToGive, still);
}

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

// Columns that narrow while the grid stands scrolled to its right end leave it scrolled past its
// last column (room to spare at the right, the first columns out of view): the view places its
// cells again only when its scroll bar's value changes, and the bar stays at its end. Its
// columns are placed again as the bar stands, as the view itself places them on a scroll.
void scrollAsTheBarStands(QTableView* grid)
{
    // The bar's range for the columns' new widths.
    grid->doItemsLayout();
    QHeaderView* header = grid->horizontalHeader();
    const QScrollBar* bar = grid->horizontalScrollBar();
    const int before = header->offset();
    if (grid->horizontalScrollMode() == QAbstractItemView::ScrollPerPixel)
        header->setOffset(bar->value());
    else if (bar->maximum() > 0 && bar->value() == bar->maximum())
        header->setOffsetToLastSection();
    else
        header->setOffsetToSectionPosition(bar->value());
    if (header->offset() != before)
        grid->viewport()->update();
}

} // namespace

std::vector<bool> keepInView(std::vector<QRect>& places, const std::vector<bool>& shown, int leftEdge, int rightEdge,
                             const std::vector<int>& captions, const std::vector<int>& columns)
{
    std::vector<size_t> order;
    for (size_t i = 0; i < places.size(); ++i)
        if (i >= shown.size() || shown[i])
            order.push_back(i);
    // On a line, in their columns' order (a column moved just out of view at the left edge
    // may reach further left than those further out): by the columns where given, else by their
    // right edges, which a caption's room in front of a box leaves where they are.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (places[a].top() != places[b].top())
            return places[a].top() < places[b].top();
        if (a < columns.size() && b < columns.size() && columns[a] != columns[b])
            return columns[a] < columns[b];
        if (places[a].right() != places[b].right())
            return places[a].right() < places[b].right();
        return places[a].left() < places[b].left();
    });
    const std::vector<QRect> under = places;
    std::vector<bool> away(places.size(), false);
    const auto room = [&](size_t i) { return away[i] && i < captions.size() ? captions[i] : 0; };
    // A box moved away takes its caption's room, which may move its neighbours away too: again
    // until no more boxes move away (each round adds one at least, so few rounds).
    for (size_t round = 0; round <= places.size(); ++round) {
        // Each box with the room for its caption in front, where it has one.
        for (size_t i = 0; i < places.size(); ++i)
            places[i] = under[i].adjusted(-room(i), 0, 0, 0);
        for (size_t first = 0; first < order.size();) {
            size_t end = first;
            while (end < order.size() && under[order[end]].top() == under[order[first]].top())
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
        for (size_t i = 0; i < places.size(); ++i)
            places[i].setLeft(places[i].left() + room(i));
        bool more = false;
        for (size_t i : order)
            if (!away[i] && places[i] != under[i]) {
                away[i] = true;
                more = true;
            }
        if (!more || captions.empty())
            break;
    }
    // A box the last round left under its column needs no caption.
    for (size_t i = 0; i < places.size(); ++i)
        away[i] = away[i] && places[i] != under[i];
    return away;
}

UnderColumnOf underColumnOf(const QWidget* box)
{
    UnderColumnOf of;
    of.grid = qobject_cast<const QTableView*>(box->property(UnderGrid).value<QPointer<QObject>>().data());
    if (!of.grid)
        return {};
    of.column = box->property(UnderColumnNo).toInt();
    of.caption = qobject_cast<const QWidget*>(box->property(UnderCaption).value<QPointer<QObject>>().data());
    return of;
}

void keepUnderColumns(QTableView* grid, QWidget* row, std::vector<UnderColumn> boxes)
{
    UnderColumns* keeper = UnderColumns::of(row);
    if (!keeper || keeper->grid() != grid)
        keeper = new UnderColumns(grid, row);
    keeper->add(boxes);
}

void whenUnderColumnsPlaced(QWidget* row, QObject* context, std::function<void()> placed)
{
    if (UnderColumns* keeper = UnderColumns::of(row))
        keeper->whenPlaced(context, std::move(placed));
}

namespace {

// Whether `box` stands away from its column (its column's caption shown in front of it).
bool standsAway(const QWidget* box)
{
    const QWidget* away = underColumnOf(box).caption;
    return away && !away->isHidden();
}

// The totals the row's caption may go before, in turn: those of `row` on `first`'s line that
// stand under their own columns, from `first` on (from the line's start while `first` stands
// away from its column, scrolled out of view), so that the figures in view are read as the
// totals. `first` alone where none does.
std::vector<const QWidget*> totalsInView(const QWidget* row, const QWidget* first)
{
    const QTableView* grid = underColumnOf(first).grid;
    if (!grid)
        return {first};
    const bool away = standsAway(first);
    // Away, `first` may have gone below the row: the totals of its own line are still where
    // they stood.
    const int line = away ? first->property(UnderLineTop).toInt() : first->y();
    std::vector<const QWidget*> found;
    for (const QObject* o : row->children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        if (w && !w->isHidden() && underColumnOf(w).grid == grid && !standsAway(w)
            && (away ? w->property(UnderLineTop).toInt() == line && w->y() == line
                     : w->y() == line && w->x() >= first->x()))
            found.push_back(w);
    }
    if (found.empty())
        return {first};
    std::sort(found.begin(), found.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    return found;
}

} // namespace

void keepTotalsCaption(QWidget* row, QWidget* first, QLabel* caption, QLabel* left)
{
    const QPointer<QWidget> total(first);
    const QPointer<QLabel> remark(left);
    const QPointer<QWidget> line(row);
    constexpr int Gap = 6;
    if (UnderColumns* keeper = UnderColumns::of(row))
        keeper->captionBefore(first->property(UnderLineTop).toInt(), caption, Gap);
    // Ends with the caption.
    whenUnderColumnsPlaced(row, caption, [line, total, caption, remark] {
        if (!total || !line)
            return;
        const QWidget* row = line;
        const int width = caption->sizeHint().width();
        // Before the first of them with room in front: never over another total or caption of
        // the row, nor past its edge (a total scrolled to the cells' left edge is given room in
        // front of it, see captionBefore).
        QRect place;
        bool room = false;
        for (const QWidget* anchor : totalsInView(row, total)) {
            // A total standing away from its column shows that column's caption in front of it.
            const QWidget* away = underColumnOf(anchor).caption;
            const int before = away && !away->isHidden() ? away->x() : anchor->x();
            place = QRect(before - Gap - width, anchor->y(), width, anchor->height());
            room = place.left() >= 0;
            for (const QObject* o : row->children()) {
                const auto* w = qobject_cast<const QWidget*>(o);
                if (room && w && w != caption && w != remark && !w->isHidden() && w->geometry().intersects(place))
                    room = false;
            }
            if (room)
                break;
        }
        const int before = place.right() + 1 + Gap;
        caption->setGeometry(place);
        caption->setVisible(room);
        if (remark)
            remark->setGeometry(0, total->y(), std::max(0, before - 2 * Gap - width), total->height());
    });
}

int widthStillToGive(const QTableView* grid)
{
    return grid->property(StillToGive).toInt();
}

void giveWayFirst(QTableView* grid, int column, int keepChars)
{
    grid->setProperty(GiveUpColumn, column >= 0 ? QVariant(column) : QVariant());
    grid->setProperty(KeepChars, keepChars > 0 ? QVariant(keepChars) : QVariant());
}

int givingWayLeast(const QTableView* grid)
{
    return grid->property(Least).toInt();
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

namespace {

// Column `c` of `grid` as wide as its caption and `cells`, the widest of its cells measured,
// as resizeColumnsToContents makes it.
void fitColumnTo(QTableView* grid, int c, int cells)
{
    const QHeaderView* header = grid->horizontalHeader();
    // The grid's line beside the cells.
    if (grid->showGrid())
        ++cells;
    grid->setColumnWidth(c, std::clamp(std::max(cells, header->sectionSizeHint(c)), header->minimumSectionSize(),
                                       header->maximumSectionSize()));
}

} // namespace

void fitColumnsToRows(QTableView* grid, const std::vector<std::vector<int>>& rows)
{
    grid->ensurePolished();
    const QAbstractItemModel* model = grid->model();
    for (int c = 0; c < model->columnCount() && c < int(rows.size()); ++c) {
        int cells = 0;
        for (const int r : rows[std::size_t(c)])
            cells = std::max(cells, grid->sizeHintForIndex(model->index(r, c)).width());
        fitColumnTo(grid, c, cells);
    }
}

void fitColumnsToTexts(QTableView* grid, const std::vector<QStringList>& texts)
{
    grid->ensurePolished();
    const int columns = grid->model()->columnCount();
    // The texts in cells of a grid of their own (never shown), in the grid's font, style and
    // delegate, measured as the grid measures its cells.
    qsizetype most = 0;
    for (const QStringList& t : texts)
        most = std::max(most, t.size());
    QStandardItemModel probe(int(most), columns);
    for (int c = 0; c < columns && c < int(texts.size()); ++c)
        for (qsizetype r = 0; r < texts[std::size_t(c)].size(); ++r)
            probe.setItem(int(r), c, new QStandardItem(texts[std::size_t(c)][r]));
    QTableView measure;
    measure.setStyle(grid->style());
    measure.setFont(grid->font());
    measure.setWordWrap(grid->wordWrap());
    measure.setItemDelegate(grid->itemDelegate());
    measure.setModel(&probe);
    measure.ensurePolished();
    for (int c = 0; c < columns && c < int(texts.size()); ++c) {
        int cells = 0;
        for (qsizetype r = 0; r < texts[std::size_t(c)].size(); ++r)
            cells = std::max(cells, measure.sizeHintForIndex(probe.index(int(r), c)).width());
        fitColumnTo(grid, c, cells);
    }
}

void fitColumnsToEveryRow(QTableView* grid)
{
    grid->ensurePolished();
    const QAbstractItemModel* model = grid->model();
    const QFontMetrics face = grid->fontMetrics();
    constexpr std::size_t Heaviest = 32;
    std::vector<std::vector<int>> rows(std::size_t(model->columnCount()));
    std::vector<std::pair<int, int>> weights; // advance, row
    for (int c = 0; c < model->columnCount(); ++c) {
        weights.clear();
        for (int r = 0; r < model->rowCount(); ++r)
            weights.emplace_back(face.horizontalAdvance(model->index(r, c).data().toString()), r);
        const std::size_t kept = std::min(Heaviest, weights.size());
        std::partial_sort(weights.begin(), weights.begin() + qsizetype(kept), weights.end(),
                          [](const auto& x, const auto& y) { return x.first > y.first; });
        for (std::size_t i = 0; i < kept && weights[i].first >= weights.front().first - 2 * face.averageCharWidth(); ++i)
            rows[std::size_t(c)].push_back(weights[i].second);
    }
    fitColumnsToRows(grid, rows);
}

void fitColumns(QTableView* grid, int headerPadding, QStringList widest)
{
    const QAbstractItemModel* model = grid->model();
    if (!model || grid->property(Fitting).toBool())
        return;
    // Widening a column may resize the viewport, which asks for a fit again.
    grid->setProperty(Fitting, true);
    const auto done = qScopeGuard([grid] { grid->setProperty(Fitting, false); });
    const auto* records = qobject_cast<const RecordsetModel*>(model);
    if (widest.isEmpty() && records)
        widest = records->widestValues();
    const QHeaderView* header = grid->horizontalHeader();
    const QFontMetrics headerFont(headerCaptionFont(grid));
    const QFontMetrics cellFont = grid->fontMetrics();
    QStyle* style = grid->style();
    const int headerMargin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + headerPadding
        + (header->isSortIndicatorShown() ? style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + 4 : 0);
    // A cell's text stands inside a margin on each side; two pixels for the grid line.
    const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 2;
    // A short grid is read whole; a long one (or one read page by page) by its first rows.
    const int rowCount = model->rowCount();
    const bool readWhole = rowCount <= RowsReadWhole && !(records && records->paged());
    const int rows = readWhole ? rowCount : std::min(rowCount, FirstRowsRead);

    keepRowNumbers(grid);
    // Its window takes its size as it is shown, after the grid itself: the number columns
    // hold the widest values of their kind until then.
    const bool shownBefore = grid->property(ShownOnce).toBool();
    if (!shownBefore && grid->isVisible() && !grid->property(ShownPending).toBool()) {
        grid->setProperty(ShownPending, true);
        QMetaObject::invokeMethod(
            grid,
            [grid] {
                grid->setProperty(ShownOnce, true);
                if (KeepFitted* keeper = KeepFitted::of(grid))
                    keeper->fit();
                else
                    fitColumns(grid);
            },
            Qt::QueuedConnection);
    }

    const int columns = model->columnCount();
    std::vector<int> captionNeed(size_t(columns), 0);
    std::vector<int> wordsNeed(size_t(columns), 0);
    std::vector<int> keepNeed(size_t(columns), 0);
    std::vector<int> textLeast(size_t(columns), -1); // -1: a number or date column, or hidden
    const int keepChars = grid->property(KeepChars).toInt();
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
        // A number or date column: the values it holds where every row is read, else the
        // widest value of its kind.
        const bool sized = c < widest.size() && !widest.at(c).isEmpty();
        if (sized)
            need = std::max(need, cellFont.horizontalAdvance(readWhole ? entryWidthText(widest.at(c)) : widest.at(c)) + cellMargin);
        // The figure of a box under the column (its total).
        need = std::max(need, grid->property(holdName(c).constData()).toInt());
        bool words = rows == 0;
        bool codes = false;
        int wordsLeast = 0;
        for (int r = 0; r < rows; ++r) {
            const QString text = model->index(r, c).data(Qt::DisplayRole).toString().trimmed();
            if (text.isEmpty())
                continue;
            if (sized && readWhole)
                need = std::max(need, cellFont.horizontalAdvance(text) + cellMargin);
            else if (showsWhole(text)) {
                need = std::max(need, cellFont.horizontalAdvance(codeShownPart(grid, c, text)) + cellMargin);
                codes = true;
            }
            else {
                words = true;
                wordsNeed[size_t(c)] = std::max(wordsNeed[size_t(c)], cellFont.horizontalAdvance(text) + cellMargin);
                if (keepChars > 0)
                    // The characters kept and the ellipsis drawn after them.
                    keepNeed[size_t(c)] = std::max(keepNeed[size_t(c)],
                                                   cellFont.horizontalAdvance(text.left(keepChars) + QChar(0x2026)) + cellMargin);
                // Given way after the first, a column of words still shows each text's first
                // characters (a unit whole, a bank's first words).
                wordsLeast = std::max(wordsLeast, cellFont.horizontalAdvance(text.size() > WordCharsKept
                                                                                 ? text.left(WordCharsKept) + QChar(0x2026)
                                                                                 : text)
                                                      + cellMargin);
            }
        }
        if (sized)
            fitNumberColumn(grid, c, need,
                            cellFont.horizontalAdvance(grid->property(underName(c).constData()).toBool() ? withSeparators(widest.at(c))
                                                                                                          : widest.at(c))
                                + cellMargin,
                            shownBefore);
        else {
            if (grid->columnWidth(c) < need)
                grid->setColumnWidth(c, need);
            // A column of words (or of none yet) may give way after the first, down to its
            // caption and its texts' first characters; one of codes or figures keeps its own
            // width.
            if (!codes)
                textLeast[size_t(c)] = std::max(need, wordsLeast);
        }
        // The column that gives way holds words (names, descriptions), never codes.
        if (chooseGiveUp && !sized && words && (giveUp < 0 || grid->columnWidth(c) > grid->columnWidth(giveUp)))
            giveUp = c;
        total += grid->columnWidth(c);
    }
    if (!grid->isVisible())
        return;
    const auto inView = qScopeGuard([grid] { scrollAsTheBarStands(grid); });
    // Rows that show no words yet: the columns with nothing in them give way as words would.
    if (giveUp < 0 && keepChars <= 0)
        giveWayAfter(grid, -1, textLeast, total - grid->viewport()->width(), total);
    if (giveUp < 0 || giveUp >= columns)
        return;
    // Chosen, with the width it was given, once the form has set its widths and is shown.
    grid->setProperty(GiveUpColumn, giveUp);
    if (!grid->property(DesignWidth).isValid())
        grid->setProperty(DesignWidth, grid->columnWidth(giveUp));
    // It takes the room the others leave, up to the width it was given or its widest text.
    const int wanted = std::max(grid->property(DesignWidth).toInt(), wordsNeed[size_t(giveUp)]);
    const int least = std::max(captionNeed[size_t(giveUp)], keepNeed[size_t(giveUp)]);
    grid->setProperty(Least, least);
    const int others = total - grid->columnWidth(giveUp);
    // A document's lines keep their descriptions' characters and scroll instead.
    if (keepChars <= 0)
        giveWayAfter(grid, giveUp, textLeast, least + others - grid->viewport()->width(), total);
    const int room = grid->viewport()->width() - (total - grid->columnWidth(giveUp));
    const int width = std::max(least, std::min(wanted, room));
    if (width != grid->columnWidth(giveUp))
        grid->setColumnWidth(giveUp, width);
}

} // namespace ui

#include "vouchers/common/FillWatch.h"

#include "vouchers/common/LookupList.h"

#include "platform/ui/CellRefusals.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace vouchers {

namespace {

const char* const LookupColumns = "fillWatchLookupColumns";

// What a box shows; nullopt for a widget that shows no value of the document.
std::optional<QString> shownValue(const QWidget* w)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w))
        return s->text();
    if (const auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->isCheckable() ? std::optional<QString>(b->isChecked() ? QStringLiteral("1") : QStringLiteral("0"))
                                : std::nullopt;
    if (const auto* p = qobject_cast<const QPlainTextEdit*>(w))
        return p->toPlainText();
    if (const auto* t = qobject_cast<const QTextEdit*>(w))
        return t->toPlainText();
    return std::nullopt;
}

// A part of another widget that shows its value (a date box's or a list's own text box, a
// grid's cell editor): the widget it belongs to stands for it.
bool partOfAnother(const QWidget* w, const QWidget* form)
{
    for (const QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QComboBox*>(p))
            return true;
    return false;
}

// A caption as a sentence names it: without its mnemonic marks and its closing colon.
QString captionText(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    text = text.simplified();
    while (text.endsWith(QLatin1Char(':')))
        text = text.chopped(1).trimmed();
    return text;
}

} // namespace

QString boxCaption(const QWidget* form, const QWidget* box)
{
    const QList<QLabel*> labels = form->findChildren<QLabel*>();
    for (const QLabel* l : labels)
        if (l->buddy() && (l->buddy() == box || l->buddy()->isAncestorOf(box)) && l->isVisible() &&
            !captionText(l->text()).isEmpty())
            return captionText(l->text());
    const QRect b(box->mapTo(form, QPoint(0, 0)), box->size());
    const QLabel* before = nullptr;
    const QLabel* above = nullptr;
    QRect beforeRect, aboveRect;
    for (const QLabel* l : labels) {
        if (!l->isVisible() || l->window() != box->window() || captionText(l->text()).isEmpty())
            continue;
        const QRect r(l->mapTo(form, QPoint(0, 0)), l->size());
        const bool sameLine = (r.top() <= b.center().y() && b.center().y() <= r.bottom()) ||
                              (b.top() <= r.center().y() && r.center().y() <= b.bottom());
        if (sameLine && r.right() <= b.left() + 1 && (!before || r.right() > beforeRect.right())) {
            before = l;
            beforeRect = r;
        }
        const bool sameColumn = r.left() < b.right() && b.left() < r.right();
        if (sameColumn && r.bottom() <= b.top() + 1 && (!above || r.bottom() > aboveRect.bottom())) {
            above = l;
            aboveRect = r;
        }
    }
    if (before)
        return captionText(before->text());
    return above ? captionText(above->text()) : QString();
}

FillWatch::FillWatch(QWidget& form, QAbstractItemView* grid) : QObject(&form), m_form(&form), m_grid(grid)
{
    // The application's filters hear of a box's leaving before the box's own filters and
    // handlers fill anything.
    qApp->installEventFilter(this);
}

FillWatch::~FillWatch()
{
    qApp->removeEventFilter(this);
}

bool FillWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FocusOut || !watched->isWidgetType() || !m_form)
        return false;
    auto* from = static_cast<QWidget*>(watched);
    if (!m_form->isAncestorOf(from))
        return false;
    // The widget taking the focus is already the application's focus widget.
    QWidget* to = QApplication::focusWidget();
    // Another window (a message, a pick-list) has the focus for now: what was left stays.
    if (!to || !m_form->isAncestorOf(to))
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (!qobject_cast<QAbstractButton*>(to) || qobject_cast<QAbstractButton*>(from) ||
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
        // Left for another box, or by Tab: the user sees what it filled before pressing on;
        // or from one button to another.
        m_left.reset();
        return false;
    }
    if (m_grid && (from == m_grid || m_grid->isAncestorOf(from))) {
        // Only a cell being edited fills as the grid is left.
        const QModelIndex cell = m_grid->currentIndex();
        if (from != m_grid && judged(cell))
            remember(shown(m_grid, cell), static_cast<QAbstractButton*>(to));
        else
            m_left.reset();
    } else {
        remember(shown(from, {}), static_cast<QAbstractButton*>(to));
    }
    return false;
}

void FillWatch::remember(Shown before, QAbstractButton* button)
{
    m_left = std::move(before);
    // The screen as the box left it is for a save its button starts; once the button's click is
    // handled, whatever it did (a save, an import that refills the grid, a search), it is over,
    // or a later save would take that refill for a fill of the box. Connected last, the drop
    // runs after the form's own handlers of the click.
    disconnect(m_afterClick);
    const int id = ++m_leftId;
    m_afterClick = connect(
        button, &QAbstractButton::clicked, this,
        [this, id] {
            if (m_leftId == id)
                m_left.reset();
        },
        Qt::SingleShotConnection);
}

void FillWatch::lookupColumn(QAbstractItemView& grid, int column)
{
    QVariantList columns = grid.property(LookupColumns).toList();
    columns.append(column);
    grid.setProperty(LookupColumns, columns);
}

bool FillWatch::judged(const QModelIndex& cell) const
{
    return cell.isValid() && m_grid && m_grid->property(LookupColumns).toList().contains(QVariant(cell.column()));
}

FillWatch::Shown FillWatch::shown(QWidget* left, const QModelIndex& cell) const
{
    Shown s;
    s.left = left;
    s.cell = cell;
    if (!m_form)
        return s;
    for (QWidget* w : m_form->findChildren<QWidget*>()) {
        if (w->window() != m_form->window() || !w->isVisibleTo(m_form) || partOfAnother(w, m_form))
            continue;
        if (left && (w == left || left->isAncestorOf(w) || w->isAncestorOf(left)))
            continue;
        if (std::optional<QString> value = shownValue(w))
            s.boxes.emplace_back(w, std::move(*value));
    }
    if (m_grid && m_grid->model()) {
        QAbstractItemModel* model = m_grid->model();
        s.model = model;
        s.rows = model->rowCount();
        s.columns = model->columnCount();
        s.cells.reserve(std::size_t(s.rows) * std::size_t(s.columns));
        for (int r = 0; r < s.rows; ++r)
            for (int c = 0; c < s.columns; ++c)
                s.cells.push_back(model->index(r, c).data(Qt::DisplayRole).toString());
    }
    return s;
}

bool FillWatch::changedSince(const Shown& before) const
{
    for (const auto& [box, value] : before.boxes)
        if (box && shownValue(box) != value)
            return true;
    if (!before.model || !m_grid)
        return false;
    QAbstractItemModel* model = m_grid->model();
    if (model != before.model || model->rowCount() != before.rows || model->columnCount() != before.columns)
        return true;
    std::size_t i = 0;
    for (int r = 0; r < before.rows; ++r)
        for (int c = 0; c < before.columns; ++c, ++i)
            if (!(before.cell.isValid() && before.cell.row() == r && before.cell.column() == c) &&
                model->index(r, c).data(Qt::DisplayRole).toString() != before.cells[i])
                return true;
    return false;
}

void FillWatch::focusWhereFilled(const Shown& before)
{
    if (before.cell.isValid() && m_grid) {
        m_grid->setCurrentIndex(before.cell);
        m_grid->scrollTo(before.cell);
        m_grid->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (before.left && before.left->isVisible() && before.left->isEnabled())
        before.left->setFocus(Qt::OtherFocusReason);
}

QString FillWatch::stoppedText(const Shown& before) const
{
    const ui::CellRefusals* refusals = ui::CellRefusals::of(m_grid);
    if (before.cell.isValid() && refusals)
        return QStringLiteral("Not saved: %1 filled in the form. Check it and save again.")
            .arg(refusals->cellName(before.cell));
    const QString caption = before.left && m_form ? boxCaption(m_form, before.left) : QString();
    return QStringLiteral("Not saved: %1 filled the form. Check it and save again.")
        .arg(caption.isEmpty() ? QStringLiteral("the box with the cursor") : caption);
}

void FillWatch::say(const QString& text)
{
    if (!m_form)
        return;
    // The line under the grid, where a refused cell says why; a form without one has it
    // under its first grid.
    ui::CellRefusals* line = ui::CellRefusals::of(m_grid);
    if (!line) {
        const QList<ui::CellRefusals*> all = m_form->findChildren<ui::CellRefusals*>();
        line = all.isEmpty() ? nullptr : all.front();
    }
    if (!line)
        return;
    if (text.isEmpty())
        line->unsay();
    else
        line->say(text);
}

bool FillWatch::readyToSave()
{
    std::optional<Shown> before = std::exchange(m_left, std::nullopt);
    // Saved from the grid's open cell (Ctrl+S keeps the focus there): the commit is the fill.
    if (!before && m_grid) {
        const QModelIndex current = m_grid->currentIndex();
        if (judged(current) && m_grid->indexWidget(current))
            before = shown(m_grid, current);
    }
    if (!ui::CellRefusals::readyToSave(m_form))
        return false;
    if (!before || !changedSince(*before)) {
        say(QString()); // what a stop said before is over
        return true;
    }
    focusWhereFilled(*before);
    // A look-up list open over what it filled would hide the fill; the line under the grid
    // tells a typist who looked away that nothing was written.
    for (LookupList* list : m_form->findChildren<LookupList*>())
        list->hideList();
    say(stoppedText(*before));
    return false;
}

} // namespace vouchers

#include "platform/ui/CellRefusals.h"

#include "platform/ui/Service.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QChildEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include <algorithm>

namespace ui {

namespace {

// The box layout under `layout` that holds `widget`, with the widget's place in it.
QBoxLayout* boxHolding(QLayout* layout, QWidget* widget, int& index)
{
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget) {
            index = i;
            return qobject_cast<QBoxLayout*>(layout);
        }
        if (QBoxLayout* inner = boxHolding(item->layout(), widget, index))
            return inner;
    }
    return nullptr;
}

} // namespace

CellRefusals::CellRefusals(QAbstractItemView* view, Mode mode) : QObject(view), m_view(view), m_mode(mode)
{
    setObjectName(QStringLiteral("CellRefusals"));
    // Esc in the grid or in its open cell puts the previous value back: the reason goes with it.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
}

bool CellRefusals::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_view)
        return false;
    // Cell editors are children of the viewport; this filter sees their keys before the
    // delegate, which takes Esc for itself.
    // Once the grid shows, its window's layout is known: the line's room is kept there.
    if (watched == m_view && event->type() == QEvent::Show)
        keepRoom();
    if (watched == m_view->viewport()) {
        if (event->type() == QEvent::ChildPolished)
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) {
                child->removeEventFilter(this);
                child->installEventFilter(this);
            }
        return false;
    }
    if (event->type() == QEvent::KeyPress && (!m_message.isEmpty() || m_saying)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && !(key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)))
            clear();
    }
    return false;
}

void CellRefusals::keepInEdit(QWidget* editor)
{
    if (!editor)
        return;
    editor->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->selectAll();
}

CellRefusals* CellRefusals::install(QAbstractItemView* view, Mode mode)
{
    if (CellRefusals* existing = of(view)) {
        existing->setMode(mode);
        return existing;
    }
    return new CellRefusals(view, mode);
}

CellRefusals* CellRefusals::of(const QAbstractItemView* view)
{
    return view ? view->findChild<CellRefusals*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool CellRefusals::focusLeftGrid() const
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !m_view || focus == m_view || m_view->isAncestorOf(focus))
        return false;
    return focus->window() == m_view->window();
}

QString CellRefusals::cellName(const QModelIndex& index) const
{
    if (!index.isValid())
        return QString();
    const QString caption =
        index.model()->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString().simplified();
    const QString line = QStringLiteral("Line %1").arg(index.row() + 1);
    return caption.isEmpty() ? line : line + QStringLiteral(", ") + caption;
}

void CellRefusals::refused(const QModelIndex& index, const QString& typed, const QString& reason)
{
    if (!m_view)
        return;
    ++m_count;
    m_cell = index;
    // A text refused as the focus leaves, or as a click makes another cell current, is gone
    // from the screen: the next Save names it.
    m_dropped = focusLeftGrid() || (m_view->currentIndex().isValid() && m_view->currentIndex() != index);
    watchModel();
    const QString caption = cellName(index).section(QStringLiteral(", "), 1);
    const QString why = !reason.isEmpty() ? reason
                                          : QStringLiteral("%1 does not take \"%2\".")
                                                .arg(caption.isEmpty() ? QStringLiteral("This cell") : caption, typed);
    // A text kept in edit holds the cell until it is mended or given up: the line says how.
    const bool keptInEdit = m_mode == Mode::KeepEditing && !m_dropped;
    show(why, keptInEdit ? why + QStringLiteral(" (Esc puts the previous value back)") : why);
    emit cellRefused(index);
}

void CellRefusals::watchModel()
{
    QAbstractItemModel* model = m_view ? m_view->model() : nullptr;
    if (!model || model == m_watched)
        return;
    // Any accepted change of the lines (a typed cell, a pick, a deleted row, a new or loaded
    // document) ends the refusal.
    if (m_watched)
        disconnect(m_watched, nullptr, this, nullptr);
    m_watched = model;
    connect(model, &QAbstractItemModel::dataChanged, this, &CellRefusals::clear);
    connect(model, &QAbstractItemModel::modelReset, this, &CellRefusals::clear);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &CellRefusals::clear);
}

void CellRefusals::say(const QString& text)
{
    if (!m_view)
        return;
    watchModel();
    show(QString(), text);
    m_saying = true;
}

void CellRefusals::unsay()
{
    if (m_saying)
        clear();
}

void CellRefusals::show(const QString& reason, const QString& lineText)
{
    m_message = reason;
    m_saying = false;
    placeLine();
    m_line->setText(lineText);
    m_line->setToolTip(lineText);
    fitLine();
    m_line->show();
    emit lineShown(m_line);
}

void CellRefusals::clear()
{
    m_message.clear();
    m_saying = false;
    m_dropped = false;
    m_cell = QPersistentModelIndex();
    if (m_line) {
        m_line->clear();
        m_line->hide();
        fitLine();
    }
}

void CellRefusals::fitLine()
{
    const int one = m_line->fontMetrics().height();
    const int width = m_line->width() > 0 || !m_view ? m_line->width() : m_view->width();
    const int need = std::max(one, m_line->text().isEmpty() ? one : m_line->heightForWidth(width));
    if (m_laidOut)
        m_line->setFixedHeight(need);
    else
        m_line->resize(width, need);
}

void CellRefusals::placeLineUnder(QWidget* widget)
{
    m_under = widget;
    // A line already kept under the grid goes under the new anchor.
    delete m_line;
    keepRoom();
}

QLabel* CellRefusals::newLine(QWidget* host) const
{
    auto* line = new QLabel(host);
    line->setObjectName(m_view->objectName() + QStringLiteral("Refusal"));
    line->setWordWrap(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, QColor(160, 0, 0));
    line->setPalette(palette);
    return line;
}

bool CellRefusals::keepRoom()
{
    if (m_line)
        return true;
    if (!m_view)
        return false;
    QWidget* anchor = m_under ? m_under.data() : m_view.data();
    QWidget* host = anchor->parentWidget();
    int index = -1;
    QBoxLayout* box = host ? boxHolding(host->layout(), anchor, index) : nullptr;
    if (!box)
        return false;
    m_line = newLine(host);
    m_laidOut = true;
    // One line high while it holds one line, as wide as the layout gives it, and its room kept
    // while it is hidden: showing a reason moves nothing. A longer text wraps, the grid above
    // it giving up the room (fitLine).
    m_line->setFixedHeight(m_line->fontMetrics().height());
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    policy.setRetainSizeWhenHidden(true);
    m_line->setSizePolicy(policy);
    box->insertWidget(index + 1, m_line);
    m_line->hide();
    // The grid gives up that room from its least height, so that the window needs no more
    // room than it did: a form that fits a small screen still does.
    if (m_view->minimumHeight() > 0) {
        const int spacing = box->spacing() >= 0 ? box->spacing()
                                                : host->style()->layoutSpacing(QSizePolicy::DefaultType, QSizePolicy::Label,
                                                                               Qt::Vertical, nullptr, host);
        m_view->setMinimumHeight(std::max(0, m_view->minimumHeight() - m_line->minimumHeight() - std::max(0, spacing)));
    }
    return true;
}

void CellRefusals::placeLine()
{
    if (m_line || !m_view || keepRoom())
        return;
    // A grid placed by hand: the line stands over the form just under it.
    QWidget* anchor = m_under ? m_under.data() : m_view.data();
    m_line = newLine(anchor->parentWidget());
    const QRect g = anchor->geometry();
    m_line->setGeometry(g.left(), g.bottom() + 1, g.width(), m_line->sizeHint().height());
    m_line->raise();
}

bool CellRefusals::readyToSave()
{
    if (!m_view)
        return true;
    const int before = m_count;
    const QModelIndex current = m_view->currentIndex();
    if (QWidget* editor = current.isValid() ? m_view->indexWidget(current) : nullptr) {
        // As leaving the cell would: committed, or refused (the grid keeps the typed text in
        // edit or puts the previous value back).
        QAbstractItemDelegate* delegate = m_view->itemDelegateForIndex(current);
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    if (m_count == before && !m_dropped)
        return true;
    const QPersistentModelIndex cell = m_cell;
    m_dropped = false;
    messageBox(cellName(cell) + QStringLiteral(": ") + m_message, QStringLiteral("Cannot Save"), Icon::Information);
    if (!m_view)
        return false;
    if (cell.isValid() && m_view->currentIndex() != QModelIndex(cell))
        m_view->setCurrentIndex(cell);
    if (QWidget* editor = cell.isValid() ? m_view->indexWidget(cell) : nullptr)
        editor->setFocus(Qt::OtherFocusReason);
    else
        m_view->setFocus(Qt::OtherFocusReason);
    return false;
}

bool CellRefusals::readyToSave(QWidget* form)
{
    if (!form)
        return true;
    for (CellRefusals* r : form->findChildren<CellRefusals*>())
        if (!r->readyToSave())
            return false;
    return true;
}

} // namespace ui

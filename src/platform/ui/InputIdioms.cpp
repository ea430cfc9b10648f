#include "platform/ui/InputIdioms.h"

#include "platform/db/Recordset.h"

#include <QEvent>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

namespace ui {

namespace {

class SelectAllFilter : public QObject {
public:
    explicit SelectAllFilter(QLineEdit* box) : QObject(box), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Back from the menu bar the box is as it was left: the menu took the keyboard for a
        // moment only.
        if (watched == box_ && event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::MenuBarFocusReason) {
            box_->selectAll();
            // A mouse click that brings the focus places the cursor after this event; select
            // again once the click has been handled.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
                QPointer<QLineEdit> box = box_;
                QTimer::singleShot(0, box_, [box] {
                    if (box && box->hasFocus())
                        box->selectAll();
                });
            }
        }
        return false;
    }

private:
    QLineEdit* box_;
};

} // namespace

void selectAllOnFocus(QLineEdit* box)
{
    if (box)
        box->installEventFilter(new SelectAllFilter(box));
}

void selectAllOnFocus(std::initializer_list<QLineEdit*> boxes)
{
    for (QLineEdit* box : boxes)
        selectAllOnFocus(box);
}

namespace {

// A master list is as wide as its form makes it, never as its names: a name longer than the
// list is wide goes on over more lines, broken between its words (within a word where one is
// wider than the list), so that every name reads whole and two names alike at their start and
// end but not in their middle still read apart. The dialog keeps its size.
class NamesWithinList : public QStyledItemDelegate {
public:
    explicit NamesWithinList(QListWidget* list) : QStyledItemDelegate(list), m_list(list)
    {
        setObjectName(QStringLiteral("NamesWithinList"));
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // As high as the name's lines at the list's width (a list view gives no width itself).
        const int width = m_list->viewport()->width();
        QStyleOptionViewItem wrapped = option;
        wrapped.features |= QStyleOptionViewItem::WrapText;
        wrapped.rect = QRect(0, 0, width, QWIDGETSIZE_MAX);
        QSize size = QStyledItemDelegate::sizeHint(wrapped, index);
        size.setWidth(std::min(size.width(), width));
        return size;
    }

private:
    QListWidget* m_list;
};

void keepNamesWithin(QListWidget* list)
{
    if (list->findChild<QObject*>(QStringLiteral("NamesWithinList"), Qt::FindDirectChildrenOnly))
        return;
    list->setItemDelegate(new NamesWithinList(list));
    list->setWordWrap(true);
    list->setTextElideMode(Qt::ElideNone);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Laid out again at each width, so that a name takes the lines it needs there.
    list->setResizeMode(QListView::Adjust);
}

} // namespace

void takeRoomBeside(QListWidget* list, int least)
{
    list->setMinimumWidth(least);
    list->setMaximumWidth(QWIDGETSIZE_MAX);
    // No width of its own to ask for: its share of the row is all it takes.
    QSizePolicy policy = list->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    list->setSizePolicy(policy);
}

void fillMasterList(QListWidget* list, const QStringList& names, int current)
{
    const QSignalBlocker quiet(list);
    list->clear();
    keepNamesWithin(list);
    list->addItems(names);
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setToolTip(names.at(i));
    if (current >= 0 && current < list->count())
        list->setCurrentRow(current);
}

void fillMasterList(QListWidget* list, const db::Recordset& rs, QAnyStringView column)
{
    QStringList names;
    for (db::Recordset c = rs.clone(); c.hasRow(); c.next())
        names << c.text(column);
    fillMasterList(list, names, rs.hasRow() ? rs.at() : -1);
}

namespace {

// Keys with which a list moves its highlight by itself: arrows, pages, Home, End and the
// first letters of a row's text.
bool movesHighlight(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        break;
    }
    const Qt::KeyboardModifiers chord = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return !(key.modifiers() & chord) && !key.text().isEmpty() && key.text().at(0).isPrint();
}

// Lets the list handle a moving key itself and then reports the row it moved to, so that the
// record shown follows the highlight. Rows set by the program are not reported: only the
// list's own answer to the user's key is.
class HighlightFollower : public QObject {
public:
    HighlightFollower(QListWidget* list, std::function<void(int)> pick)
        : QObject(list), list_(list), pick_(std::move(pick))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != list_ || busy_ || event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!movesHighlight(*key))
            return false;
        const int before = list_->currentRow();
        {
            const QScopedValueRollback delivering(busy_, true);
            QApplication::sendEvent(list_, key);
        }
        // Handled here, once: the delivery under way must not hand it to the form as well.
        key->accept();
        const int after = list_->currentRow();
        if (after != before && after >= 0 && list_->isEnabled())
            pick_(after);
        return true;
    }

private:
    QListWidget* list_;
    std::function<void(int)> pick_;
    bool busy_ = false;
};

} // namespace

QMetaObject::Connection onMasterListPick(QListWidget* list, std::function<void(int position)> pick)
{
    list->installEventFilter(new HighlightFollower(list, pick));
    return QObject::connect(list, &QListWidget::itemClicked, list,
                            [list, pick = std::move(pick)](QListWidgetItem* item) {
                                if (!item || !list->isEnabled())
                                    return;
                                const int position = list->row(item);
                                if (position >= 0)
                                    pick(position);
                            });
}

bool refillOnFocus(const QEvent* event)
{
    return event->type() == QEvent::FocusIn
        && static_cast<const QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
}

bool keyForPopup(const QObject* watched)
{
    if (QApplication::activePopupWidget())
        return true;
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget && widget->window()->windowType() == Qt::Popup;
}

bool modifierKeyAlone(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

} // namespace ui

#include "platform/ui/TabOrder.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace ui {

namespace {

// The focus policy a read-only box had before it lost its Tab stop.
constexpr char HeldPolicy[] = "tarvoHeldFocusPolicy";
// A choice whose checking moves its set's Tab stop.
constexpr char ChoiceWatched[] = "tarvoChoiceWatched";
// Edges that overlap by this much or less still count as apart (styles differ by a pixel).
constexpr int Slack = 2;

// A control, or a block of controls read together, with its place in the window.
struct Unit {
    QRect rect;
    QList<QWidget*> widgets;
};

// The buttons of `b`'s set of exclusive choices (its button group, or its auto-exclusive
// siblings); empty when it is no such choice.
QList<QAbstractButton*> exclusiveSet(const QAbstractButton* b)
{
    if (!b->isCheckable())
        return {};
    if (b->group())
        return b->group()->exclusive() ? b->group()->buttons() : QList<QAbstractButton*>();
    if (!b->autoExclusive() || !b->parentWidget())
        return {};
    QList<QAbstractButton*> set;
    for (QAbstractButton* s : b->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (s->autoExclusive() && s->isCheckable())
            set << s;
    return set;
}

bool isChoice(const QWidget* w)
{
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    return b && (w->focusPolicy() & Qt::ClickFocus) && !exclusiveSet(b).isEmpty();
}

// Tab enters a set of exclusive choices at the one that is checked, as the arrow keys leave
// it; Qt's own rule enters it at the one last focused, which the program may have checked
// away from ("6 Column" while "2 Column" is ticked).
void tabToChecked(QAbstractButton* checked)
{
    for (QAbstractButton* s : exclusiveSet(checked))
        if (s->focusPolicy() & Qt::ClickFocus)
            s->setFocusPolicy(s == checked ? Qt::FocusPolicy(s->focusPolicy() | Qt::TabFocus)
                                           : Qt::FocusPolicy(s->focusPolicy() & ~Qt::TabFocus));
}

// A choice keeps its place in the chain while another of its set holds the set's Tab stop.
bool isStop(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) || w->property(HeldPolicy).isValid() || isChoice(w);
}

QRect rectIn(const QRect& rect, const QWidget* owner, const QWidget* window)
{
    if (owner == window)
        return rect;
    return QRect(owner->mapTo(window, rect.topLeft()), rect.size());
}

// Splits `units` where nothing crosses the line between two groups: rows first (top to
// bottom), then columns (left to right); a set that no line divides is read by its corners.
void readInOrder(std::vector<Unit> units, QList<QWidget*>& out)
{
    if (units.size() == 1) {
        out += units.front().widgets;
        return;
    }
    if (units.empty())
        return;
    auto cutAt = [&units](auto start, auto end) -> std::size_t {
        std::stable_sort(units.begin(), units.end(),
                         [&](const Unit& a, const Unit& b) { return start(a.rect) < start(b.rect); });
        int reach = end(units.front().rect);
        for (std::size_t i = 1; i < units.size(); ++i) {
            if (start(units[i].rect) >= reach - Slack)
                return i;
            reach = std::max(reach, end(units[i].rect));
        }
        return 0;
    };
    auto split = [&](std::size_t at) {
        readInOrder(std::vector<Unit>(units.begin(), units.begin() + std::ptrdiff_t(at)), out);
        readInOrder(std::vector<Unit>(units.begin() + std::ptrdiff_t(at), units.end()), out);
    };
    // Pre-sort by the other axis so that equal starts keep a reading order.
    std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) { return a.rect.left() < b.rect.left(); });
    if (const std::size_t at = cutAt([](const QRect& r) { return r.top(); },
                                     [](const QRect& r) { return r.top() + r.height(); }))
        return split(at);
    std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) { return a.rect.top() < b.rect.top(); });
    if (const std::size_t at = cutAt([](const QRect& r) { return r.left(); },
                                     [](const QRect& r) { return r.left() + r.width(); }))
        return split(at);
    std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) {
        return std::pair(a.rect.top(), a.rect.left()) < std::pair(b.rect.top(), b.rect.left());
    });
    for (const Unit& u : units)
        out += u.widgets;
}

QList<QWidget*> readInOrder(std::vector<Unit> units)
{
    QList<QWidget*> out;
    readInOrder(std::move(units), out);
    return out;
}

std::vector<Unit> unitsOf(QWidget* container, QWidget* window);

// A control is a unit of its own; a panel holding controls is a block.
bool addWidgetUnit(QWidget* w, QWidget* window, std::vector<Unit>& units)
{
    if (w->isWindow() || !w->isVisibleTo(window))
        return false;
    const QRect rect = rectIn(w->geometry(), w->parentWidget(), window);
    if (isStop(w)) {
        units.push_back({rect, {w}});
        return true;
    }
    QList<QWidget*> inner = readInOrder(unitsOf(w, window));
    if (!inner.isEmpty())
        units.push_back({rect, inner});
    return true;
}

void addLayoutUnits(QLayout* layout, QWidget* owner, QWidget* window, QSet<QWidget*>& placed, std::vector<Unit>& units)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget()) {
            placed.insert(w);
            addWidgetUnit(w, window, units);
        } else if (QLayout* sub = item->layout()) {
            std::vector<Unit> inner;
            addLayoutUnits(sub, owner, window, placed, inner);
            if (!inner.empty())
                units.push_back({rectIn(sub->geometry(), owner, window), readInOrder(std::move(inner))});
        }
    }
}

std::vector<Unit> unitsOf(QWidget* container, QWidget* window)
{
    std::vector<Unit> units;
    QSet<QWidget*> placed;
    if (QLayout* layout = container->layout())
        addLayoutUnits(layout, container, window, placed, units);
    // Controls placed by hand, outside any layout.
    for (QObject* child : container->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !placed.contains(w))
            addWidgetUnit(w, window, units);
    }
    return units;
}

// The widgets of `window` itself, not those of the pop-ups and dialogs it owns.
QList<QWidget*> ownWidgets(QWidget* window)
{
    QList<QWidget*> own;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        bool inner = false;
        for (QWidget* p = w; p && p != window && !inner; p = p->parentWidget())
            inner = p->isWindow();
        if (!inner)
            own << w;
    }
    return own;
}

// The text boxes of `window` (not the ones inside drop-downs and spin boxes, which follow
// their owner).
QList<QLineEdit*> textBoxes(QWidget* window)
{
    QList<QLineEdit*> boxes;
    for (QWidget* w : ownWidgets(window)) {
        auto* box = qobject_cast<QLineEdit*>(w);
        QWidget* owner = box ? box->parentWidget() : nullptr;
        if (box && !qobject_cast<QComboBox*>(owner) && !qobject_cast<QAbstractSpinBox*>(owner))
            boxes << box;
    }
    return boxes;
}

void applyReadOnly(QLineEdit* box)
{
    const QVariant held = box->property(HeldPolicy);
    if (box->isReadOnly() && !held.isValid()) {
        box->setProperty(HeldPolicy, int(box->focusPolicy()));
        box->setFocusPolicy(Qt::FocusPolicy(box->focusPolicy() & ~Qt::TabFocus));
    } else if (!box->isReadOnly() && held.isValid()) {
        box->setFocusPolicy(Qt::FocusPolicy(held.toInt()));
        box->setProperty(HeldPolicy, QVariant());
    }
}

void setChain(QWidget* window)
{
    const QList<QWidget*> order = screenOrder(window);
    if (order.isEmpty())
        return;
    // The first control follows the window itself: that is where the focus goes when the
    // window opens, and where Tab comes round to after the last control. The window takes
    // a place in its own chain only for this move.
    const Qt::FocusPolicy policy = window->focusPolicy();
    if (policy == Qt::NoFocus)
        window->setFocusPolicy(Qt::ClickFocus);
    QWidget::setTabOrder(window, order.front());
    window->setFocusPolicy(policy);
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

bool takesTabNow(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled();
}

class TabOrderKeeper : public QObject {
public:
    explicit TabOrderKeeper(QWidget* window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("TabOrderKeeper"));
        window->installEventFilter(this);
    }

    // Sets the chain from the screen, and again soon after a control or a panel hidden until
    // now is shown: a hidden control has no place on the screen to be put in order by.
    void watch()
    {
        for (QWidget* w : ownWidgets(m_window))
            w->installEventFilter(this); // installing twice keeps one filter
        for (QLineEdit* box : textBoxes(m_window))
            applyReadOnly(box);
        for (QAbstractButton* b : m_window->findChildren<QAbstractButton*>()) {
            if (!isChoice(b))
                continue;
            if (!b->property(ChoiceWatched).toBool()) {
                b->setProperty(ChoiceWatched, true);
                QObject::connect(b, &QAbstractButton::toggled, b, [b](bool on) {
                    if (on)
                        tabToChecked(b);
                });
            }
            if (b->isChecked())
                tabToChecked(b);
        }
        setChain(m_window);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Show) {
            watch();
        } else if (event->type() == QEvent::ShowToParent && watched != m_window) {
            // After the layouts have placed it (their requests are already queued).
            if (!m_pending) {
                m_pending = true;
                QTimer::singleShot(0, this, [this] {
                    m_pending = false;
                    setChain(m_window);
                });
            }
        } else if (event->type() == QEvent::ReadOnlyChange) {
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                applyReadOnly(box);
        } else if (event->type() == QEvent::KeyPress) {
            return leaveDateBox(watched, static_cast<QKeyEvent*>(event));
        }
        return false;
    }

    // Tab leaves a date box at once, as it leaves any other box: its day, month and year are
    // reached by the arrow keys. (Left to itself, Tab walks the parts of the date first, and
    // stays in a box that shows no date.)
    bool leaveDateBox(QObject* watched, const QKeyEvent* key)
    {
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const bool back = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if (key->key() != Qt::Key_Tab && !back)
            return false;
        // The date box itself, or the text box inside it.
        QWidget* box = qobject_cast<QDateTimeEdit*>(watched);
        if (!box && qobject_cast<QLineEdit*>(watched))
            box = qobject_cast<QDateTimeEdit*>(static_cast<QWidget*>(watched)->parentWidget());
        if (!box)
            return false;
        const QList<QWidget*> order = screenOrder(m_window);
        const qsizetype at = order.indexOf(box);
        if (at < 0)
            return false;
        for (qsizetype step = 1; step < order.size(); ++step) {
            QWidget* next = order[(at + (back ? order.size() - step : step)) % order.size()];
            if (takesTabNow(next)) {
                next->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                return true;
            }
        }
        return false;
    }

private:
    QWidget* m_window;
    bool m_pending = false;
};

class KeyAction : public QObject {
public:
    KeyAction(QWidget* widget, std::initializer_list<int> keys, std::function<void()> action)
        : QObject(widget), m_keys(keys), m_action(std::move(action))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier))
            return false;
        if (!m_keys.contains(key->key()))
            return false;
        m_action();
        return true;
    }

private:
    QList<int> m_keys;
    std::function<void()> m_action;
};

} // namespace

QList<QWidget*> screenOrder(QWidget* window)
{
    if (!window)
        return {};
    return readInOrder(unitsOf(window, window));
}

void tabOrderFromScreen(QWidget* window)
{
    if (!window)
        return;
    auto* keeper = window->findChild<TabOrderKeeper*>(QStringLiteral("TabOrderKeeper"), Qt::FindDirectChildrenOnly);
    if (!keeper)
        keeper = new TabOrderKeeper(window);
    keeper->watch();
}

void onKeys(QWidget* widget, std::initializer_list<int> keys, std::function<void()> action)
{
    if (widget)
        new KeyAction(widget, keys, std::move(action));
}

} // namespace ui

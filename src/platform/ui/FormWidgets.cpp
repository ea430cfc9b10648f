#include "platform/ui/FormWidgets.h"

#include "platform/ui/FocusReturn.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QFontMetrics>
#include <QStyle>

#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

namespace ui {

QPushButton* formButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* textBox(const QString& name, int maxLength, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

void maskInput(QLineEdit* box, QChar mask)
{
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: %1;").arg(mask.unicode()));
}

namespace {

// Keeps a number box's text whole: a smaller font where the designed one is too wide.
class NumberFit : public QObject {
public:
    explicit NumberFit(QLineEdit* box) : QObject(box), m_box(box), m_font(box->font())
    {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, &NumberFit::fit);
    }

    void fit()
    {
        const int frame = m_box->hasFrame() ? m_box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_box) : 0;
        const QMargins margins = m_box->textMargins();
        // The box keeps 2 px on each side inside its frame.
        const int room = m_box->width() - 2 * frame - 4 - margins.left() - margins.right();
        QFont f = m_font;
        const bool points = f.pointSizeF() > 0;
        qreal size = points ? f.pointSizeF() : f.pixelSize();
        const qreal smallest = points ? 6 : 8;
        while (QFontMetrics(f).horizontalAdvance(m_box->text()) > room && size > smallest) {
            size = std::max(smallest, size - 0.5);
            if (points)
                f.setPointSizeF(size);
            else
                f.setPixelSize(int(size));
        }
        if (f != m_box->font())
            m_box->setFont(f);
        m_box->setCursorPosition(0);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_box && event->type() == QEvent::Resize)
            fit();
        return false;
    }

private:
    QLineEdit* m_box;
    QFont m_font;
};

// Puts the cursor of a box at its start when the program fills it outside editing, so that
// the box shows the start of its text rather than its tail.
// Tab into a box selects its text and typing moves the cursor, both leaving the part shown at
// the text's end; it goes back to the start when the focus leaves the box (its list's pop-up or
// a message over the window is no leaving), so that a long text reads from its start after a
// walk by Tab, after typing and on the next document that keeps it.
// The text part of a list box (`list`) has its focus through the list, which hands the focus
// events on to it directly: they are watched on the list.
class StartShown : public QObject {
public:
    StartShown(QLineEdit* box, QComboBox* list) : QObject(box), m_box(box), m_list(list)
    {
        setObjectName(QStringLiteral("StartShown"));
        box->installEventFilter(this);
        if (list)
            list->installEventFilter(this);
        // What the user types is theirs: the change it makes and the cursor it moves.
        connect(box, &QLineEdit::textEdited, this, [this] { m_typed = true; });
        connect(box, &QLineEdit::textChanged, this, [this] {
            if (!m_typed)
                filled();
        });
        // Filled again with the same text, a box moves its cursor to the end without a
        // change of text.
        connect(box, &QLineEdit::cursorPositionChanged, this, [this](int, int now) {
            if (m_typed)
                m_typed = false;
            else if (now != 0)
                filled();
        });
        filled();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != focusTarget())
            return false;
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // A menu takes the keyboard for a moment only (Esc gives it back): the box stays as
            // it was, as for a pop-up or another window.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
                reason != Qt::MenuBarFocusReason) {
                m_box->setCursorPosition(0);
                m_atStart = true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Given the focus by the program: ready to type on at the end, as a filled box
            // always was. A click places the cursor itself and Tab selects the whole text.
            if (m_atStart && !m_box->isReadOnly() && reason != Qt::MouseFocusReason
                && reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason
                && m_box->cursorPosition() == 0 && !m_box->hasSelectedText())
                m_box->end(false);
            m_atStart = false;
        }
        return false;
    }

private:
    QWidget* focusTarget() const { return m_list ? static_cast<QWidget*>(m_list) : m_box; }

    void filled()
    {
        // The box the user is in (also while a dialog covers its window, or another child
        // window has the keyboard for a moment) keeps its cursor unless it is only shown, not
        // typed in.
        const bool inBox = m_box->hasFocus() || m_box->window()->focusWidget() == focusTarget()
            || keyboardComesBackTo(focusTarget());
        if (inBox && !m_box->isReadOnly())
            return;
        if (m_box->cursorPosition() != 0)
            m_box->setCursorPosition(0);
        m_atStart = !inBox;
    }

    QLineEdit* m_box;
    QComboBox* m_list; // the list whose text part the box is, if any
    bool m_typed = false;
    bool m_atStart = false;
};

// Keeps the open list of a list box as wide as its longest entry (the box itself has the
// form's width). Measured once after a change of entries, not once for each entry added.
class PopupWidth : public QObject {
public:
    explicit PopupWidth(QComboBox* list) : QObject(list), m_list(list)
    {
        setObjectName(QStringLiteral("PopupWidth"));
        const QAbstractItemModel* model = list->model();
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(model, signal, this, &PopupWidth::refit);
        connect(model, &QAbstractItemModel::modelReset, this, &PopupWidth::refit);
        connect(model, &QAbstractItemModel::dataChanged, this, &PopupWidth::refit);
        connect(model, &QAbstractItemModel::layoutChanged, this, &PopupWidth::refit);
        fit();
    }

private:
    void refit()
    {
        if (m_pending)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(this, [this] { fit(); }, Qt::QueuedConnection);
    }

    void fit()
    {
        m_pending = false;
        QAbstractItemView* view = m_list->view();
        const QFontMetrics metrics = view->fontMetrics();
        int widest = 0;
        for (int i = 0; i < m_list->count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(m_list->itemText(i)));
        // The frame, the entry's margins and the room of a vertical scroll bar.
        const int chrome = 2 * view->frameWidth() + 8 + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
        const QScreen* screen = m_list->screen();
        const int most = screen ? screen->availableGeometry().width() : widest + chrome;
        view->setMinimumWidth(std::min(widest + chrome, most));
    }

    QComboBox* m_list;
    bool m_pending = false;
};

} // namespace

void listsTakeFormWidth(QWidget* window)
{
    if (!window)
        return;
    for (QComboBox* list : window->findChildren<QComboBox*>()) {
        if (list->findChild<QObject*>(QStringLiteral("PopupWidth"), Qt::FindDirectChildrenOnly))
            continue;
        // The entries never size the box; a form that gave it no width has it ask for a few
        // characters, and its layout gives it what the form's design gives.
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        if (list->minimumContentsLength() == 0 && list->minimumWidth() == 0)
            list->setMinimumContentsLength(ListBoxChars);
        new PopupWidth(list);
    }
}

int roomFor(const QLineEdit* box, const QString& text)
{
    const int frame = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) : 0;
    const QMargins margins = box->textMargins();
    return box->fontMetrics().horizontalAdvance(text) + 2 * frame + 4 + margins.left() + margins.right();
}

void keepRoomFor(QLineEdit* box, const QString& widest)
{
    box->setMinimumWidth(std::max(box->minimumWidth(), roomFor(box, widest)));
}

void showTextFromStart(QWidget* window)
{
    if (!window)
        return;
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        // Date and number boxes keep their own cursor; a box is served once.
        if (qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
            continue;
        if (box->findChild<QObject*>(QStringLiteral("StartShown"), Qt::FindDirectChildrenOnly))
            continue;
        auto* list = qobject_cast<QComboBox*>(box->parentWidget());
        new StartShown(box, list && list->lineEdit() == box ? list : nullptr);
    }
}

void showNumbersWhole(QLineEdit* box)
{
    new NumberFit(box);
}

QLineEdit* totalBox(const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignRight);
    showNumbersWhole(box);
    return box;
}

QLabel* headingLabel(const QString& text, QWidget* parent, qreal scale)
{
    auto* heading = new QLabel(text, parent);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * scale);
    heading->setFont(f);
    return heading;
}

QLabel* centredHeading(const QString& text, QWidget* parent)
{
    auto* heading = new QLabel(text, parent);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    heading->setFont(f);
    heading->setAlignment(Qt::AlignCenter);
    return heading;
}

WorkingButtons::WorkingButtons(std::initializer_list<QWidget*> buttons)
    : m_buttons(buttons.begin(), buttons.end())
{
}

void WorkingButtons::setEnabled(bool on)
{
    if (!on) {
        m_hadFocus = nullptr;
        for (const QPointer<QWidget>& b : m_buttons)
            // The window's own focus: a progress box the work opened first may hold the
            // application's.
            if (b && b->window()->focusWidget() == b)
                m_hadFocus = b;
    }
    for (const QPointer<QWidget>& b : m_buttons)
        if (b)
            b->setEnabled(on);
    if (!on)
        return;
    QWidget* back = m_hadFocus;
    m_hadFocus = nullptr;
    if (!back || !back->isEnabled() || !back->isVisibleTo(back->window()))
        return;
    const QWidget* now = QApplication::focusWidget();
    if (now == nullptr || now->window() == back->window())
        back->setFocus(Qt::OtherFocusReason);

}

} // namespace ui

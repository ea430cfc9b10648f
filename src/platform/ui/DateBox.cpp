#include "platform/ui/DateBox.h"

#include "platform/ui/InputIdioms.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QToolTip>

namespace ui {

namespace {

// The month whose English name starts with `token` (3 letters at least); 0 when none does.
int monthNamed(const QString& token)
{
    const QLocale english(QLocale::English);
    for (int m = 1; m <= 12; ++m)
        if (english.monthName(m, QLocale::LongFormat).startsWith(token, Qt::CaseInsensitive))
            return m;
    return 0;
}

int yearOf(const QString& digits)
{
    const int n = digits.toInt();
    return digits.size() == 2 ? 2000 + n : n;
}

// What may stand in the box while a date is typed; anything else is not taken at all.
bool typableText(const QString& text)
{
    if (text.size() > 20)
        return false;
    for (const QChar c : text)
        if (!c.isLetterOrNumber() && !QStringLiteral(" -/.,").contains(c))
            return false;
    return true;
}

bool printableKey(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers chord = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return !(key.modifiers() & chord) && !key.text().isEmpty() && key.text().at(0).isPrint();
}

bool keyForAMoment(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers chord = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (chord == Qt::AltModifier)
        return key.key() != Qt::Key_F4; // Alt+F4 closes the window
    return chord == Qt::ControlModifier && (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab);
}

} // namespace

TypedDate readTypedDate(const QString& typed)
{
    static const QRegularExpression separated(
        QStringLiteral("^(\\d{1,2})[-/. ]+(\\d{1,2})[-/. ]+(\\d{2}|\\d{4})$"));
    static const QRegularExpression named(
        QStringLiteral("^(\\d{1,2})[-/. ]*([A-Za-z]{3,})[-/., ]*(\\d{2}|\\d{4})$"));
    static const QRegularExpression digitsOnly(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));

    const QString text = typed.trimmed();
    int day = 0;
    int month = 0;
    int year = 0;
    if (const QRegularExpressionMatch m = separated.match(text); m.hasMatch()) {
        month = m.captured(2).toInt();
        day = m.captured(1).toInt();
        year = yearOf(m.captured(3));
    } else if (const QRegularExpressionMatch n = named.match(text); n.hasMatch()) {
        month = monthNamed(n.captured(2));
        if (month == 0)
            return {};
        day = n.captured(1).toInt();
        year = yearOf(n.captured(3));
    } else if (const QRegularExpressionMatch d = digitsOnly.match(text); d.hasMatch()) {
        day = d.captured(1).toInt();
        month = d.captured(2).toInt();
        year = yearOf(d.captured(3));
    } else {
        return {};
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return {TypedDate::Outcome::NoSuchDate, QDate()};
    return {TypedDate::Outcome::Date, date};
}

DateBox::DateBox(const QString& name, QWidget* parent, const QString& displayFormat) : QDateEdit(parent)
{
    setObjectName(name);
    setDisplayFormat(displayFormat);
    setCalendarPopup(true);
    // A reason shown for a refused text holds until the date changes.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (m_refusal.isEmpty())
            return;
        m_refusal.clear();
        setToolTip(QString());
    });
}

QString DateBox::shown(const QDate& date) const
{
    return locale().toString(date, displayFormat());
}

bool DateBox::startsTyping(const QKeyEvent& key) const
{
    if (m_typing || isReadOnly())
        return false;
    // Whatever is selected: with the cursor inside the date, QDateEdit would take the digits
    // part by part and hand a separator ("-") on as a step to the next part, which our Tab
    // rule turns into leaving the box, so the rest of the date went into the next box.
    return printableKey(key) || key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete;
}

bool DateBox::typingKey(const QKeyEvent& key) const
{
    if (printableKey(key))
        return true;
    switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    default:
        return false;
    }
}

void DateBox::startTyping()
{
    m_typing = true;
    // While the user types, the text is only text: QDateEdit must not read it section by
    // section (it would move the cursor and rewrite the parts as they are typed).
    lineEdit()->blockSignals(true);
}

void DateBox::endTyping()
{
    m_typing = false;
    lineEdit()->blockSignals(false);
}

void DateBox::showDate()
{
    // Setting the date it has writes its text again.
    setDate(date());
}

bool DateBox::takeTyped()
{
    if (!m_typing)
        return true;
    const QString text = lineEdit()->text().trimmed();
    endTyping();
    if (text.isEmpty()) {
        // An emptied box keeps its date, unless the box has a blank that stands for "no date".
        if (!specialValueText().isEmpty())
            setDate(minimumDate());
        showDate();
        return true;
    }
    const TypedDate typed = readTypedDate(text);
    switch (typed.outcome) {
    case TypedDate::Outcome::NotReadable: {
        const bool blank = !specialValueText().isEmpty() && date() == minimumDate();
        refuse(QStringLiteral("\"%1\" is not a date: type the day, month and year, e.g. %2.")
                   .arg(text, shown(blank ? QDate::currentDate() : date())));
        return false;
    }
    case TypedDate::Outcome::NoSuchDate:
        refuse(QStringLiteral("%1 is not a date.").arg(text));
        return false;
    case TypedDate::Outcome::Date:
        break;
    }
    if (typed.date < minimumDate() || typed.date > maximumDate()) {
        refuse(QStringLiteral("The date must lie between %1 and %2.")
                   .arg(shown(minimumDate()), shown(maximumDate())));
        return false;
    }
    m_refusal.clear();
    setToolTip(QString());
    setDate(typed.date);
    showDate();
    return true;
}

void DateBox::refuse(const QString& reason)
{
    showDate();
    m_refusal = reason;
    setToolTip(reason);
    // Shown once the key or the focus change that refused it is over: either would hide a tip
    // shown now.
    QPointer<DateBox> box = this;
    QTimer::singleShot(0, this, [box] {
        if (box && !box->m_refusal.isEmpty() && box->isVisible())
            QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), box->m_refusal, box);
    });
}

QValidator::State DateBox::validate(QString& input, int& pos) const
{
    if (m_typing)
        return typableText(input) ? QValidator::Intermediate : QValidator::Invalid;
    return QDateEdit::validate(input, pos);
}

bool DateBox::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && m_typing) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift for a capital ("30-Jun-2028") or Ctrl before its S is part of the next key.
        if (modifierKeyAlone(*key))
            return QDateEdit::event(event);
        if (typingKey(*key) || key->key() == Qt::Key_Escape) {
            // Keys of the typing are the box's own.
            event->accept();
            return true;
        }
        // A menu's key (Alt+S) or a switch to another window (Ctrl+Tab) takes the keyboard for
        // a moment only: the date is still being typed when it comes back.
        if (keyForAMoment(*key))
            return QDateEdit::event(event);
        // A shortcut (Ctrl+S) acts on the date typed; a refused one stops it, so that nothing
        // is saved or printed with the previous date while the reason shows.
        if (!takeTyped()) {
            selectAll();
            event->accept();
            return true;
        }
    }
    return QDateEdit::event(event);
}

void DateBox::keyPressEvent(QKeyEvent* event)
{
    if (startsTyping(*event))
        startTyping();
    if (m_typing) {
        // A modifier alone is part of the next key, not the end of the typing.
        if (modifierKeyAlone(*event)) {
            event->accept();
            return;
        }
        if (typingKey(*event)) {
            lineEdit()->event(event);
            return;
        }
        if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier)) {
            endTyping();
            showDate();
            selectAll();
            event->accept();
            return;
        }
        // Enter, Up, Down and any other key act on the date typed.
        if (takeTyped())
            selectAll();
    }
    QDateEdit::keyPressEvent(event);
    // Enter takes the date whole, ready to be typed over (QDateEdit selects one part).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        selectAll();
}

void DateBox::focusInEvent(QFocusEvent* event)
{
    QDateEdit::focusInEvent(event);
    selectAll();
    if (event->reason() == Qt::MouseFocusReason) {
        // The click that brought the focus places the cursor after this event.
        QPointer<DateBox> box = this;
        QTimer::singleShot(0, this, [box] {
            if (box && box->hasFocus() && !box->m_typing)
                box->selectAll();
        });
    }
}

void DateBox::focusOutEvent(QFocusEvent* event)
{
    takeTyped();
    QDateEdit::focusOutEvent(event);
}

void DateBox::wheelEvent(QWheelEvent* event)
{
    takeTyped();
    QDateEdit::wheelEvent(event);
}

bool DateBox::focusNextPrevChild(bool next)
{
    // Tab leaves the box, as it leaves every other box; QDateEdit would step through the parts.
    return QWidget::focusNextPrevChild(next);
}

} // namespace ui

#include "platform/ui/WindowKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace ui {

namespace {

bool isEnter(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        && !(key.modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier));
}

// The push button that has the focus and takes a press, when `watched` is one.
QPushButton* focusedButton(QObject* watched)
{
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || !button->hasFocus() || !button->isEnabled() || !button->isVisible())
        return nullptr;
    return button;
}

class WindowKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!isEnter(*key))
            return false;
        QPushButton* button = focusedButton(watched);
        if (!button)
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // The key is the button's: no shortcut of the window takes it first.
            event->accept();
            return true;
        }
        if (!key->isAutoRepeat())
            button->click();
        event->accept();
        return true;
    }
};

} // namespace

QObject* installWindowKeys(QCoreApplication& app)
{
    auto* keys = new WindowKeys(&app);
    app.installEventFilter(keys);
    return keys;
}

} // namespace ui

#pragma once
// The main window's windows by name. Each window exists at most once: opening a child window
// that is already open brings it to the front unchanged; a modal window is shown through the
// service (so it blocks its opener, and tests can script it) and deleted when it closes.
// Later parts of the program register their windows here; a menu item whose window is not
// registered is disabled by the menu (isRegistered()).

#include <QHash>
#include <QMdiArea>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QMdiSubWindow;
class QWidget;

namespace ui {

class WindowRegistry : public QObject {
    Q_OBJECT
public:
    // Builds the form of a child window; the registry puts it into a sub-window of the area.
    using ChildFactory = std::function<QWidget*()>;
    // Builds a modal dialog over `parent`.
    using ModalFactory = std::function<QDialog*(QWidget* parent)>;

    explicit WindowRegistry(QMdiArea& area);

    void registerChild(const QString& name, ChildFactory factory);
    void registerModal(const QString& name, ModalFactory factory);
    bool isRegistered(const QString& name) const;
    bool isModal(const QString& name) const;
    // Every registered name, sorted.
    QStringList names() const;

    // A child window: brings the open one to the front (restored if minimized, shown if
    // hidden) or creates it, and returns its form. A modal window: shows it over the main
    // window until it closes and returns nullptr. nullptr also for an unregistered name.
    QWidget* open(const QString& name);
    // Shows a modal window over `opener` (the main window when null) and returns the
    // dialog's result; QDialog::Rejected for an unregistered or child name. A modal window
    // that is already open is brought to the front and Rejected returned.
    int openModal(const QString& name, QWidget* opener = nullptr);

    // The open window (a child's form, or the modal dialog while it is shown), else nullptr.
    QWidget* find(const QString& name) const;
    // The sub-window that holds an open child window, else nullptr.
    QMdiSubWindow* subWindow(const QString& name) const;

    // Closes the open window as if the user had closed it (its close handler may refuse).
    // Returns true when it is no longer open.
    bool close(const QString& name);

    QMdiArea& area() const { return area_; }

protected:
    // Passes the focus that lands on a sub-window's frame on into its form.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        ChildFactory child;
        ModalFactory modal;
        QPointer<QWidget> instance;
        QPointer<QMdiSubWindow> sub;
        bool showing = false; // a modal dialog between showModal() and its closing
    };

    static bool isLive(const Entry& e);
    // Keeps a child window inside the client area: no larger than it where its form allows,
    // and moved in from the right and bottom edges.
    void placeInArea(QMdiSubWindow* sub) const;
    void bringToFront(Entry& e);

    QMdiArea& area_;
    QHash<QString, Entry> entries_;
};

// The main window's area of child windows. Ctrl+Tab and Ctrl+Shift+Tab switch its child windows
// when pressed in the main window only: a dialog over it (modal or not, a message) keeps every
// key typed into it, as the area would otherwise take the keys of any window whose owner lies
// inside it. Closing a child window gives the keyboard to the one the user was in before it
// (the one under it), not to the first one opened.
//
// A child window brought back by Ctrl+Tab or by its menu item has the focus in the control the
// user was last in: the sub-window's own memory keeps the control it had when it was first
// left and never forgets it while the window is later entered by a click (or by the program's
// setFocus), so it would put the focus back there, long after the user moved on.
//
// A click on a child window's title bar or close box leaves a cell editor open in it as it was:
// the frame that takes the focus for a moment hands it back.
class ChildWindowArea : public QMdiArea {
public:
    explicit ChildWindowArea(QWidget* parent = nullptr);
    ~ChildWindowArea() override;
    // Makes `sub` the active child window, its focus where the user left it.
    void bringBack(QMdiSubWindow* sub);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMdiSubWindow* holderOf(QWidget* widget) const;
    void focusChanged(QWidget* now);
    void activated(QMdiSubWindow* sub);

    // The control each child window had the focus in last.
    QHash<QMdiSubWindow*, QPointer<QWidget>> m_lastFocus;
    // A switch of child windows by the keys or bringBack is under way: the focus that the
    // sub-window puts back from its own memory is not the user's.
    bool m_switching = false;
    QMetaObject::Connection m_focusWatch;
    QMetaObject::Connection m_activationWatch;
};

// Puts the sub-window of a child window's `form` at the top left corner of the main window's
// client area, as large as the form asks (a grid with room for all its columns) and at least
// `least`, within the area; a form that asks for more than the area has scrolls in its grids.
void placeAtTopLeft(QWidget& form, QSize least = QSize(1010, 680));

} // namespace ui

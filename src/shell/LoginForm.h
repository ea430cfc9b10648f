#pragma once
// The first window: the user and the financial year are chosen and the password checked.
// A correct password builds the main window (through the factory main() supplies, so that
// every part of the program registers its windows first), fills its login state, loads it,
// shows it and closes the login.

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "shell/UpgradeWindow.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {

class Parent;

// The program's start before the login shows: opens the book at `path` (made on the first
// start) and brings its kept totals up to this version, telling `upgrade` how that goes. When it
// cannot (a file not this program's, a book in use or being brought up by another start, written
// by a newer version or damaged) it says why in the program's critical message, leaves the file
// as it was and returns false.
bool openAtStart(const QString& path, appdb::UpgradeWatch* upgrade = nullptr);
// Says why the start failed on the database (`e`), as openAtStart does.
void startFailed(const std::exception& e);

class LoginForm : public QDialog {
    Q_OBJECT
public:
    // Builds the main window, not yet loaded, with every window of the program registered.
    // Without a factory a bare main window is built. After a successful login the main window
    // owns itself: it is deleted when it closes.
    using ParentFactory = std::function<std::unique_ptr<Parent>()>;

    LoginForm(const QString& databasePath, ParentFactory factory, QWidget* parent = nullptr);
    ~LoginForm() override;

    // Opens the form's own connection, runs the start-up upkeep and fills the two lists.
    // Throws db::Error when the database cannot be read.
    void Form_Load();

    QLabel* HeadingLbl = nullptr;
    QLabel* LoginLbl = nullptr;
    QLabel* FYearLbl = nullptr;
    QLabel* PasswordLbl = nullptr;
    QComboBox* UserCombo = nullptr; // user names; item data: userid
    QComboBox* FYear = nullptr;     // abbreviations; item data: FYID
    QLineEdit* PWD = nullptr;
    // Kept for the layout of the form only: a stored password is never put into a widget.
    QLineEdit* DBPWD = nullptr;
    QPushButton* OkBttn = nullptr;
    QPushButton* ExitBttn = nullptr;
    QPushButton* SetDefault = nullptr;

    // The main window built by a successful login (null before, or once it is gone).
    Parent* mainWindow() const { return m_parent; }

public slots:
    void OkBttn_Click();
    void ExitBttn_Click();
    void SetDefault_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape closes the login as Exit does.
    void reject() override;

private:
    void UserCombo_Change();
    void FYear_Change();
    void Form_Unload();
    bool refuseLogin(const QString& text);

    QString m_databasePath;
    ParentFactory m_factory;
    db::Connection m_conn;
    db::Recordset m_company;
    db::Recordset m_years;
    db::Recordset m_users;
    QPointer<Parent> m_parent;
};

// The program's start once SQLite is known to serve: openAtStart, with the window of a bringing
// up (UpgradeWindow, shown once the work has run `upgradeShownAfterMs`) until the login shows,
// then the login window over the book at `path`, loaded and shown. Null when the start failed,
// having said why as openAtStart says it.
std::unique_ptr<LoginForm> startProgram(const QString& path, LoginForm::ParentFactory factory,
                                        int upgradeShownAfterMs = UpgradeWindow::ShownAfterMs);

} // namespace shell

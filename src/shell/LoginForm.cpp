/*
 * Starts the program and logs the user in. startProgram has openAtStart create or upgrade the
 * database, then builds the login window, loads it and shows it. The form keeps its own connection
 * and three recordsets for as long as it is open; the two lists carry the user and year ids as
 * item data. OkBttn_Click checks the choices and the password, fills a main window with the login
 * state, shows it and closes the form. Form_Unload then releases the recordsets and the
 * connection.
 */
#include "shell/LoginForm.h"

#include "db/Database.h"
#include "platform/db/Connection.h"
#include "platform/text/Format.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "shell/Parent.h"
#include "shell/Passwords.h"
#include "shell/ShellRules.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

namespace {
const QString ProductName = QStringLiteral("TARVO Accounting for Voridizozova");
const QString CannotLogin = QStringLiteral("Cannot Login");
} // namespace

// Gives false after the reason has been shown, so the caller needs no message of its own. The
// connection is local to this check; LoginForm opens another one in Form_Load.
bool openAtStart(const QString& path, appdb::UpgradeWatch* upgrade)
{
    try {
        db::Connection conn;
        appdb::openOrCreate(conn, path, upgrade);
    } catch (const appdb::OpenRefused& e) {
        // Not our file, held by another program or written by a newer version: the reason
        // says all.
        ui::messageBox(QString::fromUtf8(e.what()), ProductName, ui::Icon::Critical);
        return false;
    } catch (const std::exception& e) {
        startFailed(e);
        return false;
    }
    return true;
}

void startFailed(const std::exception& e)
{
    // A damaged file is named as such, with what can mend it; the file itself is left as it is.
    ui::messageBox(db::failureText(QStringLiteral("The database could not be opened."), e), ProductName,
                   ui::Icon::Critical);
}

// The caller owns the returned form, and nullptr means the start failed and the user has been
// told. Form_Load is called here and not by the constructor, so an error while loading can be
// reported and the half-ready form dropped.
std::unique_ptr<LoginForm> startProgram(const QString& path, LoginForm::ParentFactory factory,
                                        int upgradeShownAfterMs)
{
    // The window of a long bringing up stays until the login shows, so that the screen is never
    // left empty between the two.
    UpgradeWindow upgrade(upgradeShownAfterMs);
    if (!openAtStart(path, &upgrade))
        return nullptr;
    auto login = std::make_unique<LoginForm>(path, std::move(factory));
    try {
        login->Form_Load();
    } catch (const std::exception& e) {
        // Closed before the message, so the upgrade window does not stay up beside the report of a
        // failure.
        upgrade.close();
        startFailed(e);
        return nullptr;
    }
    login->show();
    return login;
}

// Only builds the widgets and touches no database. The lists stay empty until Form_Load has run.
LoginForm::LoginForm(const QString& databasePath, ParentFactory factory, QWidget* parent)
    : QDialog(parent)
    , m_databasePath(databasePath)
    , m_factory(std::move(factory))
{
    setObjectName(QStringLiteral("LoginForm"));
    setWindowTitle(ProductName);
    // Naming the flags outright gives a title bar with a close button and leaves out the minimise,
    // maximise and help buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    HeadingLbl = ui::headingLabel(QStringLiteral("TARVO Accounting for Voridizozova"), this, 1.6);
    HeadingLbl->setAlignment(Qt::AlignCenter);

    LoginLbl = new QLabel(QStringLiteral("Login"), this);
    FYearLbl = new QLabel(QStringLiteral("Financial Year"), this);
    PasswordLbl = new QLabel(QStringLiteral("Password"), this);

    UserCombo = new QComboBox(this);
    UserCombo->setObjectName(QStringLiteral("UserCombo"));
    FYear = new QComboBox(this);
    FYear->setObjectName(QStringLiteral("FYear"));
    PWD = new QLineEdit(this);
    PWD->setObjectName(QStringLiteral("PWD"));
    ui::maskInput(PWD, u'x');
    PWD->setMaxLength(PasswordLength);
    DBPWD = new QLineEdit(this);
    DBPWD->setObjectName(QStringLiteral("DBPWD"));
    DBPWD->setVisible(false);
    LoginLbl->setBuddy(UserCombo);
    FYearLbl->setBuddy(FYear);
    PasswordLbl->setBuddy(PWD);

    OkBttn = new QPushButton(QStringLiteral("Continue"), this);
    OkBttn->setObjectName(QStringLiteral("OkBttn"));
    OkBttn->setToolTip(QStringLiteral("Continue"));
    // Enter in the password box presses this button, while the other two give up autoDefault so
    // that they do not take over that role.
    OkBttn->setDefault(true);
    OkBttn->setAutoDefault(true);
    ExitBttn = new QPushButton(QStringLiteral("Exit"), this);
    ExitBttn->setObjectName(QStringLiteral("ExitBttn"));
    ExitBttn->setAutoDefault(false);
    SetDefault = new QPushButton(QStringLiteral("Set as Default"), this);
    SetDefault->setObjectName(QStringLiteral("SetDefault"));
    SetDefault->setToolTip(QStringLiteral("Set as Defualt Financial Year"));
    SetDefault->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(LoginLbl, 0, 0);
    grid->addWidget(UserCombo, 0, 1);
    grid->addWidget(FYearLbl, 1, 0);
    grid->addWidget(FYear, 1, 1);
    grid->addWidget(PasswordLbl, 2, 0);
    grid->addWidget(PWD, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(12);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SetDefault);
    buttons->addStretch(1);
    buttons->addWidget(OkBttn);
    buttons->addWidget(ExitBttn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(16);
    layout->addWidget(HeadingLbl);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Of one size, as its layout makes it: a window manager then offers no resizing and draws no
    // resize handle along its foot (a stray bar under the buttons).
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(OkBttn, &QPushButton::clicked, this, &LoginForm::OkBttn_Click);
    connect(ExitBttn, &QPushButton::clicked, this, &LoginForm::ExitBttn_Click);
    connect(SetDefault, &QPushButton::clicked, this, &LoginForm::SetDefault_Click);
    connect(UserCombo, &QComboBox::currentIndexChanged, this, [this] { UserCombo_Change(); });
    connect(FYear, &QComboBox::currentIndexChanged, this, [this] { FYear_Change(); });
    ui::tabOrderFromScreen(this);
    // Shown before the registry and the dialog service exist.
    ui::listsTakeFormWidth(this);
}

// Covers a form destroyed without having been closed, as when Form_Load throws. After a normal
// close, the second call finds nothing left to release.
LoginForm::~LoginForm()
{
    Form_Unload();
}

void LoginForm::Form_Load()
{
    // The file must exist by now, which openAtStart has seen to. Errors from here on are not
    // caught in this method; they reach startProgram.
    m_conn.open(m_databasePath, db::Connection::OpenMode::OpenExisting);
    // Before anybody logs in: no password stays as text, the fixed rows exist, orphans go.
    startUpMaintenance(m_conn);

    m_company = db::Recordset::open(m_conn, QStringLiteral("SELECT * FROM businessinfo ORDER BY ID"));
    m_years = db::Recordset::open(m_conn, QStringLiteral("SELECT * FROM FinancialYear ORDER BY Abbreviation"));
    m_users = db::Recordset::open(m_conn, QStringLiteral("SELECT UserID, UserName FROM Users ORDER BY UserID"));

    // Adding the first item to an empty combo box selects it and would fire the change handlers
    // while the lists are still being filled. The signals stay blocked to the end of the method,
    // which is why both handlers are called by hand below.
    const QSignalBlocker blockUsers(UserCombo);
    const QSignalBlocker blockYears(FYear);
    UserCombo->clear();
    for (bool more = m_users.first(); more; more = m_users.next())
        UserCombo->addItem(m_users.text("UserName"), m_users.integer("UserID"));
    FYear->clear();
    for (bool more = m_years.first(); more; more = m_years.next())
        FYear->addItem(m_years.text("Abbreviation"), m_years.integer("FYID"));

    // The company row's defaults; nothing chosen when it names no listed row.
    const bool hasCompany = m_company.first();
    UserCombo->setCurrentIndex(hasCompany ? UserCombo->findData(m_company.integer("userid")) : -1);
    FYear->setCurrentIndex(hasCompany ? FYear->findData(m_company.integer("FYID")) : -1);
    UserCombo_Change();
    FYear_Change();
    PWD->setFocus();
}

// Moves m_users to the chosen row, so the recordset and the list agree. The guards cover calls
// made while no recordset is open or nothing is chosen.
void LoginForm::UserCombo_Change()
{
    if (m_users.isOpen() && UserCombo->currentIndex() >= 0)
        m_users.find("UserID", UserCombo->currentData(), db::Recordset::FindFrom::First);
}

void LoginForm::FYear_Change()
{
    if (m_years.isOpen() && FYear->currentIndex() >= 0)
        m_years.find("FYID", FYear->currentData(), db::Recordset::FindFrom::First);
}

bool LoginForm::refuseLogin(const QString& text)
{
    ui::messageBox(text, CannotLogin, ui::Icon::Information);
    return false;
}

void LoginForm::SetDefault_Click()
{
    if (UserCombo->currentIndex() < 0 || FYear->currentIndex() < 0) {
        ui::messageBox(QStringLiteral("Choose a user and a financial year first."), QStringLiteral("Set as Default"),
                       ui::Icon::Information);
        return;
    }
    try {
        // MIN(ID) picks the same row that Form_Load reads first through ORDER BY ID, so the saved
        // defaults are the ones preselected at the next start.
        m_conn.execute(QStringLiteral("UPDATE businessinfo SET userid = ?, FYID = ? WHERE ID = "
                                      "(SELECT MIN(ID) FROM businessinfo)"),
                       {UserCombo->currentData(), FYear->currentData()});
    } catch (const db::Error& e) {
        ui::messageBox(db::failureText(QStringLiteral("The defaults could not be saved."), e),
                       QStringLiteral("Set as Default"), ui::Icon::Critical);
    }
}

void LoginForm::OkBttn_Click()
{
    // Empty lists are tested before missing choices: an empty list also has index -1, and the user
    // would otherwise be told to choose from a list that offers nothing.
    if (UserCombo->count() == 0) {
        refuseLogin(QStringLiteral("There is no user to log in with."));
        return;
    }
    if (FYear->count() == 0) {
        refuseLogin(QStringLiteral("There is no financial year to log in to."));
        return;
    }
    if (UserCombo->currentIndex() < 0) {
        refuseLogin(QStringLiteral("Please choose a user in the Login list."));
        return;
    }
    if (FYear->currentIndex() < 0) {
        refuseLogin(QStringLiteral("Please choose a financial year."));
        return;
    }

    const int userId = UserCombo->currentData().toInt();
    const int fyId = FYear->currentData().toInt();
    QString stored;
    try {
        // Read at the moment of login, since m_users holds only ids and names. A password changed
        // after the form was loaded therefore counts at once.
        stored = m_conn.scalar(QStringLiteral("SELECT Password FROM Users WHERE UserID = ?"), {userId}).toString();
    } catch (const db::Error& e) {
        refuseLogin(db::failureText(QStringLiteral("The password could not be read."), e));
        return;
    }
    if (!verifyPassword(stored, PWD->text())) {
        // The box is emptied and given the focus before the message, so the user can type again as
        // soon as it is dismissed.
        PWD->clear();
        PWD->setFocus();
        ui::messageBox(QStringLiteral("The password provided is incorrect! Please try again!"),
                       QStringLiteral("Wrong Password"), ui::Icon::Information);
        return;
    }

    // The factory may be empty or return null; a plain Parent is used in both cases.
    std::unique_ptr<Parent> main = m_factory ? m_factory() : nullptr;
    if (!main)
        main = std::make_unique<Parent>(m_databasePath);
    try {
        // The cast assigns only the LoginState part of the main window and leaves the rest of the
        // object alone. It comes before MDIForm_Load, so that the window loads with the user and
        // year already set. If either step throws a database error, main is destroyed on return
        // and the login form stays open for another try.
        static_cast<LoginState&>(*main) = readLoginState(m_conn, userId, fyId);
        main->UName = UserCombo->currentText();
        main->MDIForm_Load();
    } catch (const db::Error& e) {
        refuseLogin(db::failureText(QStringLiteral("The database could not be opened."), e));
        return;
    }

    main->setStatusText(2, QStringLiteral("Financial Year Starting From  ") + text::formatDate(main->FYStart, u"mmm d, yyyy")
                               + QStringLiteral("  To  ") + text::formatDate(main->FYEnd, u"mmm d, yyyy"));
    main->setWindowTitle(ProductName + QStringLiteral(" - ") + main->BizName);
    // From here the main window is the application; it goes when it is closed.
    main->setAttribute(Qt::WA_DeleteOnClose);
    // Shown before the login closes: by default Qt ends the application when its last visible
    // window is closed.
    main->show(); // it covers the screen's available area already
    // The unique_ptr must let go here, because WA_DeleteOnClose makes Qt delete the window;
    // keeping both owners would delete it twice.
    m_parent = main.release();
    close();
}

void LoginForm::ExitBttn_Click()
{
    close();
}

// Escape calls reject, which by itself would hide the dialog without a close event. Sending it
// through close() makes closeEvent run, so the database is released on this way out too.
// closeEvent accepts the event itself and does not call the base class, which could lead back
// here.
void LoginForm::reject()
{
    close();
}

void LoginForm::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

// Runs from both closeEvent and the destructor, so it has to bear being called twice: replacing an
// empty recordset changes nothing, and the connection is closed only while open.
void LoginForm::Form_Unload()
{
    // The recordsets were opened on m_conn, so they are dropped before it is closed.
    m_users = db::Recordset();
    m_years = db::Recordset();
    m_company = db::Recordset();
    if (m_conn.isOpen())
        m_conn.close();
}

} // namespace shell

/*
 * Lists the logins of the Users table and lets one be added or renamed or have its password reset.
 * The users are read only in requery, which ends any add and passes a row to showUser; the change
 * signals of the two boxes then set the type label and tell typing from loading. A typed name or
 * an add locks the list, and a completed Save or a Cancel reads again and unlocks it. Saves go
 * through m_shown, which holds the name last shown.
 */
#include "shell/UserLogins.h"

#include "platform/db/Connection.h"
#include "platform/ui/InputIdioms.h"
#include "platform/ui/Service.h"
#include "platform/ui/ShownRecord.h"
#include "platform/ui/TabOrder.h"
#include "shell/Parent.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

UserLogins::UserLogins(Parent& parent, QWidget* owner)
    : QDialog(owner), m_parent(parent)
{
    setObjectName(QStringLiteral("UserLogins"));
    setWindowTitle(QStringLiteral("User Logins"));

    UserList = new QListWidget(this);
    UserList->setObjectName(QStringLiteral("UserList"));
    LoginTxt = new QLineEdit(this);
    LoginTxt->setObjectName(QStringLiteral("LoginTxt"));
    LoginTxt->setMaxLength(20);
    UserID = new QLineEdit(this);
    UserID->setObjectName(QStringLiteral("UserID"));
    UserID->setVisible(false);
    UserType = new QLabel(this);
    UserType->setObjectName(QStringLiteral("UserType"));
    QFont bold = UserType->font();
    bold.setBold(true);
    UserType->setFont(bold);
    AddBttn = new QPushButton(QStringLiteral("Add"), this);
    SaveBttn = new QPushButton(QStringLiteral("Save"), this);
    CancelBttn = new QPushButton(QStringLiteral("Cancel"), this);
    SetPwd = new QPushButton(QStringLiteral("Reset Password"), this);
    // Enter in the name box saves; Enter on a focused button presses that button.
    for (QPushButton* b : {AddBttn, SaveBttn, CancelBttn, SetPwd})
        b->setAutoDefault(true);
    SaveBttn->setDefault(true);

    auto* details = new QGridLayout;
    details->addWidget(new QLabel(QStringLiteral("Login Name"), this), 0, 0);
    details->addWidget(LoginTxt, 0, 1);
    details->addWidget(UserType, 1, 1);
    details->addWidget(SetPwd, 2, 1, Qt::AlignLeft);
    details->setRowStretch(3, 1);

    auto* top = new QHBoxLayout;
    ui::takeRoomBeside(UserList, 170);
    top->addWidget(UserList, 1);
    top->addLayout(details, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(AddBttn);
    buttons->addWidget(SaveBttn);
    buttons->addWidget(CancelBttn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(460, 260);

    ui::selectAllOnFocus(LoginTxt);
    ui::onMasterListPick(UserList, [this](int position) { UserList_Click(position); });
    connect(UserID, &QLineEdit::textChanged, this, &UserLogins::UserID_Change);
    connect(LoginTxt, &QLineEdit::textChanged, this, &UserLogins::LoginTxt_Change);
    connect(AddBttn, &QPushButton::clicked, this, &UserLogins::AddBttn_Click);
    connect(SaveBttn, &QPushButton::clicked, this, &UserLogins::SaveBttn_Click);
    connect(SetPwd, &QPushButton::clicked, this, &UserLogins::SetPwd_Click);
    connect(CancelBttn, &QPushButton::clicked, this, &UserLogins::CancelBttn_Click);

    // A name saved over is the one shown: another copy's rename stops the save.
    m_shown = new ui::ShownRecord(this, m_parent.KLVXconn, QStringLiteral("Users"), QStringLiteral("UserID"),
                                  [this]() -> std::optional<QVariant> {
                                      const int id = m_shown->key().toInt();
                                      requery(id);
                                      // requery falls back to the first row when the id is gone,
                                      // so the id is compared again: with user 4 deleted,
                                      // requery(4) may land on user 1, and no value is returned
                                      // instead of the wrong user's name.
                                      if (m_position < 0 || m_users[std::size_t(m_position)].id != id)
                                          return std::nullopt;
                                      return m_users[std::size_t(m_position)].name;
                                  });
    m_shown->stampedBy(QStringLiteral("UserName"));
    m_shown->watch(LoginTxt, QStringLiteral("Login Name"));

    // Has to follow the creation of m_shown, which showUser calls, and the connects, since the
    // type label is filled by UserID's change signal.
    Form_Load();
    ui::tabOrderFromScreen(this);
}

void UserLogins::Form_Load()
{
    setBrowsing(true);
    requery(1);
}

void UserLogins::requery(int userId)
{
    m_users = readUsersById(m_parent.KLVXconn);
    m_adding = false;
    QStringList names;
    // -1 marks an empty list; otherwise row 0 stands unless the loop finds the id. With ids 1, 2,
    // 5, asking for 5 gives position 2 and asking for 9 leaves 0.
    int position = m_users.empty() ? -1 : 0;
    for (std::size_t i = 0; i < m_users.size(); ++i) {
        names << m_users[i].name;
        if (m_users[i].id == userId)
            position = int(i);
    }
    ui::fillMasterList(UserList, names, position);
    showUser(position);
}

void UserLogins::showUser(int position)
{
    m_position = position;
    // The setText calls below fire textChanged at once; the flag keeps LoginTxt_Change from taking
    // them for typing and locking the list. The rollback restores the earlier value on every way
    // out.
    const QScopedValueRollback showing(m_showing, true);
    if (position >= 0 && position < int(m_users.size())) {
        UserID->setText(QString::number(m_users[std::size_t(position)].id));
        LoginTxt->setText(m_users[std::size_t(position)].name);
        UserList->setCurrentRow(position);
        m_shown->shown(m_users[std::size_t(position)].id, m_users[std::size_t(position)].name);
    } else {
        UserID->clear();
        LoginTxt->clear();
        m_shown->none();
    }
}

void UserLogins::setBrowsing(bool browsing)
{
    AddBttn->setEnabled(browsing);
    SetPwd->setEnabled(browsing);
    UserList->setEnabled(browsing);
}

void UserLogins::UserList_Click(int position)
{
    if (position >= 0 && position < int(m_users.size()))
        showUser(position);
}

// Runs from the hidden box's signal, so showUser and AddBttn_Click set the label merely by setting
// the id: "1" gives Administrator, "4" gives Operator.
void UserLogins::UserID_Change()
{
    if (UserID->text().isEmpty())
        return;
    UserType->setText(UserID->text() == QLatin1String("1") ? QStringLiteral("Administrator")
                                                           : QStringLiteral("Operator"));
}

void UserLogins::LoginTxt_Change()
{
    if (m_showing || m_adding)
        return;
    const bool onUser = m_position >= 0 && m_position < int(m_users.size());
    // The lock goes one way: typing the stored name back does not release it, only
    // setBrowsing(true) does. Reset Password stays enabled, as it works on the stored row's id and
    // not on the typed name.
    if (!onUser || LoginTxt->text() != m_users[std::size_t(m_position)].name) {
        AddBttn->setEnabled(false);
        UserList->setEnabled(false);
    }
}

void UserLogins::AddBttn_Click()
{
    const std::optional<int> id = nextUserId(int(m_users.size()));
    if (!id) {
        ui::messageBox(QStringLiteral("You have already created maximum number of user logins allowed."),
                       QStringLiteral("Cannot Add"), ui::Icon::Information);
        return;
    }
    setBrowsing(false);
    // From here LoginTxt_Change ignores typing. m_position still points at the user shown before,
    // so SetPwd_Click tests this flag first; otherwise it would reset that user's password.
    m_adding = true;
    {
        const QScopedValueRollback showing(m_showing, true);
        UserList->clearSelection();
        LoginTxt->clear();
        UserID->setText(QString::number(*id));
        m_shown->none();
    }
    LoginTxt->setFocus();
}

void UserLogins::SaveBttn_Click()
{
    if (LoginTxt->text().isEmpty()) {
        ui::messageBox(QStringLiteral("Give login name to save record."), QStringLiteral("Cannot Save"),
                       ui::Icon::Information);
        return;
    }
    // Copied before the write, because requery, which the reader given to m_shown calls, refills
    // the boxes and clears m_adding.
    const int id = UserID->text().toInt();
    const QString name = LoginTxt->text();
    const bool adding = m_adding;
    try {
        // Only a completed write reaches the reload below; a false result or a db::Error returns
        // without unlocking the list.
        if (!m_shown->write(ui::ShownRecord::Action::Save, [&] {
                saveUserName(m_parent.KLVXconn, id, name, adding);
                return QVariant(id);
            }))
            return;
    } catch (const db::Error& e) {
        ui::messageBox(db::failureText(QStringLiteral("The user could not be saved."), e),
                       QStringLiteral("Cannot Save"), ui::Icon::Information);
        return;
    }
    requery(id);
    setBrowsing(true);
}

void UserLogins::SetPwd_Click()
{
    if (m_adding || m_position < 0 || m_position >= int(m_users.size()))
        return;
    try {
        resetPassword(m_parent.KLVXconn, m_users[std::size_t(m_position)].id);
    } catch (const db::Error& e) {
        ui::messageBox(db::failureText(QStringLiteral("The password could not be reset."), e),
                       QStringLiteral("Cannot Save"), ui::Icon::Information);
    }
}

// Goes back to user 1, not to the user shown before, and drops the typed name and any add; neither
// had been written.
void UserLogins::CancelBttn_Click()
{
    requery(1);
    setBrowsing(true);
}

} // namespace shell

/*
 * Builds the dialog that replaces one user's password and turns each outcome into what the user
 * sees next. The constructor creates the widgets and connects the buttons, then Form_Load fills
 * the user list over the main window's shared connection. Save hands the chosen user number and
 * the three typed texts to changePassword, and its result decides which boxes are emptied, where
 * the focus goes and whether the dialog closes. A database error or a refused change leaves the
 * dialog open for another try.
 */
#include "shell/Password.h"

#include "platform/db/Connection.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "shell/AdminRules.h"
#include "shell/Parent.h"
#include "shell/Passwords.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

Password::Password(Parent& parent, QWidget* owner)
    : QDialog(owner), m_parent(parent)
{
    setObjectName(QStringLiteral("Password"));
    setWindowTitle(QStringLiteral("Password Settings"));

    UserCombo = new QComboBox(this);
    UserCombo->setObjectName(QStringLiteral("UserCombo"));
    // The three boxes are built alike so that old and new passwords are cut at the same length: of
    // 25 pasted characters each box keeps the first 20.
    auto passwordBox = [this](const char* name) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        ui::maskInput(box, u'*');
        box->setMaxLength(PasswordLength);
        return box;
    };
    OldPwd = passwordBox("OldPwd");
    NewPwd = passwordBox("NewPwd");
    NewPwd2 = passwordBox("NewPwd2");
    ChangePwd = new QPushButton(QStringLiteral("Save"), this);
    CancelBttn = new QPushButton(QStringLiteral("Cancel"), this);
    // Enter in a box saves; Enter on a focused button presses that button.
    ChangePwd->setDefault(true);
    CancelBttn->setAutoDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Software User "), this), 0, 0);
    grid->addWidget(UserCombo, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Old Password "), this), 1, 0);
    grid->addWidget(OldPwd, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("New Password "), this), 2, 0);
    grid->addWidget(NewPwd, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Re-Type New Password "), this), 3, 0);
    grid->addWidget(NewPwd2, 3, 1);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ChangePwd);
    buttons->addWidget(CancelBttn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(380, 190);

    connect(ChangePwd, &QPushButton::clicked, this, &Password::ChangePwd_Click);
    connect(CancelBttn, &QPushButton::clicked, this, &Password::CancelBttn_Click);

    // Form_Load writes to UserCombo, so it has to come after the combo is created.
    Form_Load();
    ui::tabOrderFromScreen(this);
}

void Password::Form_Load()
{
    UserCombo->clear();
    for (const UserEntry& user : readUsersByName(m_parent.KLVXconn))
        UserCombo->addItem(user.name, user.id);
    // The combo starts on the logged-in user. When the list has no such number, findData gives -1
    // and nothing is selected; ChangePwd_Click then reads user number 0.
    UserCombo->setCurrentIndex(UserCombo->findData(int(m_parent.KLVXUser)));
    // Only user 1 can pick somebody else. For the others the disabled combo stays on their own
    // entry, and that entry is what ChangePwd_Click uses.
    UserCombo->setEnabled(m_parent.KLVXUser == 1);
}

void Password::ChangePwd_Click()
{
    const int userId = UserCombo->currentData().toInt();
    PasswordChange result = PasswordChange::WrongOldPassword;
    try {
        result = changePassword(m_parent.KLVXconn, userId, OldPwd->text(), NewPwd->text(), NewPwd2->text());
    } catch (const db::Error& e) {
        ui::messageBox(db::failureText(QStringLiteral("The password could not be changed."), e),
                       QStringLiteral("Cannot Save"), ui::Icon::Information);
        // The boxes keep their texts, so Save can simply be pressed again.
        return;
    }
    switch (result) {
    case PasswordChange::WrongOldPassword:
        OldPwd->clear();
        NewPwd->clear();
        NewPwd2->clear();
        OldPwd->setFocus();
        ui::messageBox(QStringLiteral("The old password provided is incorrect! Please try again!"),
                       QStringLiteral("Wrong Password"), ui::Icon::Information);
        return;
    // OldPwd keeps its text here; only the new password has to be typed twice again.
    case PasswordChange::Mismatch:
        NewPwd->clear();
        NewPwd2->clear();
        NewPwd->setFocus();
        ui::messageBox(QStringLiteral("Please re-type your new password!"), QStringLiteral("Password Mismatch"),
                       ui::Icon::Information);
        return;
    case PasswordChange::Changed:
        accept();
        return;
    }
}

void Password::CancelBttn_Click()
{
    reject();
}

} // namespace shell

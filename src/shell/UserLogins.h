#pragma once
// The administrator's list of user logins: add users up to ten, rename them, reset a
// password to the empty one. Names count from the next login.

#include "shell/AdminRules.h"

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ui {
class ShownRecord;
}

namespace shell {

class Parent;

class UserLogins : public QDialog {
    Q_OBJECT
public:
    explicit UserLogins(Parent& parent, QWidget* owner = nullptr);

    QListWidget* UserList = nullptr;
    QLineEdit* LoginTxt = nullptr;
    QLineEdit* UserID = nullptr; // hidden: the id of the user shown
    QLabel* UserType = nullptr;
    QPushButton* AddBttn = nullptr;
    QPushButton* SaveBttn = nullptr;
    QPushButton* CancelBttn = nullptr;
    QPushButton* SetPwd = nullptr;

public slots:
    void Form_Load();
    void UserList_Click(int position);
    void UserID_Change();
    void LoginTxt_Change();
    void AddBttn_Click();
    void SaveBttn_Click();
    void SetPwd_Click();
    void CancelBttn_Click();

private:
    // Reads the users again and shows the one with `userId` (the first when there is none).
    void requery(int userId);
    void showUser(int position);
    void setBrowsing(bool browsing);

    Parent& m_parent;
    std::vector<UserEntry> m_users; // the rows of the data source, by id
    int m_position = -1;
    bool m_adding = false;
    bool m_showing = false; // moving to a row, not the user typing
    ui::ShownRecord* m_shown = nullptr; // the user shown, by the name read
};

} // namespace shell

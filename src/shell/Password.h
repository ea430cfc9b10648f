#pragma once
// Changing a password: the old one, then the new one twice. The administrator may choose any
// user; an operator changes only his own.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace shell {

class Parent;

class Password : public QDialog {
    Q_OBJECT
public:
    explicit Password(Parent& parent, QWidget* owner = nullptr);

    QComboBox* UserCombo = nullptr; // user names, item data the UserID
    QLineEdit* OldPwd = nullptr;
    QLineEdit* NewPwd = nullptr;
    QLineEdit* NewPwd2 = nullptr;
    QPushButton* ChangePwd = nullptr;
    QPushButton* CancelBttn = nullptr;

public slots:
    void Form_Load();
    void ChangePwd_Click();
    void CancelBttn_Click();

private:
    Parent& m_parent;
};

} // namespace shell

#pragma once
// The administrator's company details and logo. Saving refreshes the letterhead of the login
// state at once; the currency follows at the next login.

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {

class Parent;

class CompanyInfo : public QDialog {
    Q_OBJECT
public:
    explicit CompanyInfo(Parent& parent, QWidget* owner = nullptr);

    // Name, address, phones, fax, e-mail, website, N.T.N., currency name, currency symbol.
    std::array<QLineEdit*, 9> Info{};
    QLabel* LogoImg = nullptr;
    QLabel* Lbl = nullptr; // "No Logo"
    QPushButton* NewBttn = nullptr;
    QPushButton* NoLogoBttn = nullptr;
    QPushButton* SaveBttn = nullptr;
    QPushButton* CancelBttn = nullptr;

public slots:
    void Form_Load();
    void SaveBttn_Click();
    void CancelBttn_Click();
    void NoLogoBttn_Click();
    void NewBttn_Click();

private:
    void showLogo();

    Parent& m_parent;
};

} // namespace shell

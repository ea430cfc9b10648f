#pragma once
// The administrator's company details and logo. Saving refreshes the letterhead of the login
// state at once; the currency follows at the next login.

#include <QDialog>

#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class ShownRecord;
}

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
    // Shows the company row as the book holds it; its version, nullopt without one.
    std::optional<qint64> showDetails();

    Parent& m_parent;
    // The company row shown, as the book held it: a save writes over nothing saved since.
    ui::ShownRecord* m_shown = nullptr;
};

} // namespace shell

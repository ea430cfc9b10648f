#pragma once
// Which documents move stock out: sale invoices (22) or delivery challans (23). Saving
// rebuilds the stock-movement condition of the login state at once.

#include <QDialog>
#include <QHash>
#include <QVariant>

#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class ShownRecord;
}

namespace shell {

class Parent;

class InventorySettings : public QDialog {
    Q_OBJECT
public:
    explicit InventorySettings(Parent& parent, QWidget* owner = nullptr);

    QHash<int, QRadioButton*> InvIn;  // 2 "Purchases"
    QHash<int, QRadioButton*> InvOut; // 2 "Sale Invoices", 3 "Delivery Challans"
    QLineEdit* InvNum = nullptr;      // hidden: the stored value as text
    QPushButton* SaveBttn = nullptr;
    QPushButton* CancelBttn = nullptr;

public slots:
    void Form_Load();
    void SaveBttn_Click();
    void CancelBttn_Click();

private:
    // Shows the stored choice; its value, nullopt without a company row.
    std::optional<QVariant> showStored();

    Parent& m_parent;
    ui::ShownRecord* m_shown = nullptr; // the company row, by the choice read
};

} // namespace shell

#pragma once
// The purchase bill form: the document kit's entry form with the purchase bill's parameters
// (kind 22, expense account and vendor, stock in, payables), its vendor balance, its
// lookups and stock panel, the purchase order's date, its find form and its two prints.

#include "vouchers/common/EntryForm.h"

#include <QTimer>

namespace vouchers {

class GridColumnLookup;
class SharedListLookup;
class StockPanel;

class PurchaseBillsSimple : public EntryForm {
    Q_OBJECT
public:
    explicit PurchaseBillsSimple(shell::Parent& parent, QWidget* owner = nullptr);

    QLineEdit* PartyBal = nullptr;
    QPushButton* CA = nullptr; // New Vendor
    QPushButton* CI = nullptr; // New Item
    QTimer PrintTimer;         // the accounting voucher, a second after a Voucher save
    SharedListLookup* PartyList = nullptr;
    GridColumnLookup* ItemCodeList = nullptr;
    StockPanel* StockBox = nullptr;

public slots:
    // Find: the purchase bills' find form, modal.
    void EditBttn_Click();
    // 0 Print, 1 Voucher: save first, then print.
    void PrintBill_Click(int index);
    void PrintTimer_Timer();
    void D2_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowAccountBalance();
    text::Money m_partyBalance;
};

inline constexpr char PurchaseBillWindow[] = "PurchaseBillsSimple";

} // namespace vouchers

#pragma once
// Petty receipts (kind 39, window CashReceipts) and petty payments (kind 29, CashPayments):
// one class, one parameter set per kind. The user picks the cash or bank account, whose
// balance is shown, and enters lines on other accounts; a save writes each line and, for
// each, the matching line on the cash or bank account.

#include "vouchers/cashbank/LedgerVoucherForm.h"

class QLabel;
class QLineEdit;

namespace vouchers {

class OneBoxLookup;

inline constexpr char CashReceiptsWindow[] = "CashReceipts";
inline constexpr char CashPaymentsWindow[] = "CashPayments";

class CashVoucherForm : public LedgerVoucherForm {
    Q_OBJECT
public:
    // `kind` is pettyReceiptKind() or pettyPaymentKind().
    CashVoucherForm(shell::Parent& parent, const DocumentKind& kind, QWidget* owner = nullptr);

    QLineEdit* BankCode = nullptr;
    QLineEdit* BankAcc = nullptr;
    QLabel* BalLbl = nullptr;
    QLineEdit* CBBalance = nullptr;
    QLineEdit* ChqNo = nullptr;
    QLineEdit* ChqBank = nullptr; // receipts only
    QLineEdit* ChqDt = nullptr;
    QLineEdit* TAmt = nullptr;
    OneBoxLookup* BankList = nullptr;

    bool isPayment() const;
    LedgerVoucherEntry gatherEntry() const override;

public slots:
    void TotalValue() override;
    void ShowAccountBalance();

protected:
    void clearOwnBoxes() override;
    void showOwnBoxes(const DocumentHeader& header) override;
    Validation validate(const LedgerVoucherEntry& entry, std::optional<qint64> savedDocNo) override;
    LedgerVoucher posting(const LedgerVoucherEntry& entry) override;
    QWidget* fieldBox(Validation::Field field) const override;
    void printVoucher(int saveMode, qint64 tranNo) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BankCode_Change();
};

} // namespace vouchers

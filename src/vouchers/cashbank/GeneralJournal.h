#pragma once
// The general journal voucher (kind 41): any debit and credit lines on any accounts whose
// totals agree, with the difference shown while they do not.

#include "vouchers/cashbank/LedgerVoucherForm.h"

class QLabel;
class QLineEdit;

namespace vouchers {

inline constexpr char GeneralJournalWindow[] = "GeneralJournal";

class GeneralJournal : public LedgerVoucherForm {
    Q_OBJECT
public:
    explicit GeneralJournal(shell::Parent& parent, QWidget* owner = nullptr);

    QLineEdit* DTot = nullptr;
    QLineEdit* CTot = nullptr;
    QLabel* DiffLbl = nullptr;

public slots:
    void TotalValue() override;

protected:
    Validation validate(const LedgerVoucherEntry& entry, std::optional<qint64> savedDocNo) override;
    LedgerVoucher posting(const LedgerVoucherEntry& entry) override;
    void printVoucher(int saveMode, qint64 tranNo) override;
};

} // namespace vouchers

#pragma once
// The purchase return (debit note) form: the document kit's entry form with the debit note's
// parameters (kind 25, the purchase-return account and the vendor, stock out, payables), the
// purchase's number with its date picker above the vendor's invoice, its find form and its
// two prints.

#include "vouchers/common/EntryForm.h"
#include "vouchers/returns/ReturnLookup.h"

namespace vouchers {

class PurchaseReturns : public EntryForm {
    Q_OBJECT
public:
    explicit PurchaseReturns(shell::Parent& parent, QWidget* owner = nullptr);

    // The purchase number is left (the vendor's code changing runs the same): with a vendor, a
    // live purchase of the year with that serial, the vendor's own (an opening bill too) before
    // another's, puts its date into the date picker and its vendor invoice's number and date
    // into D1 and D1Dt, over what was typed there, once for each vendor and number
    // (ReturnLookup); anything else changes nothing. Left for a button that saves, the save
    // stops where that filled anything (the kit's FillWatch).
    void D2_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void clearRecord() override;
    void showRecord() override;

private:
    ReturnLookup m_lookup;
};

inline constexpr char PurchaseReturnWindow[] = "PurchaseReturns";

} // namespace vouchers

#pragma once
// The sale return (credit note) form: the document kit's entry form with the credit note's
// parameters (kind 35, the sale-return account and the customer, stock back in, receivables),
// the returned invoice's number and date picker, its find form and its two prints.

#include "vouchers/common/EntryForm.h"
#include "vouchers/returns/ReturnLookup.h"

namespace vouchers {

class SaleReturns : public EntryForm {
    Q_OBJECT
public:
    explicit SaleReturns(shell::Parent& parent, QWidget* owner = nullptr);

    // The returned invoice's number is left (the customer's code changing runs the same): with
    // a customer, a live sale invoice of the year with that serial, the customer's own (an
    // opening one too) before another's, puts its date into the date picker, once for each
    // customer and number (ReturnLookup); anything else changes nothing. Left for a button that
    // saves, the save stops where that filled anything (the kit's FillWatch).
    void D1_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void clearRecord() override;
    void showRecord() override;

private:
    ReturnLookup m_lookup;
};

inline constexpr char SaleReturnWindow[] = "SaleReturns";

} // namespace vouchers

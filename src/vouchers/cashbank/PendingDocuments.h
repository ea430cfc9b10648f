#pragma once
// The pick-lists of open documents (PendingInvoices on receipts, PendingBills on payments):
// the party's open documents of the year with everything settled against each and the
// column totals. Enter or a double-click puts the chosen document into the settlement
// grid's current row, settling its whole balance, and closes the list.

#include "vouchers/cashbank/CashBankRules.h"

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QTableView;

namespace shell {
class Parent;
}

namespace vouchers {

class CashBankForm;

class PendingDocuments : public QDialog {
    Q_OBJECT
public:
    // Reads the form's party once, as it opens.
    PendingDocuments(shell::Parent& parent, CashBankForm& form);

    QLabel* PartyCodeLbl = nullptr;
    QLabel* PartyNameLbl = nullptr;
    QTableView* InvoicesGrid = nullptr;
    QLineEdit* InvTxt = nullptr;
    QLineEdit* RetTxt = nullptr;
    QLineEdit* RecTxt = nullptr;
    QLineEdit* WHTxt = nullptr;
    QLineEdit* AdvTxt = nullptr;
    QLineEdit* DisTxt = nullptr;
    QLineEdit* TotTxt = nullptr;
    QLineEdit* BalTxt = nullptr;
    QLabel* NoLbl = nullptr;

    const std::vector<AgingBalance>& documents() const { return m_docs; }

public slots:
    // Puts the selected document into the form's grid; nothing on an empty list.
    void InvoicesGrid_DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PendingTotals();

    CashBankForm& m_form;
    std::vector<AgingBalance> m_docs;
};

} // namespace vouchers

#pragma once
// The pick-lists of open documents (PendingInvoices on receipts, PendingBills on payments):
// the party's open documents of the year with everything settled against each and the
// column totals. Enter or a double-click puts the chosen document into the settlement
// grid's current row, settling its whole balance, and closes the list. The documents are
// read a page at a time as the list shows them, and its count, totals and column widths from
// the kept sums of every one, so that a party with a hundred thousand open is listed at once
// and holds no more than the pages shown.

#include "platform/db/Recordset.h"
#include "vouchers/cashbank/CashBankRules.h"

#include <QDialog>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QTableView;

namespace db {
class PageReader;
}

namespace shell {
class Parent;
}

namespace ui {
class RecordsetModel;
}

namespace vouchers {

class CashBankForm;

class PendingDocuments : public QDialog {
    Q_OBJECT
public:
    // Reads the form's party once, as it opens.
    PendingDocuments(shell::Parent& parent, CashBankForm& form);
    ~PendingDocuments() override;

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

    // The document listed in row `row`, read with its page; none past the list's end or where
    // its page cannot be read.
    std::optional<AgingBalance> document(int row) const;

public slots:
    // Puts the selected document into the form's grid; nothing on an empty list.
    void InvoicesGrid_DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PendingTotals();
    void fitColumns();

    struct Summary;

    CashBankForm& m_form;
    // The documents' pages; none when the party lists nothing or they could not be read.
    std::shared_ptr<db::PageReader> m_pages;
    db::Recordset m_unpaged; // the list's model shows pages only
    ui::RecordsetModel* m_model = nullptr;
    // The count, the sums and the widest cells of every document.
    std::unique_ptr<Summary> m_summary;
};

} // namespace vouchers

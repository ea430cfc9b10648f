#pragma once
// The pick-lists of open documents (PendingInvoices on receipts, PendingBills on payments):
// the party's open documents of the year with everything settled against each and the
// column totals. Enter or a double-click puts the chosen document into the settlement
// grid's current row, settling its whole balance, and closes the list. The documents are
// read a page at a time as the list shows them, and its count, totals and column widths from
// the kept sums of every one, so that a party with a hundred thousand open is listed at once
// and holds no more than the pages shown. The count, totals and widths are read aside by the
// window as the party is typed (CashBankForm::pendingSummaryRead), and read here only when
// that read is not of the book as it stands. Every row, the count, the totals and the widths
// are of one book, a read snapshot taken as the list opens and held while it pages, whatever
// another copy saves meanwhile; what Enter puts into the grid is checked again by the save.

#include "platform/db/Recordset.h"
#include "platform/text/Money.h"
#include "vouchers/cashbank/CashBankRules.h"
#include "vouchers/common/AgingBalance.h"

#include <QDialog>
#include <QFont>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QTableView;

namespace db {
class Connection;
class PageReader;
class ReadSnapshot;
}

namespace shell {
class Parent;
}

namespace ui {
class RecordsetModel;
}

namespace vouchers {

class CashBankForm;

// What the list shows of every document, which it reads only as it shows them, taken in one pass
// over the party's open ones (keptBalanceCellsQuery, on the index of its open ones): their count,
// their sums (a document of two lines counted twice, as it is listed), and the cells that can be
// the widest of each column. Where the grid's face draws every digit as wide as the others, a
// number's width is that of its count of digits and its sign, so that the least and greatest
// figure of a column hold its widest, as the earliest and latest dates do theirs; a vendor's
// invoice number, text of any letters, is weighed by its letters' widths, and those within two
// letters of the heaviest (where pairs of letters drawn closer may part them) are measured, at
// most a screen's worth.
struct PendingSummary {
    static constexpr std::size_t Amounts = 8; // TrAmount to Balance, as the list's columns 2 to 9
    qint64 count = 0;
    std::array<text::Money, Amounts> sums;
    std::vector<QStringList> widest; // for each column of the list
    QFont face;                      // the font the widths were weighed in
};

// The summary of `query`'s open documents (one party's), weighed in `face`. It reads through
// `conn` only, and may run on a thread of its own (a receipt window reads it aside as the
// party is typed). Throws db::Error when they cannot be read.
PendingSummary pendingSummary(db::Connection& conn, const AgingQuery& query, const QFont& face);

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

    CashBankForm& m_form;
    // The book the list reads, held while it reads pages from it; declared before them, so that
    // it ends after them.
    std::unique_ptr<db::ReadSnapshot> m_snapshot;
    // The documents' pages; none when the party lists nothing or they could not be read.
    std::shared_ptr<db::PageReader> m_pages;
    db::Recordset m_unpaged; // the list's model shows pages only
    ui::RecordsetModel* m_model = nullptr;
    // The count, the sums and the widest cells of every document.
    std::unique_ptr<PendingSummary> m_summary;
};

} // namespace vouchers

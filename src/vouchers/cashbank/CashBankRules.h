#pragma once
// Customer receipts (kind 38) and vendor payments (kind 28) without windows: the parameters
// of each kind, the settlement grid's row arithmetic (the cash part, withholding tax from its
// rate, the totals, the invoice list and the payment summary), the checks before saving,
// what a save posts, a saved document read back, the note's data and the find forms.
// The receipts and payments reports read the stored settlement rows with the same meaning.

#include "platform/db/Shape.h"
#include "platform/text/Money.h"
#include "vouchers/common/AgingBalance.h"
#include "vouchers/common/DocumentKind.h"
#include "vouchers/common/FindRules.h"
#include "vouchers/common/InvoiceRules.h"
#include "vouchers/common/Posting.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace vouchers {

// Fixed accounts of the receipts and payments.
inline constexpr qint64 AdvanceTaxAccount = 14001001;       // receipts' withholding tax
inline constexpr qint64 TaxDeductedAccount = 22001001;      // payments' withholding tax
inline constexpr qint64 DiscountEarnedAccount = 40001003;   // payments' discount
// Cash accounts' main type: a code beginning 100 is paid in cash.
inline constexpr int CashMainType = 100;
inline constexpr int BanksMainType = 110;
inline constexpr int CustomersMainType = 120;

// One kind's parameter set: everything in which a vendor payment differs from a receipt.
struct CashBankKind {
    const DocumentKind* kind = nullptr; // 38 or 28, its aging ledger and rights
    bool receipt = true;
    QString windowName;     // "BankReceipts"
    QString caption;        // "Receipts from Customers"
    QString heading;        // "RECEIPTS FROM CUSTOMERS"
    QString nature;         // "Customer Receipt"
    QString bankCaption;    // "Receipt Account"
    QString partyCaption;   // "Received From "
    int partyMainType = CustomersMainType;
    QString partyMessage;   // check 5
    QString belongsPrefix;  // check 8: "Sale Invoice No. "
    QString summaryStart;   // "Chq Rec Rs."
    QString modeWords;      // line of the party: " Rcvd - Invoices "
    qint64 taxAccount = AdvanceTaxAccount;
    QString taxAccountName;
    qint64 discountAccount = DiscountsGivenAccount;
    QString discountAccountName;
    // The settlement grid's texts.
    QStringList gridCaptions;  // columns 0 to 8 (9 on payments), leading blanks included
    QString gridHeading;
    QString cashColumnMessage; // column 2's refusal
    QString totalColumnMessage;// column 7's "Select Invoice" text
    QString noPartyTitle;      // F4 without a party
    QString noPartyMessage;
    // The pick-list.
    QString pendingWindow;     // "PendingInvoices"
    QString pendingCaption;
    QString pendingHeading;
    QStringList pendingCaptions; // its ten columns
    // The find form and the printed note.
    QString findWindow;        // "FindBankReceipts"
    QString noteTitle;         // "RECEIPT NOTE"
};

const CashBankKind& customerReceipts();
const CashBankKind& vendorPayments();
// The document kinds themselves (38, 28).
const DocumentKind& customerReceiptKind();
const DocumentKind& vendorPaymentKind();

// Columns of the settlement grid.
enum SettlementColumn {
    AgingDocNoCol = 0,     // receipts: the invoice's serial; payments: the vendor's invoice number
    AgingDateCol = 1,
    AgingPaymentCol = 2,   // the cash part
    AgingRateCol = 3,
    AgingWHTaxCol = 4,
    AgingAdvAdjCol = 5,
    AgingDiscountCol = 6,
    AgingTotalCol = 7,     // the total credited (debited) to the party
    AgingPartyCol = 8,     // hidden
    AgingBillCol = 9,      // hidden, payments only: the bill's serial
};

// One row of the settlement grid (a stored AgingDr or AgingCr row). An empty cell is nullopt.
// A row settles the open document it names (picked, typed or saved): it is written under that
// document's identity as the document's own aging row carries it (serial, date and, on
// payables, the vendor invoice number, empty as a converted bill's is), never under the
// number column 0 shows.
struct SettlementRow {
    qint64 serial = 0;   // the saved row; 0 for a new one
    QString docNo;       // column 0 as shown: the number users know the document by
    QDate tranDate;
    std::optional<text::Money> payment;
    std::optional<double> whTaxRate;
    std::optional<text::Money> whTax, advAdj, discount, totPayment;
    std::optional<qint64> partyCode;
    qint64 billDocNo = 0; // payments: the bill's serial
    bool named = false;   // the row names a document
    QString vendorInvNo;  // payments: the named bill's vendor invoice number as its row stores it
    // The named document's key (TranNo) as the open document it was filled from had it, or, read
    // from the book, as it was saved against (settledKey); 0 where not known. Its save tells by it
    // a document renumbered meanwhile, and a choice of it again keeps the row's amounts.
    qint64 documentTranNo = 0;

    // Some amount cell holds a figure other than zero.
    bool carriesAmount() const;
    // Names no document and carries no amount: the save passes over it.
    bool isBlank() const { return !named && !carriesAmount(); }
};

// Withholding tax: `rate` percent of `total`, worked out exactly and rounded half to even to
// a whole amount (50% of 5 is 2, of 7 is 4; 3.5% of 2,300.00 is 80). nullopt when the amount
// would leave the 32-bit range.
std::optional<text::Money> withholdingTax(double rate, text::Money total);

// The cash part of a row: its total less its withholding tax, advance and discount (an empty
// cell counts 0); negative when the deductions exceed the total.
text::Money cashPart(const SettlementRow& row);

// The refusal of a row whose amounts would leave the range of money.
QString lineTooLargeText();

// The row's arithmetic, the one place its worked-out cells are set: a rate other than 0 gives
// the withholding tax of the total (a rate of 0 or none leaves the tax as typed: the book
// stores no rate as 0), so that a rate never stands beside a tax that disagrees with it; then
// the cash part. nullopt when an amount would leave the range of money.
std::optional<SettlementRow> workedOut(SettlementRow row);

// Whether `row` names `doc` already: by the key its window found the document under, or its row
// was saved against (renumbered or re-dated since, it is still the one; an opening entry's
// documents share one key), or as the document stands now (its key not known, or nothing changed).
bool namesDocument(const SettlementRow& row, const AgingBalance& doc, bool receipt);

// The row after `doc` is chosen for it (its number typed, even the same text, or picked from
// the list). The document the row names already keeps what the user typed in the row (total,
// rate, tax, advance, discount) and takes the document's number, date and party as they stand
// now (`again` set); another one fills the row afresh, settling its whole balance, the tax of
// the row's rate withheld and the rest in cash. nullopt when an amount would leave the range
// of money.
struct ChosenDocument {
    SettlementRow row;
    bool again = false;
};
std::optional<ChosenDocument> chooseDocument(const SettlementRow& row, const AgingBalance& doc, bool receipt);

// `rows` as the book stands now: a row naming its invoice or bill by the key it was saved or
// chosen against, renumbered or re-dated since, names it as it is now, the amounts typed in it
// kept (chooseDocument). A row whose document is gone, cancelled, of another party now, or an
// opening entry's (its documents share one key), stays as it is: the save judges it in words.
void followNamedKeys(db::Connection& conn, bool receipt, std::vector<SettlementRow>& rows);

// The line under the grid once `row` chose again the document it names, whose balance the
// book holds open now: "Invoice No. 12 is open for 2400.00 now; the amounts typed in its row
// stay."; where the row's total is more than that, it says so and keeps it, for the user to
// judge: "Invoice No. 5 is open for 170.00 now, less than the 300.00 its row settles; the
// amounts typed stay."
QString chosenAgainText(const CashBankKind& kind, const SettlementRow& row, text::Money balance);

// The grid's edit guard for `column` of `row`: nullopt when the cell may be edited; else the
// refusal (an empty message refuses silently).
struct CellRefusal {
    QString title;
    QString message;
};
std::optional<CellRefusal> editGuard(const CashBankKind& kind, const SettlementRow& row, int column);

// Text typed into `column` of `row`, checked and applied: the row with the dependent cells
// and its cash part recomputed (workedOut), or nullopt when the value is refused (with the
// reason in `why` when given). Column 0 looks the number up among `openDocs`, the party's open
// documents, and chooses it (chooseDocument); it refuses while no party is chosen (nullopt).
// The document the row named, chosen again, sets `notice` to chosenAgainText. The W.H.T. rate,
// the W.H.T. and the advance adjusted are 0 or more; a W.H.T. typed other than the one the
// row's rate gives is the user's own figure: the rate goes.
std::optional<SettlementRow> updateCell(const CashBankKind& kind, const SettlementRow& row, int column,
                                        const QString& typed,
                                        const std::optional<std::vector<AgingBalance>>& openDocs,
                                        QString* why = nullptr, QString* notice = nullptr);

// The totals under the grid.
struct SettlementTotals {
    text::Money payment, whTax, advAdj, discount, totPayment; // column sums
    text::Money advance;
    text::Money amt;       // advance plus the cash parts: through the cash or bank account
    text::Money amt2Party; // advance plus the totals: credited (debited) to the party
};
SettlementTotals settlementTotals(const std::vector<SettlementRow>& rows, text::Money advance);

// "12, 15, ": every document number of the rows, each followed by ", ".
QString invoiceList(const std::vector<SettlementRow>& rows);
// "Chq Rec Rs.2800.00, WHT Rs.72.00, Disc. Rs.28.00": the cash amount, then the withholding
// tax, advance adjusted and discount each when above zero, as the total boxes show them.
QString paymentSummary(const CashBankKind& kind, const SettlementTotals& totals);
// "Cash" when the account's code begins with the cash main type, else "Cheque".
QString paymentMode(const QString& bankCode);

// What the form holds when the user saves.
struct RecPayEntry {
    QString docNo;
    QDate date;
    QString desc;
    QString chqNo, chqDt, chqBank;
    QString partyCode, partyName;
    QString bankCode, bankName;
    std::optional<qint64> empId; // 0: none; nullopt: the text names no employee
    bool cancel = false;
    std::vector<SettlementRow> rows;
    text::Money advance;
};

// The outcome of the checks: the first refusal, with where the focus goes.
struct RecPayValidation {
    bool ok = true;
    QString message;
    bool focusDocNo = false;
    Validation::Field field = Validation::Field::None; // the header box it is about
    std::optional<int> focusRow; // the grid's row of another party's document
};

// Every check in order. `saved` is the document being edited (nullopt while adding).
// After the party check, a row that carries an amount but names no document is refused
// (unnamedRowText), the focus on it. A saved cancelled document saved without the mark is
// refused on the first row naming an invoice or bill that no longer stands for the party
// (vouchers::namingRefusal), the focus on it.
RecPayValidation validateRecPay(db::Connection& conn, const CashBankKind& kind, const SessionValues& session,
                                const RecPayEntry& entry, const std::optional<SavedDocument>& saved);

struct LoadedRecPay;

// The header, the settlement rows (blank rows passed over) and the ledger lines a save
// writes. Throws PostingRefused on a row that carries an amount but names no document. An
// edit gives `loaded`, the document as its window loaded it: its rows go with the posting as
// shown (PostedDocument::shownAging), so that a row whose invoice or bill was re-keyed since is
// told so.
PostedDocument recPayPosting(const CashBankKind& kind, const SessionValues& session, const RecPayEntry& entry,
                             const QDateTime& now, const LoadedRecPay* loaded = nullptr);

// A saved document: the header and its settlement rows in serial order.
struct LoadedRecPay {
    qint64 tranNo = 0;
    DocumentHeader header;
    std::vector<SettlementRow> rows;
};
std::optional<LoadedRecPay> readRecPay(db::Connection& conn, const CashBankKind& kind, int fyid, qint64 tranNo);

// The refusal of row `row` (0 for the first) that carries an amount but names no document.
QString unnamedRowText(const CashBankKind& kind, int row);

// The printed note's row of the saved document `tranNo` (RecPay's columns).
db::ShapeQuery recPayNoteQuery(const CashBankKind& kind, qint64 tranNo, const QString& currencyName);

// The find forms' parameters.
FindKind bankReceiptsFind();
FindKind bankPaymentsFind();

} // namespace vouchers

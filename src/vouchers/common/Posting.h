#pragma once
// The one posting service of the document kit: a document in plain values becomes its
// Transactions row, its item lines numbered 1..n, its ledger lines and its aging rows, in
// one db::Transaction. An edit rewrites the header (keeping who added it and when), changes
// the item lines in place, and rewrites the ledger lines and the document's own aging rows.
// A document whose ledger lines do not balance is refused before anything is written.

#include "platform/text/Money.h"
#include "vouchers/common/DocumentKind.h"
#include "vouchers/common/DocumentVersion.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace vouchers {

struct SettledIdentity;

// The 44 columns every document writes (TranNo aside).
struct DocumentHeader {
    qint64 docNo = 0;
    QDate tranDate;
    QDate dueDate;
    QString nature;
    qint64 empId = 0;
    QString desc;
    int tranType = 0;
    QString d1, d1Date, d2, d2Date;
    qint64 partyCode = 0;
    qint64 partyCode2 = 0;
    std::array<QString, 12> texts; // text1 .. text12
    // Numeric1, Numeric2, Tax1, Tax2 and AdditionalTax are fixed-point columns (four
    // decimals) that hold amounts or quantities by kind.
    text::Money numeric1, numeric2;
    text::Money discount;
    text::Money tax1, tax2, additionalTax;
    text::Money carriage;
    text::Money trAmount;
    text::Money received;
    text::Money balance;
    QString wordsAmt;
    qint64 locationFrom = 0;
    qint64 locationTo = 0;
    int fyid = 0;
    int user = 0;       // UserAdded on adding, UserEdited always
    QDateTime time;     // TimeAdded on adding, TimeEdited always
    bool cancel = false;
};

// One StockFlow row. Serial, TranNo and LocationID are set by the service.
struct StockLine {
    qint64 flowId = 0; // the row being kept on an edit; 0 for a new line
    QString itemCode;
    QString itemName;
    double crtn = 0, crtnPcs = 0, bonus = 0, bonusPcs = 0;
    double quantity = 0; // StockIn or StockOut by the kind's direction
    QString unit;
    text::Money rate;
    text::Money grossAmt;
    double discRate = 0;
    text::Money discAmt;
    text::Money itemValue;
    double schemeQty = 0, foc = 0, packPcs = 0;
    QString packing;
};

struct LedgerLine {
    qint64 accCode = 0;
    QString accName;
    QString desc;
    bool debit = true;
    text::Money amount;
};

// One row of the kind's aging ledger (AgingDr or AgingCr); TranNo is set by the service.
struct AgingLine {
    qint64 serial = 0; // the saved row kept (updated in place) on an edit; 0 for a new row
    qint64 docNo = 0;
    QDate tranDate;
    qint64 docNo2 = 0;
    QDate tranDate2;
    qint64 partyCode = 0;
    int tranType = 0;
    text::Money trAmount, returned, payment;
    double whTaxRate = 0;
    text::Money whTax, discount, advAdj, totPayment;
    int fyid = 0;
    QString vendorInvNo; // AgingCr only
    // A settlement row: the key (TranNo) of the document it names, as the window found it open;
    // 0 when not known. Not written.
    qint64 namedTranNo = 0;
};

struct PostedDocument {
    DocumentHeader header;
    std::vector<StockLine> lines;
    std::vector<LedgerLine> ledger;
    // Written only while the document is not cancelled, unless its kind keeps them
    // (agingWhenCancelled).
    std::vector<AgingLine> aging;
    // A return whose window's look-up found what its row names standing for its party, as
    // named: should it stand no more at the save (deleted or changed by another copy
    // meanwhile), the save is refused rather than taken for a number of no invoice of the year.
    bool namedFound = false;
    // An edit's settlement rows (a receipt's, a payment's) as its window loaded them, each by its
    // serial: a row the window still names as it loaded it, whose stored row a re-key of its
    // invoice or bill has carried since, is refused (ChangedMeanwhile), whatever else of the
    // document was edited meanwhile.
    std::vector<AgingLine> shownAging;
    // A return whose user said at this save that it names an earlier year's invoice or bill
    // (vouchers::earlierYearQuestion).
    bool earlierConfirmed = false;
    // An edit that brings the document out of cancellation: the keys of the live documents of its
    // kind that go with it (made from the same source, say) which its user agreed to
    // (restoreConvertedQuestion); another found at the save is refused.
    std::vector<qint64> restoringBeside;
    // An edit that cancels it: the keys of the live invoices or bills going with it that its user
    // agreed to (removeConvertedQuestion); another found at the save is refused.
    std::vector<qint64> removingBeside;
};

// A document the service will not write or delete (unbalanced ledger lines, a vanished
// document on an edit, an invoice or bill that live settlements name). The text is shown after "Cannot Save".
class PostingRefused : public std::runtime_error {
public:
    explicit PostingRefused(const QString& reason) : std::runtime_error(reason.toStdString()) {}
    QString reason() const { return QString::fromStdString(what()); }
};

// A document changed by another save while its window showed it (what it settles was re-keyed
// and carried along): the window's copy would write the old identity back. Retrieved again,
// it shows what is stored and saves.
class ChangedMeanwhile : public PostingRefused {
public:
    using PostingRefused::PostingRefused;
};

// A cancel or delete refused because another copy made a document from this one meanwhile
// (refuseUnaskedRemoval): what the window shows of it is out of date, so it shows the book again.
class ConvertedMeanwhile : public PostingRefused {
public:
    using PostingRefused::PostingRefused;
};

// An edit refused because another window or copy changed, since its window showed it, a value
// the document holds of another (a reference carried by a re-key, a conversion's mark): written
// as shown, the old value would go back into the book, or the new one be written unseen. The
// window shows the book's values in the boxes the user left as shown, says what changed, and
// saves again once the user has seen it.
class CarriedMeanwhile : public PostingRefused {
public:
    using PostingRefused::PostingRefused;
};

// An edit, cancel, delete or conversion refused because another window or copy wrote the document
// since its window showed it (its Version differs, or it is gone): written as shown, what was saved
// meanwhile would be overwritten unseen. The window shows the book's values where its user did not
// type and says what changed (RecordCycle).
class EditedMeanwhile : public PostingRefused {
public:
    using PostingRefused::PostingRefused;
};

// The text column `column` of a header ("D1", "D2Date", "text10"); nullptr for another.
QString* headerColumn(DocumentHeader& header, const QString& column);
const QString* headerColumn(const DocumentHeader& header, const QString& column);

// The refusal of a receipt's, payment's or return's row naming `named`, whose invoice or bill
// its window found open under `key` (its TranNo; 0 when not known) and which stands live for
// the party under another serial, date or vendor invoice number since: "Sale Invoice No. 12 of
// 03-08-2026 that this return settles has been renumbered: it is now Sale Invoice No. 14 of
// 03-08-2026. Choose it again in this return: type 14 over the Sale Invoice No. and leave the
// box." Empty when it was not renumbered.
QString renumberedNaming(db::Connection& conn, const DocumentKind& kind, const SettledIdentity& named, qint64 key);

// Writes `doc` of `kind`: a new document when `editTranNo` is 0, else rewrites that one.
// Returns its TranNo. An edit that would cancel an invoice or bill which documents not
// cancelled settle, or give it to another party or year, is refused naming them (changes of
// serial, date or vendor invoice number carry the settlements along, and what their documents
// store of it). A receipt's, payment's or return's rows are judged by vouchers::namingRefusal
// inside the transaction, so that an invoice deleted or given away by another copy of the
// program since the window's checks is not settled. With a `duplicateSerialMessage`, a serial
// that another document of the kind holds in the year is refused with it, checked inside the
// same transaction as the write (taken for writing from its start, so no other writer can take
// the serial in between).
// Throws PostingRefused or db::Error; either way nothing is written.
// An edit may give `shown`, the header as its window loaded it: a return whose invoice or bill
// was re-keyed since (its stored header carried along) and whose window still names it as it was
// is refused (ChangedMeanwhile), as is a receipt or payment by its `shownAging`, so that the old
// identity is not written back; and a document whose references or marks (markColumnsOf) the
// book holds otherwise than `shown` is refused (CarriedMeanwhile), whether or not its user typed
// there, so that nothing is written that its window did not show.
qint64 postDocument(db::Connection& conn, const DocumentKind& kind, const PostedDocument& doc,
                    qint64 editTranNo = 0, const QString& duplicateSerialMessage = {},
                    const DocumentHeader* shown = nullptr);
// The same inside a transaction the caller holds and commits, for a caller with checks or
// writes of its own beside the document's: in a transaction nested in the caller's, every page
// the document changes would be journalled once more, for a savepoint no failure rolls back
// alone. What it throws may leave part of the document written: the caller's transaction is
// then rolled back whole (its guard going out of scope does). Refuses to write outside a
// transaction (db::Error).
qint64 writeDocument(db::Connection& conn, const DocumentKind& kind, const PostedDocument& doc,
                     qint64 editTranNo = 0, const QString& duplicateSerialMessage = {},
                     const DocumentHeader* shown = nullptr);

// A voucher whose lines are its ledger lines as the user entered them (the general journal,
// petty receipts and payments): each line keeps its SubTransactions row from save to save.
struct VoucherLine {
    qint64 serial = 0; // the saved row this line rewrites; 0 for a new row
    qint64 accCode = 0;
    QString accName;
    QString desc;
    std::optional<text::Money> debit;  // empty: the side is left empty
    std::optional<text::Money> credit;
};
struct LedgerVoucher {
    DocumentHeader header;
    // Kept by their Serial: saved rows are updated, new ones added, saved rows of this side
    // that are no longer among them removed.
    std::vector<VoucherLine> lines;
    // Written anew on every save after the old ones are removed (the petty vouchers' cash or
    // bank lines). Mirror lines are told from the entered lines by their filled side.
    std::vector<VoucherLine> mirror;
    enum class MirrorSide { None, Debit, Credit };
    MirrorSide mirrorSide = MirrorSide::None;
};

// Writes `voucher` in one db::Transaction: a new one when `editTranNo` is 0, else that one.
// Returns its TranNo. An edit that would cancel an invoice or bill which documents not
// cancelled settle, or give it to another party or year, is refused naming them (changes of
// serial, date or vendor invoice number carry the settlements along). With a `duplicateSerialMessage`, a serial that another voucher of its
// kind holds in the year is refused with it, checked inside the transaction. Throws
// PostingRefused (debits and credits of all lines differ, the serial is taken, or the voucher
// is gone) or db::Error; either way nothing is written.
qint64 postLedgerVoucher(db::Connection& conn, const LedgerVoucher& voucher, qint64 editTranNo = 0,
                         const QString& duplicateSerialMessage = {});

// What deleting `tranNo` is refused with: an invoice or bill that documents not cancelled
// settle, named with them. Empty when nothing settles it. A window asks it before its question;
// deleteDocument asks it again inside its transaction.
QString deleteRefusal(db::Connection& conn, qint64 tranNo);

// Deletes a document; its lines, ledger lines and aging rows go with it (cascade). An invoice
// or bill that documents not cancelled settle is refused (PostingRefused, deleteRefusal),
// nothing deleted; so is a document going with a live invoice or bill not among `asked`
// (refuseUnaskedRemoval: converted meanwhile elsewhere).
// A ShownVersion guarding `tranNo` refuses the delete of a document written since (EditedMeanwhile).
void deleteDocument(db::Connection& conn, qint64 tranNo, const std::vector<qint64>& asked = {});

// The debits and credits of a set of ledger lines.
struct LedgerTotals {
    text::Money debit;
    text::Money credit;
};
LedgerTotals ledgerTotals(const std::vector<LedgerLine>& lines);

} // namespace vouchers

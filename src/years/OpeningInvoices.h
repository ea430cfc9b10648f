#pragma once
// The open sale invoices of a customer, or purchase bills of a supplier, that make up the
// party's opening balance: opening aging rows of the year's opening entry, saved together
// with the party's own opening line.

#include "platform/text/Money.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace db {
class Connection;
}
namespace vouchers {
struct SettledIdentity;
}

namespace years {

enum class OpeningSide {
    Receivables, // AgingDr; the invoice number is DocNo; the total goes to the line's Debit
    Payables,    // AgingCr; the supplier's number is VendorInvNo, DocNo 1; the total to Credit
};

struct OpeningInvoice {
    qint64 serial = 0; // the stored row; 0 for a new one
    QString number;    // DocNo (receivables) or VendorInvNo (payables), as typed
    QDate date;
    std::optional<text::Money> amount; // empty is stored as 0
};

// The party's stored opening rows of entry `tranNo`, in Serial order.
std::vector<OpeningInvoice> readOpeningInvoices(db::Connection& conn, OpeningSide side, qint64 tranNo,
                                                qint64 partyCode);

// Checks of a typed cell: the number (receivables: numeric, not above 99999999; payables: at
// most 250 characters), the date, and the amount (numeric, not above 99999999).
bool validInvoiceNumber(OpeningSide side, const QString& text);
std::optional<QDate> invoiceDate(const QString& text);
bool validInvoiceAmount(const QString& text);

// Two filled rows (a number and a date) that name one invoice of the party: the same number
// (receivables: as a number; payables: the supplier's number, ASCII letters of either case
// alike, as the book compares them) and the same date. Their aging rows would each show the
// invoice's whole balance. The first such pair, by index in `rows`.
struct RepeatedInvoice {
    std::size_t first = 0;
    std::size_t second = 0;
};
std::optional<RepeatedInvoice> repeatedInvoice(OpeningSide side, const std::vector<OpeningInvoice>& rows);
// "Invoice No. 24 of 01-07-2026 is entered twice. Give each invoice its own number or date."
QString repeatedInvoiceMessage(const OpeningInvoice& row);

// The party's opening line in the account grid: a stored line (its Serial) or a new one.
struct PartyLine {
    qint64 serial = 0;
    qint64 accCode = 0;
    QString accName;
};

struct SavedOpeningInvoices {
    text::Money total;
    text::Money lineAmount; // written on the party's line: the total less its other lines
    qint64 lineSerial = 0;  // the party's opening line as stored now
};

// In one transaction: the party's stored rows not among `rows` (or left without number or
// date) are deleted; the others are written as opening aging rows (kind 11, year `fyid`,
// settlements 0; receivables DocNo = DocNo2 = the typed number, payables DocNo = DocNo2 = 1),
// and the total of their amounts, less what the party's other lines of the entry carry (their
// Debit less Credit for receivables, Credit less Debit for payables), is written on the
// party's opening line (Debit for receivables, Credit for payables; a negative amount stays
// negative on the same side); a line not stored yet is added with "Balance Brought Forward".
// Receipts, payments and returns name an opening invoice by its number, date, party and year:
// a stored row under a new number or date takes the rows that settle it along. A row that
// documents not cancelled settle is refused (vouchers::PostingRefused, naming them) when it
// would be deleted, or renamed onto an invoice the party already has, unless another invoice
// of the year keeps its old number and date. A new amount is taken whatever is settled.
// Rows that repeat an invoice (repeatedInvoice) are refused with repeatedInvoiceMessage.
// Throws on failure or refusal, writing nothing.
SavedOpeningInvoices saveOpeningInvoices(db::Connection& conn, OpeningSide side, qint64 tranNo, int fyid,
                                         const PartyLine& line, const std::vector<OpeningInvoice>& rows);

// "Opening Invoice No. 23", "Opening Bill No. B-23" (a bill without a vendor invoice number
// by its serial): an opening invoice or bill as refusals name it.
QString openingCaption(const vouchers::SettledIdentity& k);

// What deleting the opening invoices and bills of entry `tranNo` (all of them, or those of
// `parties` only) is refused with: every one that documents not cancelled settle and no other
// invoice of the year keeps the number and date of, with its settling documents, one a line.
// Empty when none is. A window asks it before its question.
QString openingDeleteRefusal(db::Connection& conn, qint64 tranNo,
                             const std::optional<std::vector<qint64>>& parties = {});

// Deletes the opening invoices and bills of entry `tranNo`: all of them, or those of
// `parties` only. Refused (vouchers::PostingRefused, nothing deleted) with
// openingDeleteRefusal when it is not empty. Meant inside the caller's transaction.
void deleteOpeningInvoices(db::Connection& conn, qint64 tranNo, const std::optional<std::vector<qint64>>& parties = {});

} // namespace years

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

// The party's opening line in the account grid: a stored line (its Serial) or a new one.
struct PartyLine {
    qint64 serial = 0;
    qint64 accCode = 0;
    QString accName;
};

struct SavedOpeningInvoices {
    text::Money total;
    qint64 lineSerial = 0; // the party's opening line as stored now
};

// In one transaction: the party's stored rows not among `rows` (or left without number or
// date) are deleted; the others are written as opening aging rows (kind 11, year `fyid`,
// settlements 0; receivables DocNo = DocNo2 = the typed number, payables DocNo = DocNo2 = 1),
// and the total of their amounts is written on the party's opening line (Debit for
// receivables, Credit for payables; a negative total stays negative on the same side); a line
// not stored yet is added with "Balance Brought Forward".
// Receipts, payments and returns name an opening invoice by its number, date, party and year:
// a stored row under a new number or date takes the rows that settle it along. A row that
// documents not cancelled settle is refused (vouchers::PostingRefused, naming them) when it
// would be deleted, or renamed onto an invoice the party already has, unless another invoice
// of the year keeps its old number and date. A new amount is taken whatever is settled.
// Throws on failure or refusal, writing nothing.
SavedOpeningInvoices saveOpeningInvoices(db::Connection& conn, OpeningSide side, qint64 tranNo, int fyid,
                                         const PartyLine& line, const std::vector<OpeningInvoice>& rows);

// Throws vouchers::PostingRefused, naming the settling documents, when an opening invoice or
// bill of entry `tranNo` is settled by documents not cancelled and no other invoice of the
// year keeps its number and date: the entry's rows cannot all be deleted then.
void refuseDeletingSettledOpenings(db::Connection& conn, qint64 tranNo);

} // namespace years

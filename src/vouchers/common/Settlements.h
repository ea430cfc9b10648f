#pragma once
// The documents that settle an invoice or a bill. A settlement row (a receipt's, a payment's,
// a return's) names what it settles by value: serial, date, party and year, and on the
// payables side the vendor invoice number, exactly as the settled row stores them. So an
// invoice or bill that live settlements name must not be deleted, cancelled or moved to
// another party or year under them: the change is refused with one message naming them.
// The settled row may be a document's own (an invoice, a bill) or one opening invoice or bill
// of the year's opening entry (kind 11).

#include "vouchers/common/DocumentKind.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <vector>

namespace db {
class Connection;
using Params = QVariantList;
}

namespace vouchers {

// An invoice or bill as settlements name it, and the document whose row it is.
struct SettledIdentity {
    AgingLedger ledger = AgingLedger::None;
    qint64 tranNo = 0; // the document that wrote the settled row: its own rows settle nothing
    qint64 docNo = 0;
    QDate tranDate;
    qint64 partyCode = 0;
    int fyid = 0;
    // Payables only, as the settled row stores it: '' for a converted bill, null on an older
    // book's row. Settlement rows are written with the settled row's own value.
    QVariant vendorInvNo;
};

// The identities of the invoices or bills `tranNo` wrote in `ledger`: its rows of the
// ledger's originating kinds (one for an invoice or bill, one per opening invoice or bill for
// an opening entry), by row serial.
std::vector<SettledIdentity> settledIdentities(db::Connection& conn, AgingLedger ledger, qint64 tranNo);

// Whether an invoice or bill that is not cancelled (or an opening one) holds `settled`'s
// serial, date, party and year, so that a settlement row naming it settles something. The
// vendor invoice number is not compared: a payment's row takes the bill's own as it is
// written.
bool settledStands(db::Connection& conn, const SettledIdentity& settled);

// The aging rows that name `settled` by serial, date, party, year (and on the payables side
// vendor invoice number), other than its own document's: with `originating`, rows of the
// invoicing and opening kinds (another document holding the same identity), else the
// settlements' rows; with `liveOnly`, of documents not cancelled only. Returns the statement's
// " FROM ... WHERE ..." (the aging row as a, its document as t) and sets `params` to its values.
// The one place the identity settlements name an invoice by is matched.
QString rowsNaming(const SettledIdentity& settled, bool originating, bool liveOnly, db::Params& params);

// A document settling an invoice or bill.
struct Settlement {
    qint64 tranNo = 0;
    int tranType = 0;
    qint64 docNo = 0;
    bool operator==(const Settlement&) const = default;
};

// The documents, not cancelled, with a row naming `settled`, other than its own document and
// rows of the originating kinds (an opening, invoice or bill row of the same identity is none
// of them): each once, in the order they were first saved (TranNo). One statement on the
// aging table's index by party, serial and date.
std::vector<Settlement> settlementsOf(db::Connection& conn, const SettledIdentity& settled);

// How a settled invoice or bill was about to change. Renumber: onto a number and date that
// another invoice or bill, or other settlements, already hold (its settlements cannot follow).
enum class SettledChange { Delete, Cancel, OtherParty, OtherYear, Renumber };

// "Sale Invoice No. 5": the kind's name as the book names it, then the serial.
QString documentCaption(int tranType, qint64 docNo);

// The one refusal of a change to a settled invoice or bill, naming `settlements` (not empty)
// and the way out. `settled` is its caption (documentCaption, or "Opening Invoice No. 5" for
// an opening one); the ledger says whether it is an invoice or a bill:
// "Sale Invoice No. 5 cannot be deleted: Customer Receipt No. 3 and Sale Return No. 2 settle
// it. Delete those or take this invoice out of them first."
QString settledRefusal(const QString& settled, AgingLedger ledger, SettledChange change,
                       const std::vector<Settlement>& settlements);

// settledRefusal of `change` to `settled`, captioned `caption`, naming the documents not
// cancelled that settle it (settlementsOf); empty when none does.
QString refusalWhileSettled(db::Connection& conn, const QString& caption, const SettledIdentity& settled,
                            SettledChange change);

// The refusal of a document brought out of cancellation while an invoice or bill it settles
// no longer stands (settledStands): `settled` its caption as the document shows it, `settler`
// the document ("receipt", "return"), `wayOut` the other way out than staying cancelled:
// "Sale Invoice No. 13 that this receipt settles has been deleted, cancelled or given to
// another party. Take it out of this receipt or leave the receipt cancelled."
QString goneSettledRefusal(const QString& settled, const QString& settler, const QString& wayOut);

} // namespace vouchers

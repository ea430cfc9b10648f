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
#include <QStringList>
#include <QVariant>

#include <optional>
#include <map>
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
// The same for each of `tranNos` that stands (not cancelled) and is no opening entry, with its
// kind, read at once; any other has no entry.
struct StandingDocument {
    int tranType = 0;
    std::vector<SettledIdentity> rows;
};
std::map<qint64, StandingDocument> standingIdentities(db::Connection& conn, AgingLedger ledger,
                                                      const std::vector<qint64>& tranNos);

// The identity a settling row names, or an invoice's or bill's own row holds, built in one
// place: the vendor invoice number is kept on the payables side only, as the row stores it
// (null stays null: an older book's row).
SettledIdentity settledIdentity(AgingLedger ledger, qint64 tranNo, qint64 docNo, const QDate& tranDate,
                                qint64 partyCode, int fyid, const QVariant& vendorInvNo = {});

// Whether `a` and `b` name one invoice or bill by serial, date, party and year (the vendor
// invoice number, where a caller needs it, is compared beside).
bool sameDocument(const SettledIdentity& a, const SettledIdentity& b);

// Whether two vendor invoice numbers are one to the aging, which groups the rows of a bill by
// it: null only equals null, and text is compared as the book compares it (its column's
// NOCASE: A-Z equal a-z, nothing else folds).
bool sameVendorInvoice(const QVariant& a, const QVariant& b);

// sameDocument and, on the payables side, sameVendorInvoice: one group of the aging.
bool sameIdentity(const SettledIdentity& a, const SettledIdentity& b);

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

// The key (TranNo) of the one live invoice or bill whose own row holds `named`'s identity: what a
// settlement row read from the book was saved against, since every re-key carries the rows that
// name it (carrySettlementRows). 0 when none or more than one holds it, or an opening entry does
// (its several invoices or bills share one key).
qint64 settledKey(db::Connection& conn, const SettledIdentity& named);

// A document settling an invoice or bill.
struct Settlement {
    qint64 tranNo = 0;
    int tranType = 0;
    qint64 docNo = 0;
    QDate tranDate; // the document's date: two years may each hold a document of the same number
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

// The refusal of a document whose row names an invoice or bill that no longer stands
// (settledStands): `settled` its caption as the document shows it, `settler` the document
// ("receipt", "return"), `wayOut` the way out; brought out of cancellation, staying cancelled
// is the other one: "Sale Invoice No. 13 that this receipt settles has been deleted, cancelled
// or given to another party. Take it out of this receipt or leave the receipt cancelled."
QString goneSettledRefusal(const QString& settled, const QString& settler, const QString& wayOut,
                           bool outOfCancellation = true);

// What the invoice or bill whose document is `key` (its TranNo, as a settling row's window found
// it open) is now, when it stands live for `named`'s party and year under another serial, date
// or vendor invoice number: renumbered since it was named. nullopt when it stands as named, was
// deleted, cancelled or given to another party, or `key` is 0 (not known). An opening entry's
// rows are not told apart by their key: nullopt.
std::optional<SettledIdentity> renumberedTo(db::Connection& conn, const SettledIdentity& named, qint64 key);

// The refusal of a settling row whose invoice or bill was renumbered (`renumbered`; else given
// another date only) since its window named it, `was` and `now` its captions then and now:
// "Sale Invoice No. 12 of 03-08-2026 that this receipt settles has been renumbered: it is now
// Sale Invoice No. 15 of 03-08-2026. Choose it again in this receipt: type 15 over its Invoice
// No. in the grid, or press F4 on its row and pick it; the amounts typed in its row stay."
// `settler` is the receipt's, payment's or return's kind, `current` the document as it stands
// now: the way to choose it again is the number its window looks it up by (a return's box looks
// up what is typed in it as it is left, its lines untouched).
QString renumberedRefusal(const DocumentKind& settler, const QString& was, const QString& now,
                          const SettledIdentity& current, bool renumbered);

// Where the invoice or bill a settling row names stands, as standingsOf finds it (the order
// of its questions is written beside its statement). "Live" is a document not cancelled, or an
// opening one.
enum class Standing {
    Own,              // the row's own party's, live, as named
    Earlier,          // an earlier year's: the party holds none of that serial and the date lies
                      // before the year's first day, or an earlier year kept in this book holds
                      // the party's own of that serial on that date
    OwnOtherVendorNo, // the party's own bill of that serial and date, under another vendor invoice number
    PerhapsEarlier,   // the party's own of that serial stands otherwise (another date, or cancelled),
                      // the date lies before the year and the book keeps no earlier year
    OwnOtherDate,     // the party's own of that serial, on another date
    OwnCancelled,     // the party's own of that serial, cancelled only
    OtherParty,       // another party's as named, the party holding none of that serial
    Elsewhere,        // held otherwise in the year (another party's on another date, or cancelled)
    Nowhere,          // no invoice or bill of the year of any party, live or cancelled, holds the serial
};

// A standing, and where the party's own stands when it is not as named.
struct NamedStanding {
    NamedStanding(Standing s = Standing::Nowhere) : standing(s) {}
    Standing standing;
    // OwnOtherDate, and PerhapsEarlier when its own is live: the date it stands on, and on the
    // payables side its vendor invoice number; of several, the one its return's look-up fills.
    QDate ownDate;
    QString ownVendorInvNo;
    QStringList ownVendorInvNos;  // OwnOtherVendorNo: the vendor invoice numbers of its bills of that serial and date
};

// The standing of each of `named` (one ledger), in their order. With `byVendorInvNo` (a
// return), a bill stands as named only under the vendor invoice number named, compared as the
// aging groups it (sameVendorInvoice), unless its row holds none (a converted bill of an older
// book, not saved since: its settlements take its empty number). One statement on the aging
// tables' indexes by party, serial and date and by serial and date (the payables' by party,
// serial, kind and date and by serial, kind and date: the bills alone, not the payments on
// them), and on the documents' index by year, kind and serial.
std::vector<NamedStanding> standingsOf(db::Connection& conn, AgingLedger ledger,
                                       const std::vector<SettledIdentity>& named, bool byVendorInvNo = false);

// The statement standingsOf runs, with its values; empty when there is nothing to ask.
struct StandingsStatement {
    QString sql;
    db::Params params;
};
StandingsStatement standingsQuery(AgingLedger ledger, const std::vector<SettledIdentity>& named,
                                  bool byVendorInvNo = false);

// How a settling document's row came to name what it names at this save.
enum class Naming {
    Kept,              // the live document named the same before
    Afresh,            // a new document or row, another party, another invoice or bill
    Found,             // a return: its window's look-up found it standing for the party as named
    Confirmed,         // a return: its user said it names an earlier year's (earlierYearQuestion)
    OutOfCancellation, // the document was saved cancelled and is not now
};

// How `settler`'s row came to name what it names, decided in one order for the window's checks
// and the posting alike: a receipt's or payment's row `outOfCancellation`; else `found` (a
// return's look-up found it standing for the party as named a moment ago: gone since, it is
// refused as gone, even where the note's live save named it too); else `confirmed` (a return's
// user said at this save it is an earlier year's); else `kept` (named the same by the live
// document's last save); else Afresh. A return brought out of cancellation is judged as a new
// one.
Naming namingOf(const DocumentKind& settler, bool outOfCancellation, bool kept, bool found, bool confirmed);

// The caption of what `settler` (a receipt, a payment, a return) names by `named`, as its
// window shows it: "Sale Invoice No. 13", "Purchase Invoice No. K-9" (a payment names a bill by
// its vendor invoice number, else its serial), "Purchase Bill No. 8" (a debit note).
QString namedCaption(const DocumentKind& settler, const SettledIdentity& named);

// "Sale Invoice No. 3 does not belong to Bilal Store.": `caption` names what a settling
// document names, `partyName` the document's party.
QString notOwnRefusal(const QString& caption, const QString& partyName);

// The one rule of what a settling document may name, as its save finds the book. A receipt's
// or payment's row named afresh, or brought out of cancellation, names one that stands for its
// party (goneSettledRefusal), never one that stands for another party only ("Sale Invoice No. 3
// does not belong to Bilal Store."); a row kept from a live save is not judged again.
// A return that is not cancelled, new, edited or brought out of cancellation alike: where its
// party holds a document of that serial, only its own as it stands will do, else it is told so
// in the party's own words ("Sale Invoice No. 12 of Ali Traders is dated 12-12-2026, not
// 11-12-2026.", "... is cancelled.", its vendor invoice number), but an earlier year's that this
// book keeps, or one its user said is an earlier year's (PerhapsEarlier: asked first by
// earlierYearQuestion; a naming kept from a live save is not asked again). Where its party holds
// none: another party's is refused ("does not belong to"), a serial no document of the year
// holds or an earlier year's date is saved; but where its window found what it names standing
// for the party a moment ago, it was deleted or changed meanwhile (goneSettledRefusal). `standing` is standingsOf
// `named`; `partyName` the settling document's party. Empty when it may be saved.
QString namingRefusal(const DocumentKind& settler, const SettledIdentity& named, const NamedStanding& standing,
                      const QString& partyName, Naming how);

// The question a return's save asks before naming a PerhapsEarlier invoice or bill, in the
// refusal's own words: "Sale Invoice No. 4 of Bano Stores is dated 01-07-2026. Save this return
// against an earlier year's Sale Invoice No. 4 of 30-06-2026?"; a bill's with the vendor invoice
// numbers of the one that stands in the way and of the one named ("Purchase Bill No. 1 of
// Karachi Mills is dated 05-08-2026, vendor invoice No. VI-1001. Save this return against an
// earlier year's Purchase Bill No. 1 of 20-06-2026, vendor invoice No. VI-900?"). Empty for any
// other standing.
QString earlierYearQuestion(const DocumentKind& settler, const SettledIdentity& named, const NamedStanding& standing,
                            const QString& partyName);

// The settlement rows naming `from`, cancelled documents' too (not its own rows), by serial.
std::vector<qint64> settlementRows(db::Connection& conn, const SettledIdentity& from);

// Moves the settlement rows `serials` of `ledger` to name `to` (serial, date and, on the payables
// side, vendor invoice number), and with them what their documents store of the identity they
// name, so that a later save of theirs writes the same and their printed notes show it: a credit
// note's invoice number and date, a debit note's bill serial, date and vendor invoice number, a
// receipt's or payment's list of what it settles, in its header and its ledger lines' descriptions.
// Meant inside the caller's transaction.
void carrySettlementRows(db::Connection& conn, AgingLedger ledger, const std::vector<qint64>& serials,
                         const SettledIdentity& to);

} // namespace vouchers

#pragma once
// What a document names, as one statement over many documents at once: the rule every look-up
// of an order number, every report of what was supplied against an order, every re-key's carry
// and the conversion questions (relatedDocuments) follow. A document names what it was made from
// by conversion, or what that was made from (an order's challan's invoice), whatever either party
// is now; a document made from none of that kind names what its typed reference named when it
// was saved, by key (TypedLinks: nameTypedReference), whatever was re-dated, re-keyed or entered
// since; one that named nothing then names ONE document by its reference field: of
// its own party and year, that the text names (unless a delete recorded that reference as naming
// the deleted document of that serial: forgetDeletedConversion), and of those (two orders of one
// customer order reference) the one its Dated box holds the date of, a live one before a
// cancelled one; where no date tells them apart (none of that date, no date, or two of that
// date), the live one saved first (lowest TranNo), else the one saved first. The look-up of a
// typed number fills the date of that same first live one, so a reference saved with the date the
// look-up filled names what the look-up found. A serial (a bill's purchase order number) is one
// document's in its kind and year, so by serial there is no choice to make.

#include "platform/db/Connection.h"

#include <QDate>
#include <QString>

#include <vector>

namespace vouchers {

// A reference field a user types that names a document of another kind.
struct TypedReference {
    QString column;       // the holder's column (a route's own name, never typed text)
    int namedKind = 0;    // the kind of the document it names
    // True: it names the serial (DocNo), blanks around it aside; false: the named document's
    // own `column`, compared without regard to case (a sale order's customer order reference).
    bool bySerial = true;
    QString dateColumn;           // the holder's box beside it: the named document's date, as text
    std::vector<int> holderKinds; // the kinds whose documents hold it
};

// A purchase bill's Purchase Order No. (D2) and its Dated: a purchase order's serial and date.
const TypedReference& purchaseOrderReference();
// An invoice's or a challan's P.O. No. (D1) and its Dated: a sale order's customer order
// reference and the order's date.
const TypedReference& saleOrderReference();
// Both, once.
const std::vector<const TypedReference*>& typedReferences();

// A piece of a statement with its values, in the order they bind.
struct SqlPart {
    QString sql;
    db::Params params;
};

// Which side a statement of pairs is read from, so that its plan does not depend on the book's
// statistics: from the holders (every supplying document of a year, each naming its document by
// one look-up of the key), or from the named documents (a few orders, each finding what may name
// it by the index on its reference, then asking each of those what it names).
enum class NamingDrive { Holders, Named };

// A document's date as it stood before a save that re-dated it: the rule asked as it named then.
struct DatedBefore {
    qint64 tranNo = 0;
    QDate date;
};

// The documents a statement asks about as holders: the FROM item that stands for h, and whether
// their keyed names are read first (the book's saved documents), or their reference is named
// anew by the rule as it reads now (a window's typing, a save deciding what it names).
struct Holders {
    SqlPart from{QStringLiteral("Transactions h"), {}};
    bool keyed = true;
};

// A statement of the pairs (HolderTranNo, NamedTranNo): each holder h with the document o of
// kind `ref.namedKind` that it names by the rule above. `holderWhere` is a condition on h,
// `namedWhere` one on o (the aliases h and o of Transactions' columns); each goes into every
// part of the statement. `holders` stands for h: by default every saved document, keyed; a
// look-up names one as typed by a row of values (holderRow). `drive` says which
// side the statement reads first: Named only where `namedWhere` narrows o to a few. A holder names
// one document by its reference, and by its links what it was made from (as a rule one); no pair
// comes twice. `before`: the rule as it named before that document's re-date.
SqlPart namedDocumentsSql(const TypedReference& ref, const SqlPart& holderWhere, const SqlPart& namedWhere,
                          const Holders& holders = {}, NamingDrive drive = NamingDrive::Holders, const DatedBefore* before = nullptr);

// The part of it that a reference field decides: the pairs of holders not made from a document
// of the kind by conversion with the one document their typed reference names: by its key where
// it named one at its save (keyed holders), else by its text.
SqlPart typedNamingSql(const TypedReference& ref, const SqlPart& holderWhere, const SqlPart& namedWhere,
                       const Holders& holders = {}, NamingDrive drive = NamingDrive::Holders, const DatedBefore* before = nullptr);

// The condition that the document whose key is the SQL expression `holder` was made by
// conversion from a document of kind `kind`, directly or through one between: such a holder
// names that one, not what its reference field reads.
QString madeFromKindSql(const QString& holder, int kind);

// The FROM item of one holder as a row of values: the saved document `tranNo` (0: not saved)
// of party `party` in year `fyId` holding `reference` in the column `ref.column`, as a window
// shows it before the save, and no date beside it (a look-up fills that): named anew, as typed.
Holders holderRow(const TypedReference& ref, qint64 tranNo, qint64 party, int fyId, const QString& reference);

// The typed reference (its kind's TypedReference) that documents of kind `holderKind` hold;
// nullptr for a kind holding none.
const TypedReference* typedReferenceHeldBy(int holderKind);

// What the saved document `tranNo` holds that decides what its typed reference names: the text,
// the date beside it, its party and year, as stored; empty for a document that holds none, or
// none yet (not saved).
QString typedReading(db::Connection& conn, qint64 tranNo);

// Inside the transaction that saved the document `tranNo`, after its header is written: what its
// typed reference names is kept by key. `anew` (its reading changed by the save, or a new
// document: the user typed it): named again by the rule as the book now reads; else a key it
// holds stays, and one that named nothing by key names now what its text names. Where it names
// nothing it keeps no key. `chosen`: the order its window's look-up found and held by key, still
// shown as the book holds it (the save checked so): that one is what it names.
void nameTypedReference(db::Connection& conn, qint64 tranNo, bool anew, qint64 chosen = 0);

// The reference of the document of alias `alias` that `ref` names, as text: its own `column`
// (a sale order's customer order reference), or its serial (a purchase order's). The trackings
// group and list orders by it.
QString namedReferenceSql(const TypedReference& ref, const QString& alias);

// The pairs the rule gives, kept (NamePairs): one row per saved document of a holding kind and
// what it names by the rule above as the book reads now, whatever its year or cancellation, kept
// by the book's triggers in the transaction of every write that can change them (the holder's
// reference, party, year or kind; its links, keys and forgotten references; an order of the
// kind written, re-keyed, re-dated, cancelled or deleted), so that a reader of a whole year's
// supplies reads the pairs instead of asking the rule of every holder.
//
// The pairs of the holders `holderWhere` selects with the documents `namedWhere` selects, as
// namedDocumentsSql gives them for the book's saved documents (keyed, as the book reads now), read
// from the kept pairs. `drive`: Named reads the pairs of the few documents `namedWhere` keeps.
SqlPart keptNamedDocumentsSql(const TypedReference& ref, const SqlPart& holderWhere, const SqlPart& namedWhere,
                              NamingDrive drive = NamingDrive::Holders);
// The pairs every saved holder of either reference names by the rule, fresh (HolderTranNo,
// NamedTranNo), followed by "%1" standing for a further condition that is empty: what
// NamePairs must equal.
QString freshNamePairsSql();
// The order trackings' lines, kept (TrackedOrderLines): one row per line of a group of live
// orders sharing their year, kind, party, reference (without regard to case), date and party
// name, and the line's serial, item and item name: what they order (In, Out) and what the
// supplying documents of that year that name one of the group's orders, each once, hold of the
// item, by the place of the holder's kind among its reference's holding kinds (Supplied1In ...
// Supplied3Out). Kept by the book's triggers on every write of an order, its lines, a supplying
// document's lines, cancellation, year or kind, and the pairs above.
// Fresh, followed by "%1" for an empty further condition: what the table must equal.
QString freshTrackedLinesSql();
// The kept table's columns in the same order.
QString keptTrackedLinesSql();
// The statement filling the kept table from nothing.
QString trackedLinesInsertSql();
// The schema script with the naming rule written into its triggers: each "{{rename: <SQL>}}"
// becomes the statements that name anew, in NamePairs, the holders whose keys the SELECT (or key
// expression) <SQL> gives; each "{{text-holders: <alias>}}" a SELECT of the holders whose typed
// text could name the document of alias <alias> (a trigger's new or old row of an order);
// "{{track: <SQL>}}" the statements that write anew the tracked lines of the groups whose keys the
// SELECT <SQL> gives, each "{{order-key: <alias>, <item>}}" the columns of such a key;
// "{{holder-kinds}}" and "{{order-kinds}}" the kinds holding a reference and the kinds named.
QString withNamingRules(const QString& script);

// A book made before the keys (TypedLinks): every saved holder not made from an order is given
// the key of what its text names by the rule. Inside the caller's transaction.
void nameTypedReferencesOfBook(db::Connection& conn);

// The upkeep of the kept pairs and lines that the writes made while it lives (inside the caller's
// transaction) would make, gathered and settled at once by settle(): each holder those writes
// queue named anew by one statement for all, each group written once, where a write of many
// rows (a re-key's carry to a thousand holders) would otherwise write an order's group again for
// every holder it gains or loses. Given up without settle() (a failure), it settles as it goes.
class GatheredNaming {
public:
    explicit GatheredNaming(db::Connection& conn);
    ~GatheredNaming();
    GatheredNaming(const GatheredNaming&) = delete;
    GatheredNaming& operator=(const GatheredNaming&) = delete;
    void settle();

private:
    db::Connection& m_conn;
    qint64 m_id = 0;
};

} // namespace vouchers

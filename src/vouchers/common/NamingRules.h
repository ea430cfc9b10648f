#pragma once
// What a document names, as one statement over many documents at once: the rule every look-up
// of an order number and every report of what was supplied against an order follows, the same
// that the conversion questions ask one document at a time (relatedDocuments). A document names
// what it was made from by conversion, or what that was made from (an order's challan's
// invoice), whatever either party is now; a document made from none of that kind names the one
// its reference field names, of its own party and year, unless a delete recorded that reference
// as naming the deleted document of that serial (forgetDeletedConversion).

#include "platform/db/Connection.h"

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

// A statement of the pairs (HolderTranNo, NamedTranNo): each holder h with the document o of
// kind `ref.namedKind` that it names by the rule above. `holderWhere` is a condition on h,
// `namedWhere` one on o (the aliases h and o of Transactions' columns); each goes into every
// part of the statement, so that its indexes serve whichever side is narrowed. `holders` is the
// FROM item that stands for h: by default every document; a look-up names one not saved yet by
// a row of values (TranNo, partycode2, fyid and the reference column). A holder may name more
// than one document (two orders of one customer order reference); no pair comes twice.
SqlPart namedDocumentsSql(const TypedReference& ref, const SqlPart& holderWhere, const SqlPart& namedWhere,
                          const SqlPart& holders = {QStringLiteral("Transactions h"), {}});

// The condition that the document whose key is the SQL expression `holder` was made by
// conversion from a document of kind `kind`, directly or through one between: such a holder
// names that one, not what its reference field reads.
QString madeFromKindSql(const QString& holder, int kind);

// The FROM item of one holder as a row of values: the saved document `tranNo` (0: not saved)
// of party `party` in year `fyId` holding `reference` in the column `ref.column`, as a window
// shows it before the save.
SqlPart holderRow(const TypedReference& ref, qint64 tranNo, qint64 party, int fyId, const QString& reference);

} // namespace vouchers

#pragma once
// What was made from what: the conversions between document kinds as data (which column of the
// source receives the target's serial, which column of the target keeps the source's), the
// table of links between the two documents' keys that every conversion writes, and the links
// an older book gets, when it is opened, from the marks and references its documents hold.

#include <QString>

#include <span>

namespace db {
class Connection;
}

namespace appdb {

// One conversion of a kind into another, by the columns of Transactions its documents print.
struct ConversionColumns {
    int source = 0;                // the kind converted
    int target = 0;                // the kind made from it
    const char* mark = "";         // the source's column that receives the target's serial
    const char* markDate = "";     // ... and its date; "" none
    const char* back = "";         // the target's column that keeps the source's serial; "" none
    const char* backDate = "";     // ... and its date; "" none
};

// Every conversion the program makes, once: a sale invoice into a delivery challan, a challan
// into a sale invoice, a sale order into a sale invoice and into a challan, a purchase order
// into a purchase bill.
std::span<const ConversionColumns> conversionColumns();

// The condition that the text column `column` (a route's own name, never typed text) names a
// serial, blanks around it aside as a window shows it, bound as the next parameter (a serial
// above 0). The book's index on what each reference column names (Transactions_NamesD2 …) serves
// it: a question never reads every document of a party.
QString namesSerialSql(const QString& column);
// The serial `column` names as an integer expression (0 when it names none), as those indexes
// hold it.
QString namedSerialSql(const QString& column);

// A book made before the links: the table is made, and filled in one transaction from what its
// documents hold: a source whose mark names a document of the target kind of its year made after
// it, and a target whose reference names a document of the source kind of its year made before
// it, are linked. True when the table was made. A book without the table of forgotten references
// gets it empty. Does nothing (two reads) on a book that has both.
bool ensureConversionLinks(db::Connection& conn);

// The book's version from which it keeps what typed order references named by key (TypedLinks).
inline constexpr int TypedLinksVersion = 18;
// A book of an earlier version: the table is made, and every saved document's typed order
// reference is given the key of what the naming rule says its text names today
// (vouchers::nameTypedReferencesOfBook), in one transaction. Does nothing on a book holding it.
void ensureTypedLinks(db::Connection& conn);

} // namespace appdb

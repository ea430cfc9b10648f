#pragma once
// What the sale and purchase reports and the item analyses share about a trade side: its
// document kinds, party type and account join, the criteria clauses over Transactions,
// Employees and (sale side) AccLevel3, and the pieces that negate a return's figures.

#include "db/DocumentKinds.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QString>

#include <cstdint>

namespace reports {

enum class TradeSide { Sale, Purchase };

struct TradeSideSpec {
    TradeSide side;
    appdb::KindSide kindSide;
    int invoiceKind;    // sale invoices or purchase bills
    int returnKind;     // their returns
    int partyMainType;  // 120 customers, 210 vendors
    bool accountJoin;   // the party's account row joins the statement (and drops a missing one)
    std::uint8_t saleOrPurchase; // Parent::SaleOrPurchase for the shared layouts: 3 sale, 1 purchase
    const char* invoicesName;    // the print data's group names
    const char* returnsName;
};

const TradeSideSpec& tradeSide(TradeSide side);

// The clauses of the ticked criteria (each " AND ...") with their values in order.
struct TradeFilter {
    QString where;
    db::Params params;
};

// Criteria clauses. The statements name Transactions, Employees and (sale side) AccLevel3 by
// their table names.
QString partyTypeClause(const TradeSideSpec& side);            // the party type's id
QString partyClause();                                         // the party's account code
QString employeeClause();                                      // the employee's id
QString departmentClause();                                    // the department's name
QString accountClause(const char* column);                     // Region1ID, Region2ID, SectorID
// Both period ends included; dates as the database keeps them.
void addPeriod(TradeFilter& filter, const QDate& from, const QDate& to);
// The same as a criterion's clause: appends the two dates to `params`.
QString periodClause(db::Params& params, const QDate& from, const QDate& to);

// Pieces the trade statements share: `expression` negated on the side's return kind, and the
// FROM part over Transactions, TranType, Employees and (sale side) the party's account.
QString tradeSigned(const TradeSideSpec& side, const QString& expression);
QString tradeFrom(const TradeSideSpec& side);

} // namespace reports

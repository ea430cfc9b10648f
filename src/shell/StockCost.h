#pragma once
// The weighted-average cost of stock, wherever the program values it: the inventory balances,
// the item-wise profit, the closing stock of the trial balance and the statements, the
// carry-forward of a year's stock, stock adjustments and the catalogue.
//
// An item valued at the weighted average (StockLevel3.ValuationType, not of the category
// "Service") costs the value of the goods it received from outside (opening stock, purchases,
// production, stock added by adjustment) over their quantity, counting the year's lines up to
// the date asked. A sale return or a transfer between locations does not move the cost: neither
// brings goods in at a cost of their own. With received lines whose quantity is 0 or less the
// cost is 0, except the year's opening lines when together they bring neither a quantity nor a
// value (an item sold out, carried into the next year as 0 cartons at 0.00): they receive
// nothing. Without any received line, the cost entered in the catalogue (valuationcost1, which
// the refresh leaves alone, so that a date's cost depends only on the book up to that date);
// every other item costs its stored cost (ValuationCost2).
//
// Each reader computes the cost for its own date, so that no window's figures depend on
// which window asked last.

#include "db/DocumentKinds.h"
#include "db/KeptTotals.h"
#include "platform/text/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace shell {

// The document kinds whose stock-in lines make the cost.
std::vector<int> costKinds();

struct CostDate {
    int fyId = 0;
    QDate date;          // null: every date of the year
    bool before = false; // the lines dated before `date`; else up to and including it
    appdb::CountedKinds invMove; // the login state's stock-movement filter: kinds it leaves out move no stock
};

// One row per item of the catalogue (every category), ItemCode and Cost, as of `when`; one item
// only when `itemCode` is given. To be joined on ItemCode; its values follow the query's order.
appdb::TotalsPart itemCostQuery(const CostDate& when, const QString& itemCode = {});

// The same for the items `itemCodes` names (every item when none).
appdb::TotalsPart itemCostsQuery(const CostDate& when, const QStringList& itemCodes);

// The costs of the items `itemCodes` names as of `when`, by code in upper case (codes are
// compared without case); a code that is no item has none. One query.
std::map<QString, double> itemCosts(db::Connection& conn, const QStringList& itemCodes, const CostDate& when);

// The cost of one item as of `when`; nullopt for a code that is no item.
std::optional<double> itemCost(db::Connection& conn, const QString& itemCode, const CostDate& when);

// The stored cost (ValuationCost2) of every item valued at the weighted average that received
// goods in year `fyId` up to `fyEnd`, brought to its cost of that day: the cost as it stands,
// which the shared item list shows. The cost as entered (valuationcost1) is not written. One statement in one transaction.
// Returns the number of items written.
int refreshWeightedCosts(db::Connection& conn, int fyId, const QDate& fyEnd, const appdb::CountedKinds& invMove);

// The value of `quantity` cartons at `cost` a carton: a money amount at the cent, rounded half
// away from zero. Each item's value of stock is this, wherever the program values stock.
text::Money stockValue(double quantity, double cost);

// An item's stock on hand and its value, as the closing stock counts it.
struct ItemStockValue {
    QString itemCode;
    double quantity = 0; // cartons, every location
    double cost = 0;     // itemCostQuery() of the same date
    text::Money value;   // stockValue(quantity, cost)
};

// The items outside the category "Service" that hold stock (holdsStock) as of `when`, every
// location, counted as the inventory balances count them (the kept totals of `when.invMove`
// kinds), each valued at its cost of the same date, in item-code order.
std::vector<ItemStockValue> itemStockValues(db::Connection& conn, const CostDate& when);

// The book's closing stock as of `when`: the sum of itemStockValues(), so that it equals the
// total the inventory balances show for every item up to that date.
text::Money closingStockValue(db::Connection& conn, const CostDate& when);

} // namespace shell

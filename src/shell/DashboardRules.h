#pragma once
// The welcome dashboard's daily figures, without windows: the day's net sales, the day's
// movement of the cash and bank, customer and supplier accounts, and the items at or below
// their reorder level. Each figure reads only non-cancelled documents of one financial year.

#include "db/DocumentKinds.h"
#include "platform/text/Money.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace shell {

// A figure as read: nullopt where the sum ran over no rows.
using Figure = std::optional<text::Money>;

// Sale invoices (31, 32) less sale returns (35) dated exactly `date`.
Figure daySales(db::Connection& conn, const QDate& date, int fyId);

// The account groups of the daily report, by the accounts' main type.
enum class AccountGroup {
    CashAndBanks, // main types 100 and 110
    Customers,    // 120
    Suppliers,    // 210
};

// Summed over every account of the group (debits less credits): the balance before the date,
// the debits and the credits dated on it, and the balance at its end. All four are nullopt
// when the group has no account; an account without lines counts 0.
struct GroupFigures {
    Figure opening;
    Figure debits;
    Figure credits;
    Figure current;
};
GroupFigures accountGroupFigures(db::Connection& conn, AccountGroup group, const QDate& date, int fyId);

// An item whose stock balance of the whole year is at or below its reorder level.
struct ReorderRow {
    QString itemCode;
    double balance = 0;
    double reorderLevel = 0;
    QString unit;
    QString itemName;
};
// Items that are neither services nor inactive and have stock lines in year `fyId` (of the
// kinds `invMove` counts) whose balance is at or below their
// reorder level, by item code. An item without any such line is not listed.
std::vector<ReorderRow> itemsBelowReorder(db::Connection& conn, int fyId, const appdb::CountedKinds& invMove);
int itemsBelowReorderCount(db::Connection& conn, int fyId, const appdb::CountedKinds& invMove);

// Everything the dashboard shows for one date.
struct DashboardFigures {
    Figure sales;
    GroupFigures cashAndBanks;
    GroupFigures customers;
    GroupFigures suppliers;
    int belowReorder = 0;
};
DashboardFigures dashboardFigures(db::Connection& conn, const QDate& date, int fyId,
                                  const appdb::CountedKinds& invMove);

// A figure as a label shows it: "NIL" for no value or zero (tested before the negation),
// else the currency symbol, a blank and the (negated) amount in whole units,
// "#,##0;(#,##0)".
QString showFigure(const Figure& value, const QString& currencySymbol, bool negated = false);
// "<n> Items", also for one item.
QString showItemCount(int count);

// The rights that let a user see each group of figures (the matching balance reports).
inline constexpr int SalesFiguresRight = 212;
inline constexpr int CashFiguresRight = 242;
inline constexpr int CustomerFiguresRight = 244;
inline constexpr int SupplierFiguresRight = 246;

} // namespace shell

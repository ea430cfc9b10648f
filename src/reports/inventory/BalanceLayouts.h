#pragma once
// The printed inventory balances, one family of four layouts: grouped by category and
// sub-category or listed for a code range, each with the quantities only or with the cost
// and value too. The value layouts are wider and print on landscape pages.

#include "platform/db/Connection.h"
#include "platform/report/HandOver.h"
#include "platform/report/Layout.h"
#include "reports/inventory/BalanceRules.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>

namespace reports {

enum class BalanceLayout {
    Quantities,      // StockBalRpt: grouped, quantities
    Values,          // StockBalRpt2: grouped, quantities, cost and value
    RangeQuantities, // StockBalRptRange: code range, quantities
    RangeValues,     // StockBalRptRange2: code range, quantities, cost and value
};

// The layout that prints `grouped` (all items or a category) or a range, with or without values.
BalanceLayout balanceLayoutFor(bool grouped, bool values);

report::Layout stockBalanceLayout(BalanceLayout which);

// What the layouts show besides their rows, as plain values from the form.
struct BalancePrintTexts {
    QString bizName;
    QString userName;
    QString currencySymbol;
    QDate from;
    QDate to;
    std::optional<QString> brand;    // the chosen brand's name; none: every brand
    std::optional<QString> location; // the chosen location's name; none: every location
};

report::HeaderCaptions stockBalanceCaptions(BalanceLayout which, const BalancePrintTexts& texts);

// The rows the layouts print for `request`: grouped by category and sub-category, or for a
// code range the rows of the grid; each value rounded as the grid rounds it, so that the
// printed sums equal the grid's. Throws db::Error when a statement fails.
std::shared_ptr<const report::DataSource> balancePrintData(db::Connection& conn, const BalanceRequest& request);

} // namespace reports

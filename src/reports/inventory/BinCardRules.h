#pragma once
// The inventory ledger (bin card) of one item without windows: the quantity brought forward
// to a period, the item's stock lines with their running quantity written in memory, and the
// totals of a run. Lines count as everywhere stock is counted (shell::countedStockLines).

#include "db/DocumentKinds.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "reports/common/ReportRules.h"

#include <QDate>
#include <QString>

#include <optional>

namespace reports {

struct BinRequest {
    int fyid = 0;
    appdb::CountedKinds invMove;       // LoginState::InvMove
    QString itemCode;      // compared with = on the NOCASE column
    bool location = false; // one location; else every line with a location (LocationID > 0)
    qint64 locationId = 0;
    bool period = false;
    QDate from;
    QDate to;
};

// In less out of the item's counted lines dated before `from` (of the location, when one is
// chosen); nullopt when there is no such line (the opening line stays empty, not 0.00).
std::optional<double> binOpening(db::Connection& conn, const BinRequest& request);

// The ledger lines, by date and then FlowId: TranNo, TranType, TranDate, TranRefLong,
// TranRefShort, Text1, StockIn, StockOut, Unit, Rate, GrossAmt, DiscRate, DiscAmt, ItemValue,
// Balance, LocationName. Only lines whose location exists are listed.
ReportQuery binQuery(const BinRequest& request);

struct BinRun {
    std::optional<double> opening; // with a period, when there were earlier lines
    double totalIn = 0;
    double totalOut = 0;
    double closing = 0;            // opening + in - out
    int lines = 0;
};

// Runs the ledger into `lines` (closed first when open) and writes each line's running
// quantity, starting from the opening quantity, into its Balance in memory only. Throws
// db::Error when a statement fails; `lines` is then closed.
BinRun runBin(db::Connection& conn, db::Recordset& lines, const BinRequest& request);

} // namespace reports

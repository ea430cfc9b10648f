#pragma once
// The bin cards of many items without windows: storing every counted stock line's running
// quantity (StockRunning) and the print data that reads those stored quantities back.

#include "db/DocumentKinds.h"
#include "platform/db/Connection.h"
#include "platform/report/DbSources.h"
#include "reports/common/ReportRules.h"

#include <QDate>
#include <QString>

#include <utility>

namespace reports {

// BinBalanceRefresh: stores in StockRunning under the year's filter for `invMove` (made when
// the year has none for its kinds), for every stock line that counts in year `fyid`
// (shell::countedStockLines with `invMove`), the item's quantity after that line over all
// locations: in less out of the item's counted lines up to and including it, by date and then
// FlowId. A filter new to the year, or with no item's last line kept, is written whole; under
// one kept before, only the items named stale since its last store are read (ItemStale, which
// it hands on to the year's other filters, and its own ItemFilterStale), their lines that no
// longer count lose their quantities, and their last counted lines are kept for the lines
// written next, which carry their quantities on as they are written. When more than a quarter
// of the kept items are stale, the year's lines are read whole instead, as the cheaper of the
// two. Either way only the quantities that are new or differ are written, and the items read
// have their largest and smallest quantity by month and unit written again (ItemRunningMonth).
// One transaction: a
// failure changes nothing and throws db::Error. Returns the lines whose stored quantity is new
// or changed.
int BinBalanceRefresh(db::Connection& conn, int fyid, const appdb::CountedKinds& invMove);

// Which items the bin cards are printed for (never the "Service" category).
struct MultiBinRequest {
    enum class Items { All, Category, SubCategory, Range };

    int fyid = 0;
    appdb::CountedKinds invMove;
    bool period = false; // lines inside from..to; else the whole year
    QDate from;          // the brought-forward quantity counts lines before it, with or without a period
    QDate to;
    // Without a period, the first and last dates of the year's documents (yearDocumentDates):
    // the whole year is read as the period between them is. Left invalid, or where a document
    // of the year has no date, its lines are read without a range of dates.
    QDate yearFirst;
    QDate yearLast;
    Items items = Items::All;
    QString code;   // the category or sub-category id, or the range's first item code
    QString codeTo; // the range's last item code (both ends included, compared as text)
};

// A row for each line multiBinLinesQuery prints and for the chosen items' other lines of those
// dates (other years', cancelled, not counted in stock): at least as many rows as the cards
// print, cheap to count, so that cards judged cheap to read whole by it are.
ReportQuery multiBinLinesCounted(const MultiBinRequest& r);

// The print data, read a step at a time (report::SteppedChapterSource), each statement in
// item code order: the count of the chosen items; one row per chosen item by code: ItemNo
// (1, 2, ... in that order), ItemCode, ItemName, InvName (code, three blanks, name),
// OpBalance (counted lines before `from`, 0 without any), ClBalance (the stored running
// quantity of the item's last counted line in the period by date and FlowId, else
// OpBalance); and the items' counted lines in the period whose location exists, by item,
// date and FlowId (ItemNo, their item's, then TranNo, TranDate, TranRefShort, Text1,
// ItemCode, StockIn, StockOut, Unit, Rate, GrossAmt, DiscRate, DiscAmt, ItemValue, Balance,
// LocationName), the chapter ChildCmd of their item's row.
ReportQuery multiBinCountQuery(const MultiBinRequest& request);
// What the cards are sized to before their first page (report::Told), each far cheaper than the
// lines: the party texts and references (Text1, TranRefShort) of the year's counted documents
// dated in the printed dates that have a line of a chosen item, never a service's (every item
// chosen: of a kind with stock lines in the year, and not of services alone); the first and
// last printed dates; each chosen item's quantities in and out over the printed dates, as its
// card sums them (ItemNo, StockIn, StockOut: the whole months from the kept totals, a month cut
// by the period from its lines; no line prints more); the largest and smallest stored running
// quantity and every unit of the printed lines (Balance, Unit: the whole months from the
// figures the store keeps by month, a month cut by the period, and an item stale since the
// store, from their lines).
report::Told multiBinTold(const MultiBinRequest& request);
ReportQuery multiBinItemsQuery(const MultiBinRequest& request);
ReportQuery multiBinLinesQuery(const MultiBinRequest& request);

} // namespace reports

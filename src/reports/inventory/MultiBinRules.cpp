#include "reports/inventory/MultiBinRules.h"

#include "db/KeptTotals.h"
#include "platform/db/Value.h"
#include "reports/common/ReportRules.h"
#include "shell/StockBalance.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace reports {

namespace {

QVariant iso(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

// The chosen items as a condition on StockLevel3, with its values appended to `params`.
QString itemCondition(const MultiBinRequest& r, db::Params& params)
{
    QString where = QStringLiteral("StockLevel3.CatID <> 'Service'");
    switch (r.items) {
    case MultiBinRequest::Items::All:
        break;
    case MultiBinRequest::Items::Category:
        where += QStringLiteral(" AND StockLevel3.CatID = ?");
        params << r.code;
        break;
    case MultiBinRequest::Items::SubCategory:
        where += QStringLiteral(" AND StockLevel3.SubCatID = ?");
        params << r.code;
        break;
    case MultiBinRequest::Items::Range:
        where += QStringLiteral(" AND StockLevel3.ItemCode >= ? AND StockLevel3.ItemCode <= ?");
        params << r.code << r.codeTo;
        break;
    }
    return where;
}

// The chosen items numbered in code order as the book orders codes: ItemCode, ItemNo (1 for
// the first). The print relates each line to its item's card by this number.
QString numberedItems(const MultiBinRequest& r, db::Params& params)
{
    return QStringLiteral("SELECT ItemCode, ROW_NUMBER() OVER (ORDER BY ItemCode) AS ItemNo FROM StockLevel3 WHERE ")
        + itemCondition(r, params);
}

// A counted stock line as the store works on it.
struct BinLine {
    qint64 flowId = 0;
    double quantity = 0; // in less out; once worked out, the item's quantity through the line
    int item = 0;        // the item, its codes compared as the book compares them
    int date = -1;       // the document's date among the lines' dates in order; -1: none
    int unit = 0;        // the unit the line was saved with, among the lines' units
};

struct BinLines {
    std::vector<BinLine> lines;
    std::vector<QString> dates; // in order
    std::vector<int> months;    // each date's month among monthNames
    std::vector<QString> monthNames;
};

// The largest and smallest running quantity of an item's lines of one month and unit, and one
// of those lines, whose item code and unit the kept row takes as written.
struct MonthFigure {
    qint64 flowId = 0;
    int item = 0;
    int month = -1; // among BinLines::monthNames; -1: undated
    int unit = 0;
    double most = 0;
    double least = 0;
};

// Keys looked up by a view of a row's bytes, without a copy for each row.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using TextIds = std::unordered_map<std::string, int, TextHash, std::equal_to<>>;

int idOf(TextIds& ids, std::string_view key)
{
    const auto found = ids.find(key);
    if (found != ids.end())
        return found->second;
    const int id = int(ids.size());
    ids.emplace(std::string(key), id);
    return id;
}

std::string_view view(QByteArrayView bytes)
{
    return std::string_view(bytes.data(), std::size_t(bytes.size()));
}

// The lines `sql` reads (FlowId, ItemCode, TranDate, StockLineBalance, Unit), in any order,
// about `expected` of them.
BinLines readBinLines(db::Connection& conn, const QString& sql, const db::Params& params, qint64 expected)
{
    BinLines r;
    r.lines.reserve(std::size_t(std::max<qint64>(expected, 0)));
    TextIds spellings;
    TextIds items;
    std::vector<int> itemOfSpelling;
    TextIds dates;
    TextIds units;
    // A document's lines come together and share its date.
    std::string lastDateText;
    int lastDate = -1;
    db::RowReader rows(conn, sql, params);
    while (rows.step()) {
        BinLine line;
        line.flowId = rows.integer(0);
        const std::string_view code = view(rows.text(1));
        const int spelling = idOf(spellings, code);
        if (spelling == int(itemOfSpelling.size())) {
            // An item's codes are one item whatever the case of their ASCII letters (NOCASE).
            std::string folded(code);
            for (char& c : folded) {
                if (c >= 'A' && c <= 'Z')
                    c = char(c - 'A' + 'a');
            }
            itemOfSpelling.push_back(idOf(items, folded));
        }
        line.item = itemOfSpelling[std::size_t(spelling)];
        if (!rows.isNull(2)) {
            const std::string_view date = view(rows.text(2));
            if (lastDate < 0 || date != lastDateText) {
                lastDateText.assign(date);
                lastDate = idOf(dates, date);
            }
            line.date = lastDate;
        }
        line.quantity = rows.real(3);
        line.unit = rows.isNull(4) ? idOf(units, {}) : idOf(units, view(rows.text(4)));
        r.lines.push_back(line);
    }
    // The dates ranked as the book orders them: as text, byte by byte.
    std::vector<const std::string*> byId(dates.size());
    for (const auto& [text, id] : dates)
        byId[std::size_t(id)] = &text;
    std::vector<int> order(dates.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return *byId[std::size_t(a)] < *byId[std::size_t(b)]; });
    std::vector<int> rank(dates.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        rank[std::size_t(order[i])] = int(i);
        const std::string& text = *byId[std::size_t(order[i])];
        r.dates.push_back(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    for (BinLine& line : r.lines) {
        if (line.date >= 0)
            line.date = rank[std::size_t(line.date)];
    }
    TextIds months;
    for (const QString& date : r.dates) {
        const QString month = date.left(7);
        const int id = idOf(months, month.toStdString());
        if (id == int(r.monthNames.size()))
            r.monthNames.push_back(month);
        r.months.push_back(id);
    }
    return r;
}

// Each line's quantity made its item's through it, the item's lines taken by date (none
// first) and then FlowId, added up one by one from 0 as SQL's SUM adds them; the lines left
// in FlowId order. Returns each item's last line; `figures` gets each item's figures by month
// and unit, in the months of `months` (by the lines' dates).
std::vector<BinLine> addUpByItem(std::vector<BinLine>& lines, const std::vector<int>& months,
                                 std::vector<MonthFigure>& figures)
{
    std::sort(lines.begin(), lines.end(), [](const BinLine& a, const BinLine& b) {
        return std::tie(a.item, a.date, a.flowId) < std::tie(b.item, b.date, b.flowId);
    });
    std::vector<BinLine> last;
    double running = 0;
    // The figures of the item and month at hand, one a unit (mostly one in all).
    std::size_t monthFrom = figures.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const BinLine& line = lines[i];
        if (i == 0 || line.item != lines[i - 1].item)
            running = 0;
        running += line.quantity;
        lines[i].quantity = running;
        const int month = line.date < 0 ? -1 : months[std::size_t(line.date)];
        if (monthFrom == figures.size() || figures[monthFrom].item != line.item || figures[monthFrom].month != month)
            monthFrom = figures.size();
        auto f = std::find_if(figures.begin() + std::ptrdiff_t(monthFrom), figures.end(),
                              [&](const MonthFigure& m) { return m.unit == line.unit; });
        if (f == figures.end())
            figures.push_back({line.flowId, line.item, month, line.unit, running, running});
        else {
            f->most = std::max(f->most, running);
            f->least = std::min(f->least, running);
        }
        if (i + 1 == lines.size() || lines[i + 1].item != line.item)
            last.push_back(lines[i]);
    }
    std::sort(lines.begin(), lines.end(), [](const BinLine& a, const BinLine& b) { return a.flowId < b.flowId; });
    return last;
}

} // namespace

int BinBalanceRefresh(db::Connection& conn, int fyid, const appdb::CountedKinds& invMove)
{
    // The quantities are kept per filter: a filter new to the year, or with nothing kept (as
    // after an upgrade), is written whole; under one kept before, only the items named stale
    // since its last store are read, and of their lines only those whose quantity differs are
    // written, so going back to an earlier filter, or a second opening on an unchanged book,
    // writes nothing.
    db::Transaction t(conn);
    const QString key = shell::runningFilterKey(invMove);
    QVariant set = conn.scalar(QStringLiteral("SELECT SetId FROM ItemRunningFilter WHERE fyid = ? AND IFNULL(Kinds, '*') = ?"),
                               {fyid, key});
    if (set.isNull()) {
        conn.execute(QStringLiteral("INSERT INTO ItemRunningFilter (fyid, InvMove, Kinds) VALUES (?, ?, ?)"),
                     {fyid, invMove.sql(QStringLiteral("Transactions")), invMove.storedKinds()});
        set = conn.lastInsertId();
    }
    // Named stale for every filter of the year, or for this one alone.
    const QString stale = QStringLiteral("(SELECT ItemCode FROM ItemStale WHERE fyid = ?1 UNION "
                                         "SELECT ItemCode FROM ItemFilterStale WHERE SetId = ?2)");
    const db::Params both{fyid, set};
    const qint64 staleItems = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + stale, both).toLongLong();
    // Every item with counted lines has its last line kept unless it is stale: a filter
    // without any (new, or set by the login after an upgrade) has nothing kept to compare.
    const qint64 keptItems = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ItemRunning WHERE SetId = ?"), {set}).toLongLong();
    const bool whole = keptItems == 0;
    if (!whole && staleItems == 0) {
        t.commit();
        return 0;
    }
    // A few stale items are read by the items' index. Many (a year of entries dated back or
    // edited names most of them) are read as a new filter is, the year's counted lines through
    // the documents: reading each stale item's lines by its index costs many times that (a
    // random seek per line).
    const bool rewrite = whole || staleItems * 4 > keptItems;
    // The memory for a year's lines taken at once, for about as many as its counted documents
    // hold at the book's stock lines a document: grown as they come, they would be copied
    // several times over.
    const qint64 expected = rewrite ? conn.scalar(QStringLiteral("SELECT COUNT(*) * IFNULL((SELECT MAX(FlowId) FROM StockFlow), 0) "
                                                                 "/ IFNULL(NULLIF((SELECT MAX(TranNo) FROM Transactions), 0), 1) "
                                                                 "FROM Transactions WHERE Transactions.FYID = ? AND Transactions.Cancel = 0")
                                                      + invMove.sql(QStringLiteral("Transactions")),
                                                  {fyid})
                                          .toLongLong()
                                    : 0;
    // The lines read once, unsorted, and added up here: a window function over them would sort
    // a year's lines by their item codes as text, several times the read.
    BinLines read = readBinLines(conn,
                                 QStringLiteral("SELECT StockFlow.FlowId, StockFlow.ItemCode, Transactions.TranDate, ")
                                     + QLatin1String(shell::StockLineBalance) + QStringLiteral(", StockFlow.Unit ")
                                     + shell::countedStockLines(invMove, rewrite ? QString()
                                                                                 : QStringLiteral("StockFlow.ItemCode IN ") + stale),
                                 rewrite ? db::Params{fyid} : both, expected);
    std::vector<BinLine>& lines = read.lines;
    std::vector<MonthFigure> figures;
    const std::vector<BinLine> last = addUpByItem(lines, read.months, figures);
    // What the store writes: the lines whose quantity is new or changed; a quantity kept for a
    // line that no longer counts goes.
    int written = 0;
    std::vector<std::size_t> differing; // lines to write, by FlowId
    std::vector<qint64> gone;
    if (rewrite) {
        // One pass over the year's kept quantities in the table's order, each compared with its
        // line's in place and rewritten there where it differs: reading them apart first and
        // then writing them again costs twice that. A kept quantity without a line is left for
        // the deletes below, and a line without one is new.
        std::vector<bool> kept(lines.size());
        std::size_t near = 0;
        const db::SqlFunction quantity{"BinQuantity", 2, [&](const db::FunctionArguments& a) -> QVariant {
            const qint64 flowId = a.integer(0);
            // Asked in FlowId order, as the lines are held: the line asked last, or the next.
            std::size_t i = near;
            if (i + 1 < lines.size() && lines[i].flowId != flowId && lines[i + 1].flowId == flowId)
                ++i;
            if (i >= lines.size() || lines[i].flowId != flowId)
                i = std::size_t(std::lower_bound(lines.begin(), lines.end(), flowId,
                                                 [](const BinLine& l, qint64 id) { return l.flowId < id; })
                                - lines.begin());
            if (i < lines.size() && lines[i].flowId == flowId) {
                near = i;
                kept[i] = true;
                return lines[i].quantity;
            }
            gone.push_back(flowId);
            return a.real(1);
        }};
        written = conn.execute(QStringLiteral("UPDATE StockRunning SET Running = BinQuantity(FlowId, Running) "
                                              "WHERE SetId = ? AND Running IS NOT BinQuantity(FlowId, Running)"),
                               {set}, quantity);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!kept[i])
                differing.push_back(i);
        }
        std::sort(gone.begin(), gone.end());
        gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    } else {
        // The few stale items' kept quantities (with those of their lines that no longer
        // count), compared with their lines by FlowId.
        std::vector<std::pair<qint64, double>> kept;
        db::RowReader rows(conn,
                           QStringLiteral("SELECT FlowId, Running FROM StockRunning WHERE SetId = ?2 AND FlowId IN "
                                          "(SELECT FlowId FROM StockFlow WHERE ItemCode IN ")
                               + stale + QStringLiteral(") ORDER BY FlowId"),
                           both);
        while (rows.step())
            kept.emplace_back(rows.integer(0), rows.real(1));
        for (std::size_t i = 0, k = 0; i < lines.size() || k < kept.size();) {
            if (k == kept.size() || (i < lines.size() && lines[i].flowId < kept[k].first)) {
                differing.push_back(i++);
            } else if (i == lines.size() || kept[k].first < lines[i].flowId) {
                gone.push_back(kept[k++].first);
            } else {
                if (lines[i].quantity != kept[k].second)
                    differing.push_back(i);
                ++i;
                ++k;
            }
        }
    }
    db::RowBatches remove(conn, QStringLiteral("DELETE FROM StockRunning WHERE (SetId, FlowId) IN (VALUES %1)"), 2);
    for (const qint64 flowId : gone)
        remove.add({set, flowId});
    remove.finish();
    db::RowBatches write(conn, QStringLiteral("INSERT INTO StockRunning (SetId, FlowId, Running) VALUES %1 "
                                              "ON CONFLICT (SetId, FlowId) DO UPDATE SET Running = excluded.Running"),
                         3);
    for (const std::size_t i : differing)
        write.add({set, lines[i].flowId, lines[i].quantity});
    write.finish();
    written += int(differing.size());
    // A table's rows of the set: all of them on a rewrite, else the stale items'.
    const auto clearSet = [&](const QString& table) {
        if (rewrite)
            conn.execute(QStringLiteral("DELETE FROM %1 WHERE SetId = ?").arg(table), {set});
        else
            conn.execute(QStringLiteral("DELETE FROM %1 WHERE SetId = ?2 AND ItemCode IN ").arg(table) + stale, both);
    };
    // The items' last counted lines, from which later lines carry their quantities on.
    clearSet(QStringLiteral("ItemRunning"));
    // Under its code as the last line spells it.
    db::RowBatches lasts(conn,
                         QStringLiteral("INSERT INTO ItemRunning (SetId, ItemCode, TranDate, FlowId, Running) "
                                        "SELECT l.column1, f.ItemCode, l.column3, l.column2, l.column4 FROM (VALUES %1) AS l "
                                        "JOIN StockFlow f ON f.FlowId = l.column2"),
                         4);
    for (const BinLine& line : last)
        lasts.add({set, line.flowId, line.date < 0 ? QVariant() : QVariant(read.dates[std::size_t(line.date)]),
                   line.quantity});
    lasts.finish();
    // The items' figures by month and unit, under their codes and units as a line of theirs
    // spells them.
    clearSet(QStringLiteral("ItemRunningMonth"));
    db::RowBatches monthly(conn,
                           QStringLiteral("INSERT INTO ItemRunningMonth (SetId, ItemCode, Month, Unit, Most, Least) "
                                          "SELECT l.column1, f.ItemCode, l.column3, IFNULL(f.Unit, ''), l.column4, l.column5 "
                                          "FROM (VALUES %1) AS l JOIN StockFlow f ON f.FlowId = l.column2"),
                           5);
    const QString undated = QStringLiteral("~");
    for (const MonthFigure& f : figures)
        monthly.add({set, f.flowId, f.month < 0 ? undated : read.monthNames[std::size_t(f.month)], f.most, f.least});
    monthly.finish();
    // What was stale under every filter of the year stays so for the others.
    conn.execute(QStringLiteral("INSERT OR IGNORE INTO ItemFilterStale (SetId, ItemCode) SELECT k.SetId, s.ItemCode "
                                "FROM ItemStale s JOIN ItemRunningFilter k ON k.fyid = s.fyid "
                                "WHERE s.fyid = ?1 AND k.SetId <> ?2"),
                 both);
    conn.execute(QStringLiteral("DELETE FROM ItemStale WHERE fyid = ?"), {fyid});
    conn.execute(QStringLiteral("DELETE FROM ItemFilterStale WHERE SetId = ?"), {set});
    t.commit();
    return written;
}

namespace {

// The dates the printed lines lie between: the period's, or the whole year's first and last
// (its lines read as a period's, by item and date); none for a year with an undated document.
std::optional<std::pair<QDate, QDate>> printedDates(const MultiBinRequest& r)
{
    return periodOrYearDates(r.period, r.from, r.to, r.yearFirst, r.yearLast);
}

// The condition on StockFlow.LineDate of the printed lines, its values appended to `params`.
QString printedDatesCondition(const MultiBinRequest& r, db::Params& params)
{
    return datesCondition(QStringLiteral("StockFlow.LineDate"), printedDates(r), params);
}

// Whether the item of StockLevel3's row has a counted line (year and kinds of `r`) in the
// months from `first` to `last` (either end left invalid: open), by the kept totals alone (a
// few rows under the item's key), its values appended to `params`. An item without one is
// passed over at once instead of its every line being read to find none: on a book whose
// items each count only some kinds, most of a card's time.
QString countedInMonths(const MultiBinRequest& r, const QDate& first, const QDate& last, db::Params& params)
{
    QString sql = QStringLiteral("EXISTS (SELECT 1 FROM ItemTotals WHERE ItemTotals.fyid = ? AND "
                                 "ItemTotals.ItemCode = StockLevel3.ItemCode AND ItemTotals.Lines > 0")
        + r.invMove.sql(QStringLiteral("ItemTotals"));
    params << r.fyid;
    // The month of an undated line ('~') sorts after every month.
    if (first.isValid()) {
        sql += QStringLiteral(" AND ItemTotals.Month >= ?");
        params << first.toString(QStringLiteral("yyyy-MM"));
    }
    if (last.isValid()) {
        sql += QStringLiteral(" AND ItemTotals.Month <= ?");
        params << last.toString(QStringLiteral("yyyy-MM"));
    }
    return sql + QLatin1Char(')');
}

// The same over the printed dates' months (every month, undated too, where there are none).
QString countedInPrintedMonths(const MultiBinRequest& r, db::Params& params)
{
    const auto dates = printedDates(r);
    return dates ? countedInMonths(r, dates->first, dates->second, params) : countedInMonths(r, {}, {}, params);
}

} // namespace

// The lines a bin card prints of the item in StockLevel3's row (the FROM after StockLevel3
// and the WHERE).
static QString printedLines(const MultiBinRequest& r, db::Params& params)
{
    QString sql = QStringLiteral("StockFlow CROSS JOIN Transactions ON Transactions.TranNo = StockFlow.TranNo "
                                 "INNER JOIN TranType ON TranType.TranType = Transactions.TranType "
                                 "INNER JOIN StockLocation ON StockLocation.LocationID = StockFlow.LocationID "
                                 "WHERE StockFlow.ItemCode = StockLevel3.ItemCode AND Transactions.FYID = ? "
                                 "AND Transactions.Cancel = 0")
        + r.invMove.sql(QStringLiteral("Transactions"));
    params << r.fyid;
    return sql + printedDatesCondition(r, params);
}

// The chapter's lines are reached item by item in code order (the items' key, then each
// item's lines by date and FlowId from StockFlow_ItemDate), so that they stream in the print's
// order, unsorted: the first page waits only for its own lines. CROSS JOIN keeps that order of
// the loops. Each line carries its item's number, looked up once per line among the chosen
// items numbered as the items' rows are.
ReportQuery multiBinLinesQuery(const MultiBinRequest& r)
{
    ReportQuery q;
    q.sql = QStringLiteral("WITH Chosen AS MATERIALIZED (") + numberedItems(r, q.params)
        + QStringLiteral(") SELECT (SELECT Chosen.ItemNo FROM Chosen WHERE Chosen.ItemCode = StockLevel3.ItemCode) AS ItemNo, "
                         "Transactions.TranNo, Transactions.TranDate, %1 AS TranRefShort, Transactions.Text1, "
                           "StockFlow.ItemCode, StockFlow.StockIn, StockFlow.StockOut, StockFlow.Unit, StockFlow.Rate, "
                           "StockFlow.GrossAmt, StockFlow.DiscRate, StockFlow.DiscAmt, StockFlow.ItemValue, %2 AS Balance, "
                           "StockLocation.LocationName FROM StockLevel3 CROSS JOIN ")
                .arg(TranRefShort(QStringLiteral("TranType"), QStringLiteral("Transactions")),
                     shell::storedRunningQuantity(r.invMove, QString::number(r.fyid)));
    // Each part apart, so that the parameters follow the text's order.
    q.sql += printedLines(r, q.params);
    q.sql += QStringLiteral(" AND ") + itemCondition(r, q.params);
    q.sql += QStringLiteral(" AND ") + countedInPrintedMonths(r, q.params)
        + QStringLiteral(" ORDER BY StockLevel3.ItemCode, StockFlow.LineDate, StockFlow.FlowId");
    return q;
}

ReportQuery multiBinItemsQuery(const MultiBinRequest& r)
{
    // Each item's row is worked out from a few of its lines, found backwards by the items'
    // date index, never from all of them: the brought-forward quantity is the stored running
    // quantity of the last counted line before the first day (the sum of those lines where
    // none is stored; 0 without any), the closing one that of the last line printed (none:
    // brought forward). An item the kept totals show without a counted line in those months
    // has neither, and none of its lines is read.
    const QString ofItem = QStringLiteral("StockFlow.ItemCode = StockLevel3.ItemCode");
    const QString running = shell::storedRunningQuantity(r.invMove, QString::number(r.fyid));
    const QString last = QStringLiteral(" ORDER BY StockFlow.LineDate DESC, StockFlow.FlowId DESC LIMIT 1)");
    const QString before = ofItem + QStringLiteral(" AND StockFlow.LineDate < ?");
    ReportQuery q;
    // The values in the text's order: the numbering, the opening's, the closing's, the items'.
    // The items are numbered apart (codes only): a window function over these rows would work
    // out every item's quantities before the first row came.
    const QString numbering = numberedItems(r, q.params);
    const QString openingCounted = countedInMonths(r, {}, r.from, q.params);
    q.params << r.fyid << iso(r.from) << r.fyid << iso(r.from);
    const QString opening = QStringLiteral("CASE WHEN ") + openingCounted + QStringLiteral(" THEN COALESCE((SELECT ")
        + running + QLatin1Char(' ') + shell::countedStockLines(r.invMove, before) + last
        + QStringLiteral(", (SELECT IFNULL(") + QLatin1String(shell::StockBalanceSum) + QStringLiteral(", 0) ")
        + shell::countedStockLines(r.invMove, before) + QStringLiteral(")) ELSE 0 END");
    const QString closingCounted = countedInPrintedMonths(r, q.params);
    q.params << r.fyid;
    const QString closing = ofItem + printedDatesCondition(r, q.params);
    const QString items = itemCondition(r, q.params);
    q.sql = QStringLiteral("WITH Chosen AS MATERIALIZED (") + numbering
        + QStringLiteral(") SELECT (SELECT Chosen.ItemNo FROM Chosen WHERE Chosen.ItemCode = Item.ItemCode) AS ItemNo, "
                         "ItemCode, ItemName, InvName, OpBalance, "
                         "IFNULL(LastBalance, OpBalance) AS ClBalance FROM (SELECT StockLevel3.ItemCode, StockLevel3.ItemName, "
                           "IFNULL(StockLevel3.ItemCode, '') || '   ' || IFNULL(StockLevel3.ItemName, '') AS InvName, ")
        + opening + QStringLiteral(" AS OpBalance, CASE WHEN ") + closingCounted + QStringLiteral(" THEN (SELECT ")
        + running + QLatin1Char(' ') + shell::countedStockLines(r.invMove, closing) + last
        + QStringLiteral(" END AS LastBalance FROM StockLevel3 WHERE ") + items + QStringLiteral(") AS Item ORDER BY ItemCode");
    return q;
}

ReportQuery multiBinLinesCounted(const MultiBinRequest& r)
{
    // The chosen items' lines of the printed dates by the items' date index alone: no document
    // is read for its year, kind or cancel, so a few thousand are counted in a millisecond or two.
    ReportQuery q;
    q.sql = QStringLiteral("SELECT 1 FROM StockLevel3 CROSS JOIN StockFlow ON StockFlow.ItemCode = StockLevel3.ItemCode "
                           "WHERE ") + itemCondition(r, q.params);
    q.sql += printedDatesCondition(r, q.params);
    return q;
}

namespace {

// Rows Balance and Unit holding the largest and smallest stored running quantity, and every
// unit, of the lines the cards print: of each chosen item's whole months printed, its kept
// figures (ItemRunningMonth); of the days of a month the period cuts, and of an item stale
// under the filter (its figures not yet stored again), its lines themselves. The whole year
// is whole months alone: no line of the year lies outside its printed dates.
report::SourceQuery balancesAndUnits(const MultiBinRequest& r)
{
    const appdb::MonthsCut cut = r.period ? appdb::monthsCut(r.from, r.to) : appdb::MonthsCut();
    report::SourceQuery q;
    q.sql = QStringLiteral("WITH Chosen AS MATERIALIZED (SELECT StockLevel3.ItemCode FROM StockLevel3 WHERE ")
        + itemCondition(r, q.params)
        + QStringLiteral("), S AS MATERIALIZED (SELECT (SELECT k.SetId FROM ItemRunningFilter k WHERE k.fyid = ? "
                         "AND IFNULL(k.Kinds, '*') = ?) AS SetId), Fresh AS MATERIALIZED (SELECT c.ItemCode, S.SetId FROM "
                         "Chosen c CROSS JOIN S WHERE S.SetId IS NOT NULL AND NOT EXISTS (SELECT 1 FROM ItemStale a WHERE "
                         "a.fyid = ? AND a.ItemCode = c.ItemCode) AND NOT EXISTS (SELECT 1 FROM ItemFilterStale a WHERE "
                         "a.SetId = S.SetId AND a.ItemCode = c.ItemCode)) ");
    q.params << r.fyid << shell::runningFilterKey(r.invMove) << r.fyid;
    // The kept figures: each row's largest and its smallest.
    const QString kept = QStringLiteral("SELECT m.%1 AS Balance, NULLIF(m.Unit, '') AS Unit FROM Fresh c CROSS JOIN "
                                        "ItemRunningMonth m ON m.SetId = c.SetId AND m.ItemCode = c.ItemCode");
    for (const char* figure : {"Most", "Least"}) {
        if (figure[0] == 'L')
            q.sql += QStringLiteral(" UNION ALL ");
        q.sql += kept.arg(QLatin1String(figure)) + QStringLiteral(" WHERE 1") + cut.condition(QStringLiteral("m.Month"), q.params);
    }
    // A printed line's stored quantity and unit, the line "f" of document "t" (its location is
    // one of the book's: none in use is ever deleted, and looking for it would read each line's
    // row, where the document's index on the lines holds the rest).
    const QString line = QStringLiteral("SELECT (SELECT b.Running FROM StockRunning b WHERE b.SetId = (SELECT SetId FROM S) "
                                        "AND b.FlowId = f.FlowId) AS Balance, f.Unit AS Unit FROM ");
    const auto printed = [&](db::Params& params) {
        params << r.fyid;
        return QStringLiteral(" AND t.fyid = ? AND t.Cancel = 0") + r.invMove.sql(QStringLiteral("t"))
            + QStringLiteral(" AND t.TranType IN (SELECT TranType FROM TranType)");
    };
    for (const appdb::MonthsCut::Days& d : cut.days) {
        q.sql += QStringLiteral(" UNION ALL ") + line;
        if (r.items == MultiBinRequest::Items::All) {
            // Every item's lines of those days, by their documents' dates, each document's lines
            // read whole (not sought item by item) and a service's passed over.
            q.sql += QStringLiteral("Transactions t CROSS JOIN StockFlow f ON f.TranNo = t.TranNo WHERE t.TranDate >= ? "
                                    "AND t.TranDate <= ? AND +f.ItemCode IN (SELECT ItemCode FROM Chosen)");
        } else {
            q.sql += QStringLiteral("Chosen c CROSS JOIN StockFlow f ON f.ItemCode = c.ItemCode AND f.LineDate >= ? AND "
                                    "f.LineDate <= ? CROSS JOIN Transactions t ON t.TranNo = f.TranNo WHERE 1");
        }
        q.params << iso(d.from) << iso(d.to);
        q.sql += printed(q.params);
    }
    q.sql += QStringLiteral(" UNION ALL ") + line
        + QStringLiteral("Chosen c CROSS JOIN StockFlow f ON f.ItemCode = c.ItemCode CROSS JOIN Transactions t ON "
                         "t.TranNo = f.TranNo WHERE c.ItemCode NOT IN (SELECT ItemCode FROM Fresh)");
    q.sql += datesCondition(QStringLiteral("f.LineDate"), printedDates(r), q.params);
    q.sql += printed(q.params);
    return q;
}

} // namespace

report::Told multiBinTold(const MultiBinRequest& r)
{
    report::Told told;
    const auto dates = printedDates(r);
    {
        // The documents with a line on a card: a line of a chosen item, never of a service (a
        // document of services alone prints on no card). Where some items are chosen, each
        // document's lines are looked for by their index on the document (its first, mostly).
        // Where every item is, looking so through every document of the year would cost twice
        // the rest: the documents passed over are those of a kind without a stock line in the
        // year's kept totals (a receipt, where every kind counts) and those whose service
        // lines, found by the services' index on item and date, have no other line beside them.
        // Their references too (TranRefShort), from the same read.
        report::SourceQuery q;
        q.sql = QStringLiteral("SELECT Transactions.Text1 AS Text1, (SELECT %1 FROM TranType WHERE TranType.TranType = "
                               "Transactions.TranType) AS TranRefShort FROM Transactions WHERE Transactions.FYID = ? "
                               "AND Transactions.Cancel = 0")
                    .arg(TranRefShort(QStringLiteral("TranType"), QStringLiteral("Transactions")))
            + r.invMove.sql(QStringLiteral("Transactions"));
        q.params << r.fyid;
        q.sql += datesCondition(QStringLiteral("Transactions.TranDate"), dates, q.params);
        q.sql += QStringLiteral(" AND Transactions.TranType IN (SELECT TranType FROM TranType)");
        if (r.items == MultiBinRequest::Items::All) {
            q.sql += QStringLiteral(" AND Transactions.TranType IN (SELECT ItemTotals.TranType FROM ItemTotals WHERE "
                                    "ItemTotals.fyid = ? AND ItemTotals.Lines <> 0) AND Transactions.TranNo NOT IN "
                                    "(SELECT f.TranNo FROM StockLevel3 s CROSS JOIN StockFlow f ON f.ItemCode = s.ItemCode "
                                    "WHERE s.CatID = 'Service'");
            q.params << r.fyid;
            q.sql += datesCondition(QStringLiteral("f.LineDate"), dates, q.params);
            q.sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM StockFlow g WHERE g.TranNo = f.TranNo AND g.ItemCode "
                                    "NOT IN (SELECT i.ItemCode FROM StockLevel3 i WHERE i.CatID = 'Service')))");
        } else {
            q.sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM StockFlow CROSS JOIN StockLevel3 ON StockLevel3.ItemCode = "
                                    "StockFlow.ItemCode WHERE StockFlow.TranNo = Transactions.TranNo AND ")
                + itemCondition(r, q.params) + QLatin1Char(')');
        }
        told.push_back({{QStringLiteral("Text1"), QStringLiteral("TranRefShort")}, q});
    }
    if (dates)
        told.push_back({{QStringLiteral("TranDate")},
                        {QStringLiteral("SELECT ? AS TranDate UNION ALL SELECT ?"), {iso(dates->first), iso(dates->second)}}});
    {
        // Each item's quantities as its card sums them: the whole months from the kept totals,
        // a month the period cuts from its lines of the days printed (the whole year: every
        // month).
        const appdb::TotalsPart kept = r.period ? appdb::itemCartonsBetween(r.fyid, r.from, r.to, r.invMove)
                                                : appdb::itemCartonsBetween(r.fyid, {}, {}, r.invMove);
        report::SourceQuery q;
        q.params = kept.params;
        q.sql = QStringLiteral("SELECT StockLevel3.ItemCode AS ItemNo, SUM(k.CartonsIn) AS StockIn, SUM(k.CartonsOut) "
                               "AS StockOut FROM (%1) AS k CROSS JOIN StockLevel3 ON StockLevel3.ItemCode = k.ItemCode WHERE ")
                    .arg(kept.sql)
            + itemCondition(r, q.params) + QStringLiteral(" GROUP BY StockLevel3.ItemCode");
        told.push_back({{QStringLiteral("ItemNo"), QStringLiteral("StockIn"), QStringLiteral("StockOut")}, q});
    }
    told.push_back({{QStringLiteral("Balance"), QStringLiteral("Unit")}, balancesAndUnits(r)});
    return told;
}

ReportQuery multiBinCountQuery(const MultiBinRequest& r)
{
    ReportQuery q;
    q.sql = QStringLiteral("SELECT COUNT(*) FROM StockLevel3 WHERE ") + itemCondition(r, q.params);
    return q;
}

} // namespace reports

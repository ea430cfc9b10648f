/*
 * Holds the rules report forms share: SQL fragments for document references and date bounds, the
 * choice and wording of periods, exact column totals, and the lookup from a document kind to its
 * window. A form's query goes through openReportQuery(), which opens the rows, sums them through a
 * clone and only then hands them to the form's recordset. The drill tables are built from the
 * book's document kinds on first use and kept, and drillTarget() searches whichever table it is
 * given.
 */
#include "reports/common/ReportRules.h"

#include "db/DocumentKinds.h"
#include "platform/db/Value.h"
#include "platform/text/Format.h"

namespace reports {

QString TranRefShort(const QString& kinds, const QString& documents)
{
    // In SQL a null operand makes the whole || result null, so each part is defaulted on its own;
    // a missing serial still leaves the caption and its blank.
    return QStringLiteral("(IFNULL(%1.short,'') || ' ' || IFNULL(CAST(%2.DocNo AS TEXT),''))").arg(kinds, documents);
}

QString TranRefLong(const QString& kinds, const QString& documents)
{
    return QStringLiteral("(IFNULL(%1.Name,'') || ' No. ' || IFNULL(CAST(%2.DocNo AS TEXT),''))").arg(kinds, documents);
}

std::pair<QDate, QDate> yearDocumentDates(db::Connection& conn, int fyid)
{
    // Each kind's first and last date, and whether it has an undated document, are a few
    // steps in the index on year, cancel mark, kind and date (undated ones sort first): the
    // year's documents are never read.
    const QString ofKind = QStringLiteral("FROM Transactions t WHERE t.fyid = ?1 AND t.Cancel = 0 AND t.TranType = k.TranType");
    // The numbered ?1 lets the one bound year serve all three subqueries. The outer MIN and MAX
    // skip the nulls of kinds that have no documents.
    const auto row = conn.select(QStringLiteral("SELECT MIN((SELECT MIN(t.TranDate) %1)), MAX((SELECT MAX(t.TranDate) %1)), "
                                                "MAX(EXISTS (SELECT 1 %1 AND t.TranDate IS NULL)) FROM TranType k")
                                     .arg(ofKind),
                                 {fyid});
    if (row.rows.empty() || db::value::toInteger(row.rows[0][2]) != 0)
        return {};
    // A year without documents yields nulls, whose empty text parses to invalid dates.
    return {QDate::fromString(row.rows[0][0].toString(), Qt::ISODate),
            QDate::fromString(row.rows[0][1].toString(), Qt::ISODate)};
}

std::optional<std::pair<QDate, QDate>> periodOrYearDates(bool period, const QDate& from, const QDate& to,
                                                         const QDate& yearFirst, const QDate& yearLast)
{
    // A chosen period is used as given; only the year's dates are checked for validity.
    if (period)
        return std::pair{from, to};
    if (yearFirst.isValid() && yearLast.isValid())
        return std::pair{yearFirst, yearLast};
    return std::nullopt;
}

QString datesCondition(const QString& column, const std::optional<std::pair<QDate, QDate>>& dates, db::Params& params)
{
    if (!dates)
        return {};
    // ISO text compares in date order. The two values are appended first date then last, so the
    // caller must place the condition after the placeholders already bound.
    params << dates->first.toString(Qt::ISODate) << dates->second.toString(Qt::ISODate);
    return QStringLiteral(" AND %1 >= ? AND %1 <= ?").arg(column);
}

ReportPeriod defaultPeriod(const QDate& today, const QDate& fyStart, const QDate& fyEnd)
{
    if (fyStart <= today && today <= fyEnd)
        return {today, today};
    return {fyStart, fyEnd};
}

ReportPeriod reportPeriod(PeriodRule rule, const QDate& today, const QDate& fyStart, const QDate& fyEnd)
{
    const bool inYear = fyStart <= today && today <= fyEnd;
    if (rule == PeriodRule::Today)
        return defaultPeriod(today, fyStart, fyEnd);
    // For the year 2027-01-01 to 2027-12-31, a today of 2027-03-10 gives January 1 to March 10,
    // while 2028-01-05 gives the whole year.
    return {fyStart, inYear ? today : fyEnd};
}

QString longDate(const QDate& date)
{
    return text::formatDate(date, u"mmmm dd, yyyy");
}

QString periodLine(const QDate& from, const QDate& to)
{
    return QStringLiteral("From  ") + longDate(from) + QStringLiteral("  To  ") + longDate(to);
}

QString forThePeriodLine(bool periodTicked, const QDate& from, const QDate& to, const QDate& today)
{
    if (periodTicked)
        return QStringLiteral("For The Period From  ") + longDate(from) + QStringLiteral("  To  ") + longDate(to);
    return QStringLiteral("For The Period Ended On  ") + longDate(today);
}

QString ledgerPeriodLine(bool period, const QDate& from, const QDate& to, const QDate& today)
{
    return QStringLiteral("Ledger ") + forThePeriodLine(period, from, to, today);
}

QString ledgerWorkbookPeriod(bool period, const QDate& from, const QDate& to, const QDate& today)
{
    if (period)
        return QStringLiteral("Ledger For The Period From ") + longDate(from) + QStringLiteral(" To ") + longDate(to);
    return QStringLiteral("Ledger For The Period Ended On ") + longDate(today);
}

QString balanceSide(text::Money balance)
{
    return balance.raw() < 0 ? QStringLiteral("Credit") : QStringLiteral("Debit");
}

QString balanceTotalText(text::Money balance)
{
    const QString pattern = QStringLiteral("0.00; (0.00)");
    if (balance.raw() >= 0)
        return text::formatNumber(balance, pattern) + QStringLiteral("  Debit ");
    // The sign is dropped before formatting, so the pattern's bracketed negative section is not
    // used: -12.50 reads as 12.50 followed by Credit.
    return text::formatNumber(text::Money::fromRaw(-balance.raw()), pattern) + QStringLiteral(" Credit ");
}

std::vector<text::Money> ReportTotals(const db::Recordset& recordset, const QStringList& columns)
{
    // One zero per column, in the caller's order; the results match `columns` by position.
    std::vector<text::Money> totals(columns.size());
    if (!recordset.isOpen() || columns.isEmpty())
        return totals;
    std::vector<int> index;
    // Names are resolved before the walk, so an unknown column fails even when there are no rows.
    for (const QString& name : columns)
        index.push_back(recordset.columns().require(name));
    // A cursor of its own: the recordset stays where it stands for the bound boxes.
    db::Recordset walk = recordset.clone();
    for (bool on = walk.first(); on; on = walk.next())
        for (size_t i = 0; i < index.size(); ++i)
            totals[i] += db::value::toMoney(walk.valueAt(index[i]));
    return totals;
}

text::Money totalValue(const QVariant& value, bool real)
{
    if (!real)
        return db::value::toMoney(value);
    // Each cell is rounded before it is added: two cells of 0.00004 total 0, whereas rounding
    // their sum would give 0.0001. The printed values go through this same step, which keeps both
    // in agreement.
    return db::value::isNull(value) ? text::Money()
                                    : text::Money::fromDouble(db::value::toReal(value), text::Rounding::HalfAwayFromZero);
}

std::vector<text::Money> ReportTotals(const db::Recordset& recordset, const std::vector<TotalColumn>& columns)
{
    std::vector<text::Money> totals(columns.size());
    if (!recordset.isOpen() || columns.empty())
        return totals;
    std::vector<int> index;
    for (const TotalColumn& c : columns)
        index.push_back(recordset.columns().require(c.name));
    // Walks a clone, as the overload above does, so the caller's current row does not move.
    db::Recordset walk = recordset.clone();
    for (bool on = walk.first(); on; on = walk.next())
        for (size_t i = 0; i < index.size(); ++i)
            totals[i] += totalValue(walk.valueAt(index[i]), columns[i].real);
    return totals;
}

std::vector<text::Money> openReportQuery(db::Connection& conn, db::Recordset& recordset, const ReportQuery& query,
                                         const QStringList& totalColumns)
{
    // Closed before the new statement is tried, so a failure does not leave the old rows on show.
    if (recordset.isOpen())
        recordset.close();
    db::Recordset rs = db::Recordset::open(conn, query.sql, query.params);

    // Summed before the move: if a total column is missing, the exception leaves `recordset`
    // closed rather than filled without totals.
    std::vector<text::Money> totals = ReportTotals(rs, totalColumns);
    recordset = std::move(rs);
    return totals;
}

namespace {

DrillTarget targetOf(int tranType, const appdb::KindWindow& w)
{
    return {tranType, w.right, w.window, w.handsOverDocument};
}

} // namespace

std::span<const DrillTarget> entryDrillTargets()
{
    // Built once, on the first call, and never changed afterwards, so the returned span and
    // pointers into it stay valid while the program runs.
    static const std::vector<DrillTarget> table = [] {
        std::vector<DrillTarget> t;
        for (const appdb::KindInfo& k : appdb::documentKinds())
            if (k.entry.window)
                t.push_back(targetOf(k.tranType, k.entry));
        return t;
    }();
    return table;
}

std::span<const DrillTarget> stockDrillTargets()
{
    // The kinds some stock-movement setting counts; a kind whose stock lines lead elsewhere
    // than its ledger lines (the opening entry) names its own window.
    static const std::vector<DrillTarget> table = [] {
        std::vector<DrillTarget> t;
        // The stock window wins when the kind has one; otherwise the entry window is taken,
        // without the check for an empty window that entryDrillTargets() makes.
        for (const appdb::KindInfo& k : appdb::documentKinds())
            if (k.counted != appdb::Counted::Never)
                t.push_back(targetOf(k.tranType, k.stock.window ? k.stock : k.entry));
        return t;
    }();
    return table;
}

const DrillTarget* drillTarget(std::span<const DrillTarget> table, const QString& tranTypeText)
{
    // Compares text exactly, so "07" or " 7" does not find kind 7. The result points into the
    // caller's table and lives only as long as that does.
    for (const DrillTarget& t : table)
        if (tranTypeText == QString::number(t.tranType))
            return &t;
    return nullptr;
}

} // namespace reports

#include "reports/receivables/ReceivableRules.h"

#include "db/DocumentKinds.h"

namespace reports {

namespace {

QString iso(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

// The kinds whose aging rows open an invoice (bill): opening balances, tax and plain invoices.
QString openingKinds(Side side)
{
    return QLatin1Char('(')
        + appdb::kindList(appdb::invoicingKinds(side == Side::Receivable ? appdb::KindSide::Sale : appdb::KindSide::Purchase))
        + QLatin1Char(')');
}

// The amounts an aging row carries, summed per group under the reports' names.
QString groupSums(const QString& a)
{
    return QStringLiteral("SUM(%1.TrAmount) AS TrAmounts, SUM(%1.\"Return\") AS Returns, SUM(%1.Payment) AS Payments, "
                          "SUM(%1.WHTax) AS WHTaxs, SUM(%1.AdvAdj) AS AdvAdjs, SUM(%1.Discount) AS Discounts, "
                          "SUM(%1.TotPayment) AS TotPayments")
        .arg(a);
}

// The open invoices' groups of the year: every aging row of an uncancelled document, summed
// per invoice. A payable bill is the bill number, the vendor's invoice number, date and
// party together, so that two bills sharing a vendor's invoice number stay apart.
QString invoiceGroups(Side side, bool allSums)
{
    const QString table = agingTable(side);
    const QString key = side == Side::Receivable ? QStringLiteral("g.DocNo, g.TranDate, g.PartyCode, g.FYID")
                                                 : QStringLiteral("g.DocNo, g.VendorInvNo, g.TranDate, g.PartyCode, g.FYID");
    const QString sums = allSums ? groupSums(QStringLiteral("g"))
                                       + QStringLiteral(", SUM(g.TrAmount) - SUM(g.TotPayment) AS BalAmt")
                                 : QStringLiteral("SUM(g.TrAmount) AS TrAmounts, SUM(g.TotPayment) AS Payments, "
                                                  "SUM(g.TrAmount) - SUM(g.TotPayment) AS BalAmt");
    return QStringLiteral("(SELECT %1, %2 FROM %3 AS g INNER JOIN Transactions AS gt ON gt.TranNo = g.TranNo "
                          "WHERE gt.Cancel = 0 AND g.FYID = ? GROUP BY %1) AS SubAging")
        .arg(key, sums, table);
}

// An opening row joined to its own group, on the whole identity.
QString groupJoin(Side side)
{
    QString on = QStringLiteral("a.DocNo = SubAging.DocNo AND a.TranDate = SubAging.TranDate "
                                "AND a.PartyCode = SubAging.PartyCode AND a.FYID = SubAging.FYID");
    if (side == Side::Payable)
        on += QStringLiteral(" AND a.VendorInvNo IS SubAging.VendorInvNo");
    return on;
}

// The sub type is the code's first five of eight digits; integer division keeps the index
// usable and compares numbers with numbers.
QString partyTypeTest(const QString& codeColumn)
{
    return QStringLiteral(" AND %1 / 1000 = ?").arg(codeColumn);
}

// The aging's rows of `inner` (columns BalAmt and DaysPast among them) with the balance put into
// the buckets of its days past due.
QString withBuckets(const QString& inner)
{
    const auto bucket = [](const QString& test, const QString& name) {
        return QStringLiteral(", CASE WHEN %1 THEN BalAmt END AS \"%2\"").arg(test, name);
    };
    QString sql = QStringLiteral("SELECT *");
    sql += bucket(QStringLiteral("DaysPast <= 10"), QStringLiteral("010Days"));
    sql += bucket(QStringLiteral("DaysPast > 10 AND DaysPast <= 20"), QStringLiteral("1120Days"));
    sql += bucket(QStringLiteral("DaysPast > 20 AND DaysPast <= 30"), QStringLiteral("2130Days"));
    sql += bucket(QStringLiteral("DaysPast > 30"), QStringLiteral("Above30Days"));
    sql += bucket(QStringLiteral("DaysPast <= 30"), QStringLiteral("030Days"));
    sql += bucket(QStringLiteral("DaysPast > 30 AND DaysPast <= 60"), QStringLiteral("3160Days"));
    sql += bucket(QStringLiteral("DaysPast > 60 AND DaysPast <= 90"), QStringLiteral("6190Days"));
    sql += bucket(QStringLiteral("DaysPast > 90"), QStringLiteral("Above90Days"));
    return sql + QStringLiteral(" FROM (") + inner + QLatin1Char(')');
}

} // namespace

int partyMainType(Side side)
{
    return side == Side::Receivable ? 120 : 210;
}

QString agingTable(Side side)
{
    return side == Side::Receivable ? QStringLiteral("AgingDr") : QStringLiteral("AgingCr");
}

QStringList agingBucketColumns()
{
    return {QStringLiteral("010Days"), QStringLiteral("1120Days"), QStringLiteral("2130Days"),
            QStringLiteral("Above30Days"), QStringLiteral("030Days"), QStringLiteral("3160Days"),
            QStringLiteral("6190Days"), QStringLiteral("Above90Days")};
}

ReportQuery agingQuery(Side side, int fyid, const QDate& today, std::optional<qint64> partyCode,
                       std::optional<qint64> empId)
{
    const bool payable = side == Side::Payable;
    db::Params params;
    // The inner statement places each open invoice and counts its days once; the outer one
    // puts the balance into the buckets.
    QString inner = QStringLiteral("SELECT a.TranNo AS TranNo, a.DocNo AS DocNo, ");
    if (payable)
        inner += QStringLiteral("a.VendorInvNo AS VendorInvNo, ");
    inner += QStringLiteral("a.TranDate AS TranDate, a.PartyCode AS PartyCode, AccLevel3.AccName AS AccName, ");
    if (!payable)
        inner += QStringLiteral("AccLevel3.EmpID AS EmpID, ");
    inner += QStringLiteral("t.DueDate AS DueDate, t.Cancel AS Cancel, SubAging.TrAmounts AS TrAmounts, "
                            "SubAging.Payments AS Payments, SubAging.BalAmt AS BalAmt, "
                            "CAST(julianday(?) - julianday(NULLIF(t.DueDate, '')) AS INTEGER) AS DaysPast ");
    params << iso(today);
    inner += QStringLiteral("FROM %1 AS a INNER JOIN Transactions AS t ON t.TranNo = a.TranNo "
                            "INNER JOIN AccLevel3 ON AccLevel3.AccCode = a.PartyCode INNER JOIN ")
                 .arg(agingTable(side));
    inner += invoiceGroups(side, false);
    params << fyid;
    inner += QStringLiteral(" ON ") + groupJoin(side);
    inner += QStringLiteral(" WHERE a.TranType IN %1 AND a.FYID = ? AND SubAging.BalAmt > 0 AND t.Cancel = 0")
                 .arg(openingKinds(side));
    params << fyid;
    if (partyCode) {
        inner += QStringLiteral(" AND a.PartyCode = ?");
        params << *partyCode;
    }
    if (empId && !payable) {
        inner += QStringLiteral(" AND AccLevel3.EmpID = ?");
        params << *empId;
    }

    QString sql = withBuckets(inner) + QStringLiteral(" ORDER BY TranDate, ");
    sql += payable ? QStringLiteral("VendorInvNo, DocNo, TranNo") : QStringLiteral("DocNo, TranNo");
    return {sql, params};
}

namespace {

QString keptSums(Side side)
{
    return side == Side::Receivable ? QStringLiteral("AgingDrSums") : QStringLiteral("AgingCrSums");
}

// The open invoices (bills) of the year in the kept sums `k` (by the index of the open ones),
// joined to their party `p`, with the criteria; ?1 the year, then the party and employee.
QString keptOpen(Side side, std::optional<qint64> partyCode, std::optional<qint64> empId, db::Params& params)
{
    QString sql = QStringLiteral(" FROM %1 AS k CROSS JOIN AccLevel3 AS p ON p.AccCode = k.PartyCode "
                                 "WHERE k.FYID = ? AND k.Origins > 0 AND k.TrAmount > k.TotPayment "
                                 "AND k.TranDate IS NOT NULL")
                      .arg(keptSums(side));
    if (partyCode) {
        sql += QStringLiteral(" AND k.PartyCode = ?");
        params << *partyCode;
    }
    if (empId && side == Side::Receivable) {
        sql += QStringLiteral(" AND p.EmpID = ?");
        params << *empId;
    }
    return sql;
}

// An open invoice's opening rows `a` of live documents `t`: the same identity, of the kinds
// that open one.
QString openingRowsOf(Side side)
{
    QString on = QStringLiteral("CROSS JOIN %1 AS a ON a.PartyCode = k.PartyCode AND a.DocNo = k.DocNo "
                                "AND a.TranDate = k.TranDate AND a.FYID = k.FYID AND a.TranType IN %2")
                     .arg(agingTable(side), openingKinds(side));
    if (side == Side::Payable)
        on += QStringLiteral(" AND a.VendorInvNo IS k.VendorInvNo");
    return on + QStringLiteral(" CROSS JOIN Transactions AS t ON t.TranNo = a.TranNo AND t.Cancel = 0");
}

} // namespace

PagedQuery agingPages(Side side, int fyid, const QDate& today, std::optional<qint64> partyCode,
                      std::optional<qint64> empId)
{
    const bool payable = side == Side::Payable;
    PagedQuery q;
    QString inner = QStringLiteral("SELECT a.TranNo AS TranNo, k.DocNo AS DocNo, ");
    if (payable)
        inner += QStringLiteral("k.VendorInvNo AS VendorInvNo, ");
    inner += QStringLiteral("k.TranDate AS TranDate, k.PartyCode AS PartyCode, p.AccName AS AccName, ");
    if (!payable)
        inner += QStringLiteral("p.EmpID AS EmpID, ");
    inner += QStringLiteral("t.DueDate AS DueDate, t.Cancel AS Cancel, k.TrAmount AS TrAmounts, k.TotPayment AS Payments, "
                            "k.TrAmount - k.TotPayment AS BalAmt, "
                            "CAST(julianday(?) - julianday(NULLIF(t.DueDate, '')) AS INTEGER) AS DaysPast, a.Serial AS Serial");
    q.params << iso(today) << fyid;
    db::Params criteria;
    const QString open = keptOpen(side, partyCode, empId, criteria);
    // The party joined after the opening rows, as the index of the open ones gives them.
    QString from = open;
    from.replace(QStringLiteral(" CROSS JOIN AccLevel3 AS p ON p.AccCode = k.PartyCode"),
                 QStringLiteral(" ") + openingRowsOf(side) + QStringLiteral(" CROSS JOIN AccLevel3 AS p ON p.AccCode = k.PartyCode"));
    inner += from;
    q.params += criteria;
    q.sql = withBuckets(inner);
    q.keys = {{QStringLiteral("TranDate")}};
    if (payable)
        q.keys.push_back({QStringLiteral("VendorInvNo")});
    q.keys.push_back({QStringLiteral("DocNo")});
    q.keys.push_back({QStringLiteral("TranNo")});
    q.keys.push_back({QStringLiteral("Serial")});
    // Each open invoice is listed once for each of its opening rows, which its kept sums count.
    q.countSql = QStringLiteral("SELECT IFNULL(SUM(k.Origins), 0)") + open;
    q.countParams << fyid;
    q.countParams += criteria;
    return q;
}

ReportQuery agingTotalsQuery(Side side, int fyid, const QDate& today, std::optional<qint64> partyCode,
                             std::optional<qint64> empId)
{
    // Days past due by the due date's text against the bounds' (a date past due by 10 days or
    // fewer is on or after today less 10 days): no date reckoned a row. Each row is weighed
    // once against each of the five bounds (the balances due on or after it) and once for a
    // date at all; the buckets are the differences of those few sums, not a test of both
    // bounds of each of eight buckets on every open invoice of the year.
    const QString bound = QStringLiteral("'%1'");
    const auto before = [&](int days) { return bound.arg(iso(today.addDays(-days))); };
    const QString sums =
        QStringLiteral("SELECT s10, s20 - s10, s30 - s20, dated - s30, s30, s60 - s30, s90 - s60, dated - s90, total FROM "
                       "(SELECT IFNULL(SUM(CASE WHEN due >= %1 THEN bal END), 0) AS s10, "
                       "IFNULL(SUM(CASE WHEN due >= %2 THEN bal END), 0) AS s20, "
                       "IFNULL(SUM(CASE WHEN due >= %3 THEN bal END), 0) AS s30, "
                       "IFNULL(SUM(CASE WHEN due >= %4 THEN bal END), 0) AS s60, "
                       "IFNULL(SUM(CASE WHEN due >= %5 THEN bal END), 0) AS s90, "
                       "IFNULL(SUM(CASE WHEN due IS NOT NULL THEN bal END), 0) AS dated, IFNULL(SUM(bal), 0) AS total FROM (")
            .arg(before(10), before(20), before(30), before(60), before(90));
    ReportQuery q;
    db::Params criteria;
    const QString open = keptOpen(side, partyCode, empId, criteria);
    // An invoice of one opening row by its kept due date, from the index of the open ones alone;
    // one of more (rare) by each of its rows.
    q.sql = sums + QStringLiteral("SELECT NULLIF(k.DueDate, '') AS due, k.TrAmount - k.TotPayment AS bal")
        + open + QStringLiteral(" AND k.Origins = 1 UNION ALL SELECT NULLIF(t.DueDate, ''), k.TrAmount - k.TotPayment")
        + open + QStringLiteral(" AND k.Origins > 1) AS o)");
    q.params << fyid;
    q.params += criteria;
    q.params << fyid;
    q.params += criteria;
    // The rows of an invoice of more than one opening row: joined after its kept sums.
    const qsizetype second = q.sql.lastIndexOf(QStringLiteral(" CROSS JOIN AccLevel3 AS p"));
    q.sql.insert(second, QStringLiteral(" ") + openingRowsOf(side));
    return q;
}

ReportQuery invoiceActivityQuery(Side side, int fyid, const ActivityCriteria& criteria)
{
    const bool payable = side == Side::Payable;
    db::Params params;
    QString sql = QStringLiteral("SELECT a.TranNo AS TranNo, a.TranType AS TranType, a.DocNo AS DocNo, ");
    if (payable)
        sql += QStringLiteral("a.VendorInvNo AS VendorInvNo, ");
    sql += QStringLiteral("a.TranDate AS TranDate, a.PartyCode AS PartyCode, SubAging.TrAmounts AS TrAmounts, "
                          "SubAging.Returns AS Returns, SubAging.Payments AS Payments, SubAging.WHTaxs AS WHTaxs, "
                          "SubAging.AdvAdjs AS AdvAdjs, SubAging.Discounts AS Discounts, "
                          "SubAging.TotPayments AS TotPayments, SubAging.BalAmt AS BalAmt, AccLevel3.AccName AS AccName, "
                          "Employees.EmpName AS EmpName, t.Cancel AS Cancel "
                          "FROM %1 AS a INNER JOIN Transactions AS t ON t.TranNo = a.TranNo "
                          "LEFT JOIN Employees ON Employees.EmpID = t.EmpID "
                          "INNER JOIN AccLevel3 ON AccLevel3.AccCode = a.PartyCode INNER JOIN ")
               .arg(agingTable(side));
    sql += invoiceGroups(side, true);
    params << fyid;
    sql += QStringLiteral(" ON ") + groupJoin(side);
    sql += QStringLiteral(" WHERE a.TranType IN %1").arg(openingKinds(side));
    if (criteria.partyType) {
        sql += partyTypeTest(QStringLiteral("a.PartyCode"));
        params << *criteria.partyType;
    }
    if (criteria.partyCode) {
        sql += QStringLiteral(" AND a.PartyCode = ?");
        params << *criteria.partyCode;
    }
    if (criteria.empId) {
        sql += QStringLiteral(" AND t.EmpID = ?");
        params << *criteria.empId;
    }
    if (criteria.period) {
        sql += QStringLiteral(" AND a.TranDate >= ? AND a.TranDate <= ?");
        params << iso(criteria.period->from) << iso(criteria.period->to);
    }
    sql += QStringLiteral(" AND a.FYID = ? AND t.Cancel = 0 ORDER BY a.TranDate, ");
    params << fyid;
    // Within a date: invoice numbers as numbers, vendors' invoice numbers as text.
    sql += payable ? QStringLiteral("a.VendorInvNo, a.DocNo, a.TranNo") : QStringLiteral("a.DocNo, a.TranNo");
    return {sql, params};
}

ReportQuery invoiceDetailQuery(Side side, int fyid, const InvoiceIdentity& invoice)
{
    const bool payable = side == Side::Payable;
    QString sql = QStringLiteral("SELECT a.TranNo AS TranNo, ");
    if (payable)
        sql += QStringLiteral("a.VendorInvNo AS VendorInvNo, ");
    sql += QStringLiteral("a.TranType AS TranType, TranType.Name AS Name, "
                          "(IFNULL(TranType.short, '') || ' ' || IFNULL(CAST(a.DocNo2 AS TEXT), '')) AS DocRef, "
                          "a.DocNo2 AS DocNo2, a.TranDate2 AS TranDate2, a.TrAmount AS TrAmount, "
                          "a.\"Return\" AS \"Return\", a.Payment AS Payment, a.WHTax AS WHTax, a.AdvAdj AS AdvAdj, "
                          "a.Discount AS Discount, a.TotPayment AS TotPayment "
                          "FROM %1 AS a INNER JOIN TranType ON TranType.TranType = a.TranType "
                          "INNER JOIN Transactions AS t ON t.TranNo = a.TranNo "
                          "WHERE a.PartyCode = ? AND a.DocNo = ? AND a.TranDate = ?")
               .arg(agingTable(side));
    db::Params params{invoice.partyCode, invoice.docNo, iso(invoice.tranDate)};
    if (payable) {
        sql += QStringLiteral(" AND a.VendorInvNo IS ?");
        params << (invoice.vendorInvNo.isNull() ? QVariant() : QVariant(invoice.vendorInvNo.toString()));
    }
    sql += QStringLiteral(" AND a.FYID = ? AND t.Cancel = 0 ORDER BY a.TranDate2, a.TranNo");
    params << fyid;
    return {sql, params};
}

ReportQuery partyActivityQuery(Side side, int fyid, const ActivityCriteria& criteria)
{
    const bool payable = side == Side::Payable;
    // The employee of a line: the customer's own, or on the payable side the documents'.
    const QString emp = payable ? QStringLiteral("t.EmpID") : QStringLiteral("AccLevel3.EmpID");
    const QString sums = groupSums(QStringLiteral("a"))
        + QStringLiteral(", SUM(a.TrAmount) - SUM(a.TotPayment) AS TotBalance");
    QString sql = payable
        ? QStringLiteral("SELECT a.PartyCode AS PartyCode, %1, AccLevel3.AccName AS AccName, t.EmpID AS EmpID, "
                         "Employees.EmpName AS EmpName ")
              .arg(sums)
        : QStringLiteral("SELECT a.PartyCode AS PartyCode, AccLevel3.AccName AS AccName, AccLevel3.EmpID AS EmpID, "
                         "Employees.EmpName AS EmpName, %1 ")
              .arg(sums);
    sql += QStringLiteral("FROM %1 AS a INNER JOIN Transactions AS t ON t.TranNo = a.TranNo "
                          "INNER JOIN AccLevel3 ON AccLevel3.AccCode = a.PartyCode "
                          "LEFT JOIN Employees ON Employees.EmpID = %2 WHERE a.FYID = ? AND t.Cancel = 0")
               .arg(agingTable(side), emp);
    db::Params params{fyid};
    if (criteria.period) {
        sql += QStringLiteral(" AND a.TranDate2 >= ? AND a.TranDate2 <= ?");
        params << iso(criteria.period->from) << iso(criteria.period->to);
    }
    // Party, type and employee name the groups themselves, so they may narrow the rows first.
    if (criteria.partyCode) {
        sql += QStringLiteral(" AND a.PartyCode = ?");
        params << *criteria.partyCode;
    } else {
        sql += QStringLiteral(" AND a.PartyCode > 0");
    }
    if (criteria.partyType) {
        sql += partyTypeTest(QStringLiteral("a.PartyCode"));
        params << *criteria.partyType;
    }
    if (criteria.empId) {
        sql += QStringLiteral(" AND %1 = ?").arg(emp);
        params << *criteria.empId;
    }
    sql += QStringLiteral(" GROUP BY a.PartyCode, AccLevel3.AccName, %1, Employees.EmpName "
                          "ORDER BY AccLevel3.AccName, a.PartyCode, %1")
               .arg(emp);
    return {sql, params};
}

ReportQuery moneyDocumentsQuery(Side side, int fyid, const ActivityCriteria& criteria)
{
    const bool payable = side == Side::Payable;
    QString sql = QStringLiteral(
                      "SELECT Transactions.TranNo AS TranNo, Transactions.DocNo AS DocNo, "
                      "Transactions.TranDate AS TranDate, Transactions.Nature AS Nature, %1 AS TranRefShort, "
                      "Transactions.partycode AS PartyCode, Transactions.partycode2 AS PartyCode2, "
                      "Transactions.EmpID AS EmpID, Transactions.text1 AS Text1, Transactions.text2 AS Text2, "
                      "Transactions.D1 AS D1, Transactions.D1Date AS D1Date, Transactions.text4 AS Text4, "
                      "Transactions.\"Desc\" AS \"Desc\", Transactions.TranType AS TranType, "
                      "Transactions.Received AS Received, Transactions.carriage AS Carriage, "
                      "Transactions.Tax1 AS Tax1, Transactions.Tax2 AS Tax2, "
                      "Transactions.AdditionalTax AS AdditionalTax, Transactions.Discount AS Discount, "
                      "Transactions.tramount AS TrAmount, Transactions.fyid AS FYID, Employees.EmpName AS EmpName "
                      "FROM Transactions INNER JOIN TranType ON TranType.TranType = Transactions.TranType "
                      "LEFT JOIN Employees ON Employees.EmpID = Transactions.EmpID "
                      "WHERE Transactions.fyid = ? AND Transactions.Cancel = 0 AND Transactions.TranType IN %2")
                      .arg(TranRefShort(), QLatin1Char('(') +
                                               appdb::kindList(appdb::kindsWithRoles(
                                                   {payable ? appdb::KindRole::Payment : appdb::KindRole::Receipt})) +
                                               QLatin1Char(')'));
    db::Params params{fyid};
    // Petty documents carry party 0, so neither party test lets them through.
    if (criteria.partyType) {
        sql += partyTypeTest(QStringLiteral("Transactions.partycode"));
        params << *criteria.partyType;
    }
    if (criteria.partyCode) {
        sql += QStringLiteral(" AND Transactions.partycode = ?");
        params << *criteria.partyCode;
    }
    if (criteria.empId) {
        sql += QStringLiteral(" AND Transactions.EmpID = ?");
        params << *criteria.empId;
    }
    if (criteria.period) {
        sql += QStringLiteral(" AND Transactions.TranDate >= ? AND Transactions.TranDate <= ?");
        params << iso(criteria.period->from) << iso(criteria.period->to);
    }
    sql += QStringLiteral(" ORDER BY Transactions.DocNo, Transactions.TranType, Transactions.TranNo");
    return {sql, params};
}

} // namespace reports

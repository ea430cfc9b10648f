#include "reports/sales/TradeReportRules.h"

#include "platform/text/Format.h"

namespace reports {

namespace {

const TradeSideSpec SaleSide{TradeSide::Sale, 32, 35, 120, true, 3, "SALES INVOICES", "SALE RETURNS"};
const TradeSideSpec PurchaseSide{TradeSide::Purchase, 22, 25, 210, false, 1, "PURCHASES", "PURCHASE RETURNS"};

// A column negated on the side's return kind.
QString signedColumn(const TradeSideSpec& side, const QString& expression, const QString& alias)
{
    return QStringLiteral("CASE WHEN Transactions.TranType = %1 THEN -(%2) ELSE (%2) END AS %3")
        .arg(side.returnKind)
        .arg(expression, alias);
}

QString signedColumns(const TradeSideSpec& side)
{
    return QStringList{
        signedColumn(side, QStringLiteral("Transactions.Tax2"), QStringLiteral("TotCrtn")),
        signedColumn(side, QStringLiteral("Transactions.AdditionalTax"), QStringLiteral("TotBonus")),
        signedColumn(side, QStringLiteral("Transactions.tramount"), QStringLiteral("TotAmount")),
        signedColumn(side, QStringLiteral("Transactions.carriage"), QStringLiteral("TotCarriage")),
        signedColumn(side, QStringLiteral("Transactions.tramount - Transactions.carriage"), QStringLiteral("TotExTax")),
        signedColumn(side, QStringLiteral("Transactions.Discount"), QStringLiteral("TotDiscount")),
        signedColumn(side, QStringLiteral("Transactions.tramount - Transactions.carriage + Transactions.Discount"),
                     QStringLiteral("TotGross")),
    }
        .join(QStringLiteral(", "));
}

QString accountColumns(const TradeSideSpec& side)
{
    if (!side.accountJoin)
        return {};
    return QStringLiteral("AccLevel3.Level2ID AS Level2ID, AccLevel3.Region1ID AS Region1ID, "
                          "AccLevel3.Region2ID AS Region2ID, AccLevel3.SectorID AS SectorID, ");
}

QString fromClause(const TradeSideSpec& side)
{
    QString from = QStringLiteral("FROM Transactions INNER JOIN TranType ON TranType.TranType = Transactions.TranType "
                                  "LEFT JOIN Employees ON Transactions.EmpID = Employees.EmpID ");
    if (side.accountJoin)
        from += QStringLiteral("INNER JOIN AccLevel3 ON Transactions.partycode2 = AccLevel3.AccCode ");
    return from;
}

// The year's live documents of the side's two kinds: the index on (fyid, Cancel, TranType,
// TranDate) reads them without the rest of the book.
QString documentsWhere(const TradeSideSpec& side)
{
    return QStringLiteral("WHERE Transactions.fyid = ? AND Transactions.Cancel = 0 "
                          "AND Transactions.TranType IN (%1, %2)")
        .arg(side.invoiceKind)
        .arg(side.returnKind);
}

// Sale rows by date then serial; purchase rows by date then the vendor's bill number as text.
QString documentsOrder(const TradeSideSpec& side)
{
    return side.side == TradeSide::Sale ? QStringLiteral(" ORDER BY Transactions.TranDate, Transactions.DocNo")
                                        : QStringLiteral(" ORDER BY Transactions.TranDate, Transactions.D1");
}

QString documentColumns(const TradeSideSpec& side)
{
    return QStringLiteral("SELECT Transactions.TranNo AS TranNo, Transactions.DocNo AS DocNo, "
                          "Transactions.TranType AS TranType, Transactions.TranDate AS TranDate, %1 AS TranRefShort, "
                          "Transactions.D1 AS D1, Transactions.text1 AS Text1, Employees.EmpName AS EmpName, "
                          "Employees.Department AS Department, %2")
        .arg(TranRefShort(), accountColumns(side));
}

} // namespace

const TradeSideSpec& tradeSide(TradeSide side)
{
    return side == TradeSide::Sale ? SaleSide : PurchaseSide;
}

QString partyTypeClause(const TradeSideSpec& side)
{
    // The purchase side reads the type from the vendor's code: its first five digits are
    // the type's id.
    return side.accountJoin ? QStringLiteral(" AND AccLevel3.Level2ID = ?")
                            : QStringLiteral(" AND Transactions.partycode2 / 1000 = ?");
}

QString partyClause()
{
    return QStringLiteral(" AND Transactions.partycode2 = ?");
}

QString employeeClause()
{
    return QStringLiteral(" AND Transactions.EmpID = ?");
}

QString departmentClause()
{
    return QStringLiteral(" AND Employees.Department = ? COLLATE NOCASE");
}

QString accountClause(const char* column)
{
    return QStringLiteral(" AND AccLevel3.%1 = ?").arg(QString::fromLatin1(column));
}

void addPeriod(TradeFilter& filter, const QDate& from, const QDate& to)
{
    filter.where += QStringLiteral(" AND Transactions.TranDate >= ? AND Transactions.TranDate <= ?");
    filter.params << from.toString(Qt::ISODate) << to.toString(Qt::ISODate);
}

ReportQuery documentReportQuery(const TradeSideSpec& side, int fyId, const TradeFilter& filter)
{
    ReportQuery q;
    q.sql = documentColumns(side) + signedColumns(side) + QLatin1Char(' ') + fromClause(side) + documentsWhere(side)
        + filter.where + documentsOrder(side);
    q.params << fyId;
    q.params += filter.params;
    return q;
}

db::ShapeQuery documentReportPrintQuery(const TradeSideSpec& side, int fyId, const TradeFilter& filter)
{
    db::ShapeQuery types(
        QStringLiteral("SELECT TranType, CASE WHEN TranType = ? THEN ? ELSE ? END AS TypeName FROM TranType "
                       "WHERE TranType = ? OR TranType = ? ORDER BY TranType"),
        {side.returnKind, QString::fromLatin1(side.returnsName), QString::fromLatin1(side.invoicesName),
         side.invoiceKind, side.returnKind});
    db::Params params{fyId};
    params += filter.params;
    const QString sql = documentColumns(side)
        + QStringLiteral("Transactions.Nature AS Nature, Transactions.tramount AS TrAmount, "
                         "Transactions.carriage AS Carriage, Transactions.Discount AS Discount, "
                         "Transactions.tramount - Transactions.carriage AS TrExclAmount, "
                         "Transactions.tramount - Transactions.carriage + Transactions.Discount AS TrGross, ")
        + signedColumns(side) + QLatin1Char(' ') + fromClause(side) + documentsWhere(side) + filter.where
        + documentsOrder(side);
    types.append(QStringLiteral("Details"), db::ShapeQuery(sql, params), {{QStringLiteral("TranType"), QStringLiteral("TranType")}});
    return types;
}

QStringList documentReportTotalColumns()
{
    return {QStringLiteral("TotCrtn"),     QStringLiteral("TotBonus"), QStringLiteral("TotGross"),
            QStringLiteral("TotDiscount"), QStringLiteral("TotExTax"), QStringLiteral("TotCarriage"),
            QStringLiteral("TotAmount")};
}

QString forThePeriodLine(bool periodTicked, const QDate& from, const QDate& to, const QDate& today)
{
    if (periodTicked)
        return QStringLiteral("For The Period From  ") + longDate(from) + QStringLiteral("  To  ") + longDate(to);
    return QStringLiteral("For The Period Ended On  ") + longDate(today);
}

} // namespace reports

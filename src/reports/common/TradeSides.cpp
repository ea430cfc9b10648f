/*
 * Gives the reports the fixed facts of the sale or purchase side and the SQL pieces that depend on
 * them. Each clause opens with " AND" and so follows an existing WHERE condition, and its "?" is
 * bound by position, so a caller appends the values in the order of the clauses. On the sale side
 * the party type clause reads AccLevel3, which tradeFrom() joins for that side.
 */
#include "reports/common/TradeSides.h"

namespace reports {

namespace {

TradeSideSpec sideOf(TradeSide side, appdb::KindSide kinds, int partyMainType, bool accountJoin,
                     std::uint8_t saleOrPurchase, const char* invoicesName, const char* returnsName)
{
    return {side,
            kinds,
            appdb::kindOf(kinds, appdb::KindRole::Invoice),
            appdb::kindOf(kinds, appdb::KindRole::Return),
            partyMainType,
            accountJoin,
            saleOrPurchase,
            invoicesName,
            returnsName};
}

} // namespace

// Both specs are built once, on the first call, and live until the program ends, so the returned
// reference may be kept.
const TradeSideSpec& tradeSide(TradeSide side)
{
    static const TradeSideSpec sale =
        sideOf(TradeSide::Sale, appdb::KindSide::Sale, 120, true, 3, "SALES INVOICES", "SALE RETURNS");
    static const TradeSideSpec purchase =
        sideOf(TradeSide::Purchase, appdb::KindSide::Purchase, 210, false, 1, "PURCHASES", "PURCHASE RETURNS");
    return side == TradeSide::Sale ? sale : purchase;
}

// Integer division by 1000 takes a code such as 21001007 to 21001.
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
    // A column name cannot be bound, so it goes into the text itself; only the value is a
    // parameter.
    return QStringLiteral(" AND AccLevel3.%1 = ?").arg(QString::fromLatin1(column));
}

void addPeriod(TradeFilter& filter, const QDate& from, const QDate& to)
{
    filter.where += QStringLiteral(" AND Transactions.TranDate >= ? AND Transactions.TranDate <= ?");
    filter.params << from.toString(Qt::ISODate) << to.toString(Qt::ISODate);
}

QString periodClause(db::Params& params, const QDate& from, const QDate& to)
{
    TradeFilter f;
    addPeriod(f, from, to);
    params += f.params;
    return f.where;
}

QString tradeSigned(const TradeSideSpec& side, const QString& expression)
{
    // The expression lands in the text twice, so a "?" inside it would need its value twice. A
    // return's 50 becomes -50.
    return QStringLiteral("CASE WHEN Transactions.TranType = %1 THEN -(%2) ELSE (%2) END").arg(side.returnKind).arg(expression);
}

QString tradeFrom(const TradeSideSpec& side)
{
    // The LEFT JOIN keeps transactions without an employee; departmentClause() then drops them, as
    // NULL equals nothing.
    QString from = QStringLiteral("FROM Transactions INNER JOIN TranType ON TranType.TranType = Transactions.TranType "
                                  "LEFT JOIN Employees ON Transactions.EmpID = Employees.EmpID ");
    if (side.accountJoin)
        from += QStringLiteral("INNER JOIN AccLevel3 ON Transactions.partycode2 = AccLevel3.AccCode ");
    return from;
}

} // namespace reports

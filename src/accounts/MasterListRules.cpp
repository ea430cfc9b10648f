/*
 * Holds the queries for the sector, employee and region lists, and the checks a form makes before
 * deleting an entry. The open functions return recordsets that name their table and key column, so
 * an edited row can be found again. The checks share anyRow and look for a single row that still
 * refers to the entry.
 */
#include "accounts/MasterListRules.h"

namespace accounts {

namespace {

bool anyRow(db::Connection& conn, const QString& sql, qint64 id)
{
    // The queries select the constant 1, which is never NULL, so a null result can only mean that
    // no row matched.
    return !conn.scalar(sql, {id}).isNull();
}

} // namespace

db::Recordset openSectors(db::Connection& conn)
{
    return db::Recordset::open(conn, QStringLiteral("SELECT * FROM bizsectors ORDER BY SectorName"), {},
                               db::EditTarget{QStringLiteral("bizsectors"), {QStringLiteral("SectorID")}});
}

bool sectorInUse(db::Connection& conn, qint64 sectorId)
{
    // One account naming the sector is enough, so the search stops at the first.
    return anyRow(conn, QStringLiteral("SELECT 1 FROM AccLevel3 WHERE SectorID = ? LIMIT 1"), sectorId);
}

db::Recordset openEmployees(db::Connection& conn)
{
    return db::Recordset::open(conn, QStringLiteral("SELECT * FROM Employees ORDER BY EmpName"), {},
                               db::EditTarget{QStringLiteral("Employees"), {QStringLiteral("EmpID")}});
}

// Grouping gives each department once, however many employees share it.
QString departmentsQuery()
{
    // An empty text is no department either: the form stores what its box holds.
    return QStringLiteral("SELECT Department FROM Employees GROUP BY Department "
                          "HAVING Department IS NOT NULL AND Department <> '' ORDER BY Department");
}

QStringList departments(db::Connection& conn)
{
    // Runs the same query as the employee form's list, so both offer the same names in the same
    // order.
    const db::ResultSet rows = conn.select(departmentsQuery());
    QStringList names;
    for (const auto& row : rows.rows)
        names << row.at(0).toString();
    return names;
}

bool employeeInDocuments(db::Connection& conn, qint64 empId)
{
    return anyRow(conn, QStringLiteral("SELECT 1 FROM Transactions WHERE EmpID = ? LIMIT 1"), empId);
}

bool employeeManagesAccounts(db::Connection& conn, qint64 empId)
{
    return anyRow(conn, QStringLiteral("SELECT 1 FROM AccLevel3 WHERE EmpID = ? LIMIT 1"), empId);
}

db::Recordset openMainRegions(db::Connection& conn)
{
    // The region numbered FixedRegionId, and any below it, is left out of the list and so cannot
    // be edited or deleted through it.
    return db::Recordset::open(conn,
                               QStringLiteral("SELECT * FROM Regions1 WHERE Region1ID > ? ORDER BY Region1Name"),
                               {FixedRegionId},
                               db::EditTarget{QStringLiteral("Regions1"), {QStringLiteral("Region1ID")}});
}

QString subRegionsQuery()
{
    return QStringLiteral("SELECT * FROM Regions2 WHERE Region1ID = ? ORDER BY Region2Name");
}

db::Params subRegionsParams(qint64 region1Id)
{
    return {region1Id};
}

db::Recordset openSubRegions(db::Connection& conn, qint64 region1Id)
{
    // A main region without sub regions gives an empty list.
    return db::Recordset::open(conn, subRegionsQuery(), subRegionsParams(region1Id),
                               db::EditTarget{QStringLiteral("Regions2"), {QStringLiteral("Region2ID")}});
}

bool subRegionInUse(db::Connection& conn, qint64 region2Id)
{
    return anyRow(conn, QStringLiteral("SELECT 1 FROM AccLevel3 WHERE Region2ID = ? LIMIT 1"), region2Id);
}

} // namespace accounts

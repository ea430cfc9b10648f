#pragma once
// The lists customers name: business sectors, employees, main regions and sub-regions. Their
// forms' data sources and the checks that refuse a delete while another row names the row.

#include "platform/db/Recordset.h"

#include <QStringList>

namespace accounts {

// Sector 1 and main region 1 come with the database and are the defaults of every account.
inline constexpr qint64 FixedSectorId = 1;
inline constexpr qint64 FixedRegionId = 1;

// Every sector by name, editable row by row.
db::Recordset openSectors(db::Connection& conn);
// True when any account, of any main type, names the sector.
bool sectorInUse(db::Connection& conn, qint64 sectorId);

// Every employee by name, editable row by row.
db::Recordset openEmployees(db::Connection& conn);
// The departments in use, without empties, in name order (one column, Department).
QString departmentsQuery();
QStringList departments(db::Connection& conn);
// True when any document, of any kind or year, cancelled or not, names the employee.
bool employeeInDocuments(db::Connection& conn, qint64 empId);
// True when any account names the employee as its account manager.
bool employeeManagesAccounts(db::Connection& conn, qint64 empId);

// The main regions above region 1 by name, editable row by row.
db::Recordset openMainRegions(db::Connection& conn);
// The query of the sub-regions of main region `region1Id` by name; 0 lists none.
QString subRegionsQuery();
db::Params subRegionsParams(qint64 region1Id);
db::Recordset openSubRegions(db::Connection& conn, qint64 region1Id);
// True when any account names the sub-region.
bool subRegionInUse(db::Connection& conn, qint64 region2Id);

} // namespace accounts

#pragma once
// The shell's rules on the database, without windows: login state, rights, the
// stock-movement filter (the weighted-average cost is in StockCost.h).

#include "shell/LoginState.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

namespace shell {

// Fills the login state for `userId` and `fyId` from Users, FinancialYear and businessinfo.
// The user name is taken as the user list shows it.
LoginState readLoginState(db::Connection& conn, int userId, int fyId);

// The caption of `rightId` when it is withheld from `userId`; nullopt when allowed.
// The administrator (user 1) is never refused and nothing is queried for him. A right id that
// has no row is allowed (every id the program asks for is delivered). A user number outside
// 1..10 has no rights column and is refused everything.
std::optional<QString> withheldRight(db::Connection& conn, int userId, int rightId);
// The column of userrights that governs `userId` (2..10): "operator1".."operator9".
QString rightColumn(int userId);

// Start-up upkeep, run by the login window before anybody logs in, in one transaction:
// passwords still kept as text are hashed, right 129 and document kind 95 are added when
// missing, and accounts, sub types, items and sub-categories left without their parent are
// deleted.
void startUpMaintenance(db::Connection& conn);

// Queries of the two shared lists. The item list can be narrowed by `extraCondition` (added
// to the active-item test with AND; its parameters are the query's only ones).
QString accountListQuery();
QString itemListQuery(const QString& extraCondition = {});

} // namespace shell

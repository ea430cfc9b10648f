/*
 * Builds the two readings of the three account tables: a nested query of main types, sub types and
 * accounts, and a flat join with one row per account. Both narrow by main type, and the values
 * compared are bound as parameters.
 */
#include "accounts/ChartQueries.h"

#include <stdexcept>

namespace accounts {

db::ShapeQuery chartShapeQuery(int chartIndex, qint64 typeId, qint64 level2Id)
{
    const db::ShapeQuery accounts(QStringLiteral("SELECT * FROM AccLevel3 ORDER BY AccCode"));

    db::ShapeQuery subTypes(QStringLiteral("SELECT * FROM AccLevel2 ORDER BY Level2ID"));
    db::ShapeQuery mainTypes(QStringLiteral("SELECT * FROM AccLevel1 ORDER BY TypeID"));
    switch (chartIndex) {
    case 0:
        break;
    case 1:
        mainTypes = db::ShapeQuery(QStringLiteral("SELECT * FROM AccLevel1 WHERE TypeID = ?"), {typeId});
        break;
    // Both conditions must agree: type 110 with a sub type whose TypeID is 120 gives the main type
    // with no sub types under it.
    case 2:
        mainTypes = db::ShapeQuery(QStringLiteral("SELECT * FROM AccLevel1 WHERE TypeID = ?"), {typeId});
        subTypes = db::ShapeQuery(QStringLiteral("SELECT * FROM AccLevel2 WHERE Level2ID = ?"), {level2Id});
        break;
    default:
        throw std::invalid_argument("chart index out of range");
    }
    // Nesting goes from the bottom up: the sub types get their accounts before they are attached
    // to the main types.
    subTypes.append(QStringLiteral("level3"), accounts, {{QStringLiteral("Level2ID"), QStringLiteral("Level2ID")}});
    mainTypes.append(QStringLiteral("level2"), subTypes, {{QStringLiteral("TypeID"), QStringLiteral("TypeID")}});
    return mainTypes;
}

qint64 finderMainType(int caType)
{
    return caType == 110 || caType == 120 || caType == 210 ? caType : 0;
}

db::Recordset openFinderList(db::Connection& conn, int caType)
{
    // Joining text to NULL gives NULL in SQL, so IFNULL keeps the code visible when a name is
    // missing.
    QString sql = QStringLiteral(
        "SELECT AccLevel3.AccCode, "
        "IFNULL(AccLevel3.AccCode, '') || '  ' || IFNULL(AccLevel3.AccName, '') AS AccL3, "
        "AccLevel1.TypeID, "
        "IFNULL(AccLevel1.TypeID, '') || '  ' || IFNULL(AccLevel1.Type, '') AS AccL1, "
        "AccLevel2.Level2ID, "
        "IFNULL(AccLevel2.Level2ID, '') || '  ' || IFNULL(AccLevel2.L2AccName, '') AS AccL2 "
        "FROM (AccLevel1 INNER JOIN AccLevel2 ON AccLevel1.TypeID = AccLevel2.TypeID) "
        "INNER JOIN AccLevel3 ON AccLevel2.Level2ID = AccLevel3.Level2ID ");
    db::Params params;
    // CAType 120 adds the condition and binds 120; CAType 1 gives 0, which adds neither.
    if (const qint64 type = finderMainType(caType)) {
        sql += QStringLiteral("WHERE AccLevel1.TypeID = ? ");
        params << type;
    }
    sql += QStringLiteral("ORDER BY AccLevel3.AccCode");
    return db::Recordset::open(conn, sql, params);
}

} // namespace accounts

#include "db/KeptTrackings.h"

#include "db/DocumentKinds.h"
#include "db/NamingRules.h"

#include <QStringList>

namespace appdb {

namespace {

// The pairs (HolderTranNo, NamedTranNo) the naming rule gives the holders of either reference
// that `holders` (a condition on h) selects, as freshNamePairsSql gives them for every holder: the
// condition goes into each part of the rule, so that a few holders are read by their keys.
vouchers::SqlPart namePairsOf(const QString& holders)
{
    vouchers::SqlPart pairs;
    for (const vouchers::TypedReference* ref : vouchers::typedReferences()) {
        const vouchers::SqlPart part = vouchers::namedDocumentsSql(
            *ref, {QStringLiteral("h.TranType IN (%1) AND (%2)").arg(kindList(ref->holderKinds), holders), {}}, {});
        pairs.sql += (pairs.sql.isEmpty() ? QString() : QStringLiteral(" UNION ")) + part.sql;
        pairs.params += part.params;
    }
    return pairs;
}

} // namespace

void refillTrackings(db::Connection& conn, std::optional<int> fyid)
{
    // The lines are written whole after the pairs: the pairs' own triggers stand aside.
    conn.execute(QStringLiteral("INSERT OR IGNORE INTO TrackRebuild (Busy) VALUES (1)"));
    QString holders = QStringLiteral("1"); // the holders h whose pairs are named anew
    QString orders = QStringLiteral("1");  // the orders o whose groups' lines are written anew
    const auto named = [&conn] {
        conn.execute(QStringLiteral("INSERT OR IGNORE INTO temp.Retracked SELECT p.NamedTranNo FROM temp.Renamed r "
                                    "JOIN NamePairs p ON p.HolderTranNo = r.HolderTranNo"));
    };
    if (!fyid) {
        conn.execute(QStringLiteral("DELETE FROM NamePairs"));
        conn.execute(QStringLiteral("DELETE FROM TrackedOrderLines"));
    } else {
        const db::Params year{*fyid};
        for (const char* table : {"Renamed", "Retracked"})
            conn.execute(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(QLatin1String(table)));
        conn.execute(QStringLiteral("CREATE TEMP TABLE Renamed (HolderTranNo INTEGER PRIMARY KEY)"));
        conn.execute(QStringLiteral("CREATE TEMP TABLE Retracked (OrderTranNo INTEGER PRIMARY KEY)"));
        conn.execute(vouchers::withNamingRules(QStringLiteral(
                         "INSERT INTO temp.Renamed SELECT TranNo FROM Transactions WHERE fyid = ? "
                         "AND TranType IN ({{holder-kinds}})")),
                     year);
        // Holders of other years that named one of the year's documents, or one that is gone.
        conn.execute(QStringLiteral("INSERT OR IGNORE INTO temp.Renamed SELECT p.HolderTranNo FROM NamePairs p "
                                    "LEFT JOIN Transactions o ON o.TranNo = p.NamedTranNo "
                                    "WHERE (o.TranNo IS NULL OR o.fyid = ?) "
                                    "AND EXISTS (SELECT 1 FROM Transactions h WHERE h.TranNo = p.HolderTranNo)"),
                     year);
        named();
        conn.execute(QStringLiteral("DELETE FROM NamePairs WHERE HolderTranNo IN (SELECT HolderTranNo FROM "
                                    "temp.Renamed) OR NOT EXISTS (SELECT 1 FROM Transactions h "
                                    "WHERE h.TranNo = NamePairs.HolderTranNo)"));
        conn.execute(QStringLiteral("DELETE FROM TrackedOrderLines WHERE fyid = ?"), year);
        holders = QStringLiteral("h.TranNo IN (SELECT HolderTranNo FROM temp.Renamed)");
        // A year's number, not a user's value: the statements below run as one script.
        orders = QStringLiteral("o.fyid = %1 OR o.TranNo IN (SELECT OrderTranNo FROM temp.Retracked)").arg(*fyid);
    }
    const vouchers::SqlPart pairs = namePairsOf(holders);
    conn.execute(QStringLiteral("INSERT INTO NamePairs (HolderTranNo, NamedTranNo) SELECT HolderTranNo, NamedTranNo "
                                "FROM (%1)").arg(pairs.sql),
                 pairs.params);
    if (fyid)
        named();
    conn.execute(QStringLiteral("DELETE FROM TrackStale"));
    conn.executeScript(vouchers::withNamingRules(
        QStringLiteral("{{track-now: SELECT {{order-key: o, NULL}} FROM Transactions o "
                       "WHERE o.TranType IN ({{order-kinds}}) AND (%1)}}")
            .arg(orders)));
    conn.execute(QStringLiteral("DELETE FROM TrackRebuild"));
    if (fyid)
        for (const char* table : {"Renamed", "Retracked"})
            conn.execute(QStringLiteral("DROP TABLE temp.%1").arg(QLatin1String(table)));
}

} // namespace appdb

/*
 * Spells a line's columns as one text, so that a comparison with the text kept in
 * CarriedLines.Written shows whether the line has changed. carriedSpelling returns SQL, not a
 * value: the query it is put into must supply the alias s or f. respellCarriedStock needs the
 * table that ensureCarriedLines makes.
 */
#include "db/CarriedLines.h"

#include "db/KeptTotals.h"
#include "db/SqlScripts.h"
#include "platform/db/Connection.h"

namespace appdb {

static_assert(CarriedQuantitiesVersion <= KeptVersion);

QString carriedSpelling(bool stock)
{
    // Fixed decimals spell 12 and 12.0 alike, as 12.0000; quote keeps a NULL from turning the
    // whole text NULL.
    return stock ? QStringLiteral("quote(f.ItemCode) || ' ' || f.LocationID || ' ' || printf('%.4f %.4f %.4f %.4f %.4f', "
                                  "f.Crtn, f.CrtnPcs, f.Bonus, f.BonusPcs, f.StockIn) || ' ' || f.ItemValue")
                 : QStringLiteral("s.AccCode || ' ' || quote(s.Debit) || ' ' || quote(s.Credit)");
}

void ensureCarriedLines(db::Connection& conn)
{
    if (conn.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                                   "name = 'CarriedLines' COLLATE NOCASE)"))
            .toInt()
        != 0)
        return;
    const QString schema = QString::fromUtf8(schemaScript());
    const qsizetype from = schema.indexOf(QStringLiteral("-- @carried-lines"));
    conn.executeScript(schema.mid(from, schema.indexOf(QStringLiteral("-- @end-carried-lines")) - from));
}

qint64 respellCarriedStock(db::Connection& conn)
{
    // The spelling of the versions before: the pieces and value alone, the carry's free goods
    // (none, which both spell "0.0000") not among them.
    const QString before = QStringLiteral(
        "quote(f.ItemCode) || ' ' || f.LocationID || ' ' || printf('%.4f', f.CrtnPcs) || ' ' || f.ItemValue");
    // Matching on the old spelling makes a second run change nothing: 12 pieces were one number
    // there, and are five now.
    return conn.execute(QStringLiteral("UPDATE CarriedLines SET Written = %1 FROM StockFlow f WHERE CarriedLines.Stock = 1 "
                                       "AND f.FlowId = CarriedLines.LineId AND CarriedLines.Written = %2 "
                                       "AND printf('%.4f %.4f', f.Bonus, f.BonusPcs) = '0.0000 0.0000'")
                            .arg(carriedSpelling(true), before));
}

} // namespace appdb

#include "db/ConversionLinks.h"

#include "db/DocumentKinds.h"
#include "db/SqlScripts.h"
#include "platform/db/Connection.h"
#include "db/NamingRules.h"

namespace appdb {

namespace {

constexpr int SaleInvoice = kindOf(KindSide::Sale, KindRole::Invoice);
constexpr int Challan = kindOf(KindSide::Sale, KindRole::Challan);
constexpr int SaleOrder = kindOf(KindSide::Sale, KindRole::Order);
constexpr int PurchaseOrder = kindOf(KindSide::Purchase, KindRole::Order);
constexpr int PurchaseBill = kindOf(KindSide::Purchase, KindRole::Invoice);

constexpr ConversionColumns Conversions[] = {
    {SaleInvoice, Challan, "D2", "D2Date", "text10", ""},
    {Challan, SaleInvoice, "text10", "", "D2", "D2Date"},
    // An invoice made straight from an order keeps no column of the order's serial; the order's
    // date it keeps beside the customer's order reference, as a challan made from the order does
    // and as a reference typed there would (vouchers::saleOrderReference).
    {SaleOrder, SaleInvoice, "text10", "", "", ""},
    {SaleOrder, Challan, "text9", "", "D2", "D2Date"},
    {PurchaseOrder, PurchaseBill, "text9", "", "D2", "D2Date"},
};

// A part of the schema, between its marker lines.
QString schemaPart(const QString& name)
{
    const QString schema = QString::fromUtf8(schemaScript());
    const qsizetype from = schema.indexOf(QStringLiteral("-- @") + name);
    const qsizetype to = schema.indexOf(QStringLiteral("-- @end-") + name);
    return schema.mid(from, to - from);
}

// The links' part of the schema.
QString linksScript()
{
    return schemaPart(QStringLiteral("conversion-links"));
}

} // namespace

std::span<const ConversionColumns> conversionColumns()
{
    return Conversions;
}

QString namesSerialSql(const QString& column)
{
    // The indexed expression itself, so that the planner finds it by the serial.
    return namedSerialSql(column) + QStringLiteral(" = ?");
}

QString namedSerialSql(const QString& column)
{
    return QStringLiteral("CASE WHEN trim(%1) <> '' AND trim(%1) NOT GLOB '*[^0-9]*' THEN CAST(trim(%1) AS INTEGER) "
                          "ELSE 0 END")
        .arg(column);
}

namespace {

// Whether the book holds the table `table`.
bool holdsTable(db::Connection& conn, const char* table)
{
    return conn.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                                      "name = ? COLLATE NOCASE)"),
                       {QString::fromLatin1(table)})
               .toInt() != 0;
}

} // namespace

bool ensureConversionLinks(db::Connection& conn)
{
    const auto held = [&conn](const char* table) { return holdsTable(conn, table); };
    const bool linksHeld = held("ConversionLinks");
    if (linksHeld && held("ForgottenReferences"))
        return false;
    db::Transaction work(conn);
    // Every statement of the part makes only what is missing.
    conn.executeScript(linksScript());
    if (linksHeld) {
        // The links are there; the forgotten references came later and start empty.
        work.commit();
        return false;
    }
    // A conversion's target is written after its source, so a later key tells a mark from a
    // reference back where one column serves both (an invoice's D2 names the challan made from it
    // or the challan it was made from).
    const QString insert = QStringLiteral("INSERT OR IGNORE INTO ConversionLinks (SourceTranNo, TargetTranNo) ");
    for (const ConversionColumns& c : Conversions) {
        const QString mark = QStringLiteral("s.") + QLatin1String(c.mark);
        conn.execute(insert + QStringLiteral("SELECT s.TranNo, t.TranNo FROM Transactions s JOIN Transactions t ON "
                                             "t.fyid = s.fyid AND t.TranType = ? AND t.DocNo = %1 AND t.TranNo > "
                                             "s.TranNo WHERE s.TranType = ? AND %1 > 0")
                                  .arg(namedSerialSql(mark)),
                     {c.target, c.source});
        if (*c.back == '\0')
            continue;
        const QString back = QStringLiteral("t.") + QLatin1String(c.back);
        conn.execute(insert + QStringLiteral("SELECT s.TranNo, t.TranNo FROM Transactions t JOIN Transactions s ON "
                                             "s.fyid = t.fyid AND s.TranType = ? AND s.DocNo = %1 AND s.TranNo < "
                                             "t.TranNo WHERE t.TranType = ? AND %1 > 0")
                                  .arg(namedSerialSql(back)),
                     {c.source, c.target});
    }
    work.commit();
    return true;
}

void ensureTypedLinks(db::Connection& conn)
{
    if (holdsTable(conn, "TypedLinks"))
        return;
    db::Transaction work(conn);
    conn.executeScript(schemaPart(QStringLiteral("typed-links")));
    vouchers::nameTypedReferencesOfBook(conn);
    work.commit();
}

} // namespace appdb

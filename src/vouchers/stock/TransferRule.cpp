#include "vouchers/stock/TransferRule.h"

#include "platform/db/Connection.h"

namespace vouchers {

void writeTransferTwins(db::Connection& conn, qint64 tranNo, qint64 locationTo)
{
    conn.execute(QStringLiteral("DELETE FROM StockFlow WHERE TranNo = ? AND ") + QLatin1String(TransferTwinLines),
                 {tranNo});
    // One statement copies every stock-out line: the quantity moves to StockIn, and the
    // packing stays with the line it came from.
    conn.execute(QStringLiteral(
                     "INSERT INTO StockFlow (TranNo, Serial, ItemCode, ItemName, Crtn, CrtnPcs, Bonus, BonusPcs, "
                     "StockIn, StockOut, Unit, Rate, GrossAmt, DiscRate, DiscAmt, ItemValue, SchemeQty, FOC, PackPcs, "
                     "Packing, LocationID) "
                     "SELECT TranNo, Serial, ItemCode, ItemName, Crtn, CrtnPcs, Bonus, BonusPcs, StockOut, NULL, Unit, "
                     "Rate, GrossAmt, DiscRate, DiscAmt, ItemValue, SchemeQty, FOC, NULL, NULL, ? "
                     "FROM StockFlow WHERE TranNo = ? AND ") +
                     QLatin1String(TransferOutLines) + QStringLiteral(" ORDER BY Serial"),
                 {locationTo, tranNo});
}

qint64 postTransfer(db::Connection& conn, const DocumentKind& kind, const PostedDocument& doc, qint64 editTranNo,
                    const QString& duplicateSerialMessage)
{
    db::Transaction work(conn);
    // The posting service keeps the stock-out lines it was given and drops every other row of
    // the document, the old twins with them.
    const qint64 tranNo = writeDocument(conn, kind, doc, editTranNo, duplicateSerialMessage);
    writeTransferTwins(conn, tranNo, doc.header.locationTo);
    work.commit();
    return tranNo;
}

} // namespace vouchers

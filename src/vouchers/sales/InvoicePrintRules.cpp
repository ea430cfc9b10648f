/*
 * Holds the data side of invoice printing: it maps the stored code to a layout, reads one invoice
 * into ready-formatted text boxes, and builds the queries for the item lines. For a single invoice
 * the header and totals come from `readInvoiceBoxes` and the lines from a flat query. For a range,
 * one shaped query carries both, with the lines nested under their invoice.
 */
#include "vouchers/sales/InvoicePrintRules.h"

#include "platform/text/AmountInput.h"
#include "platform/text/Format.h"
#include "platform/text/Words.h"

namespace vouchers {

InvoiceLayoutKind invoiceLayoutFor(int layoutCode)
{
    // A code and the same code plus ten share a layout, so 2 and 12 both give `Invoice0`. Codes 7
    // and 17 join 6 and 16, while 5, 15 and anything else unlisted give None.
    switch (layoutCode) {
    case 1: case 11: return InvoiceLayoutKind::Invoice;
    case 2: case 12: return InvoiceLayoutKind::Invoice0;
    case 3: case 13: return InvoiceLayoutKind::Invoice01;
    case 4: case 14: return InvoiceLayoutKind::Invoice02;
    case 6: case 7: case 16: case 17: return InvoiceLayoutKind::Invoice6;
    default: return InvoiceLayoutKind::None;
    }
}

namespace {

// The section after the semicolon is for negative values, which show in parentheses: -30 prints as
// (30.00).
const QString BoxFormat = QStringLiteral("0.00; (0.00)");
const QString CartonFormat = QStringLiteral("0.0000; (0.0000)");

text::Money moneyOf(const QVariant& v)
{
    // The column holds the raw integer of a Money, not a decimal amount. Null counts as zero, as
    // for the sums of an invoice without lines.
    return text::Money::fromRaw(v.isNull() ? 0 : v.toLongLong());
}

QString amountBox(text::Money m)
{
    return text::formatNumber(m, BoxFormat);
}

QString quantityBox(const QVariant& v, const QString& format)
{
    return text::formatNumber(v.isNull() ? 0.0 : v.toDouble(), format);
}

} // namespace

std::optional<InvoiceBoxes> readInvoiceBoxes(db::Connection& conn, qint64 tranNo, const QString& currencyName)
{
    // The lines are summed in a subquery, so the header stays one row, and the LEFT JOIN keeps an
    // invoice that has no lines. The number is bound twice, once for each part. Fields are read
    // below by position, so a change to the column order must be matched there.
    const db::ResultSet rs = conn.select(
        QStringLiteral(
            "SELECT t.DocNo, t.TranDate, t.Nature, t.text1, t.text2, t.text3, t.D1, t.D1Date, t.D2, t.D2Date, "
            "t.Discount, t.carriage, t.Received, t.Cancel, "
            "s.Crtn, s.CrtnPcs, s.Bonus, s.BonusPcs, s.GrossAmt, s.DiscAmt, s.ItemValue "
            "FROM Transactions t LEFT JOIN (SELECT TranNo, SUM(Crtn) AS Crtn, SUM(CrtnPcs) AS CrtnPcs, "
            "SUM(Bonus) AS Bonus, SUM(BonusPcs) AS BonusPcs, SUM(GrossAmt) AS GrossAmt, "
            "SUM(DiscAmt) AS DiscAmt, SUM(ItemValue) AS ItemValue FROM StockFlow WHERE TranNo = ? "
            "GROUP BY TranNo) s ON s.TranNo = t.TranNo "
            "WHERE t.TranNo = ? AND t.TranType = ?"),
        {tranNo, tranNo, SaleInvoiceKind});
    if (rs.rows.empty())
        return std::nullopt;
    const std::vector<QVariant>& r = rs.rows.front();
    const auto str = [&](int i) { return r[i].isNull() ? QString() : r[i].toString(); };

    InvoiceBoxes b;
    b.DocNo = str(0);
    // The first ten characters are the ISO date, so a time after it is dropped; a null gives an
    // invalid QDate.
    b.TrDate = QDate::fromString(str(1).left(10), Qt::ISODate);
    b.Terms = str(2);
    b.PartyNameTxt = str(3);
    b.PartyAddress = str(4);
    b.PartyTel = str(5);
    b.D1 = str(6);
    b.D1Dt = str(7);
    b.D2 = str(8);
    b.D2Dt = str(9);
    const text::Money discount = moneyOf(r[10]);
    const text::Money carriage = moneyOf(r[11]);
    const text::Money received = moneyOf(r[12]);
    b.CancelOption = r[13].toInt() != 0 ? 1 : 0;
    b.TCtn = quantityBox(r[14], CartonFormat);
    b.TCtn2 = quantityBox(r[15], BoxFormat);
    b.TBonus = quantityBox(r[16], CartonFormat);
    b.TBonus2 = quantityBox(r[17], BoxFormat);
    const text::Money net = moneyOf(r[20]);
    b.GrTot = amountBox(moneyOf(r[18]));
    b.Disc = amountBox(moneyOf(r[19]));
    b.TExc = amountBox(net);
    b.Discount = amountBox(discount);
    // The form's totals: each box is worked out from the boxes above it as shown.
    const auto shown = [](const QString& box) { return text::numericAmount(box).value_or(text::Money()); };
    // The order matters, as each box must be filled before it is read back. With 1000.00 less
    // 50.00 discount, GTotal is 950.00; carriage of 20.00 makes NetTotal 970.00, and 500.00
    // received leaves a Balance of 470.00. Text that cannot be read as an amount counts as zero.
    b.GTotal = amountBox(shown(b.TExc) - shown(b.Discount));
    b.Carriage = amountBox(carriage);
    b.NetTotal = amountBox(shown(b.GTotal) + shown(b.Carriage));
    b.Received = amountBox(received);
    b.Balance = amountBox(shown(b.NetTotal) - shown(b.Received));
    b.AmtWords = currencyName + QLatin1Char(' ') + text::amountInWordsOnly(text::leadingAmount(b.NetTotal));
    return b;
}

db::ShapeQuery invoiceLinesQuery(qint64 tranNo)
{
    return db::ShapeQuery(QStringLiteral("SELECT * FROM StockFlow WHERE TranNo = ? ORDER BY Serial"), {tranNo});
}

db::ShapeQuery invoiceRangeShapeQuery(const DocumentRange& range, int fyid)
{
    const RangeCriteria c = rangeCriteria(range, fyid);
    // The same condition goes into both queries, so `c.sql` has to bring its own leading AND. The
    // kind comes first in the parameters because its placeholder does.
    const QString where = QStringLiteral("WHERE (TranType = ?)") + c.sql;
    db::Params params{SaleInvoiceKind};
    params += c.params;
    db::ShapeQuery parent(
        QStringLiteral("SELECT TranNo, DocNo, TranDate, partycode2, text1, Discount, carriage, tramount, fyid, "
                       "CASE WHEN Cancel = 0 THEN '' ELSE 'CANCELLED' END AS CStatus FROM Transactions ")
            + where + QStringLiteral(" ORDER BY DocNo"),
        params);
    // The lines of the chosen invoices only.
    db::ShapeQuery lines(QStringLiteral("SELECT * FROM StockFlow WHERE TranNo IN (SELECT TranNo FROM Transactions ")
                             + where + QStringLiteral(") ORDER BY Serial"),
                         params);
    // Serial order alone mixes the lines of different invoices; matching on TranNo puts each line
    // under its own.
    parent.append(QStringLiteral("ChildCmd"), lines, {{QStringLiteral("TranNo"), QStringLiteral("TranNo")}});
    return parent;
}

} // namespace vouchers

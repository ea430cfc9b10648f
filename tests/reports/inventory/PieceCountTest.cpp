// Stock counted to the piece: lines of loose pieces, their quantities worked out by the entry
// grid's arithmetic, sum to their exact pieces in every stock report.

#include "StockBookFixture.h"

#include "inventory/BelowReorder.h"
#include "platform/db/Value.h"
#include "platform/text/Format.h"
#include "reports/inventory/BalanceRules.h"
#include "reports/inventory/BinCardRules.h"
#include "reports/inventory/ProfitRules.h"
#include "vouchers/common/LineArithmetic.h"

namespace {

class PieceCountTest : public StockBookTest {
protected:
    // The quantity of a line of `pieces` loose pieces of a `packPcs`-piece carton, as the grid
    // works it out when the pieces are typed.
    static double cartonsOf(double pieces, double packPcs)
    {
        vouchers::EntryLine line;
        line.cell[vouchers::ItemCodeCol] = QStringLiteral("X");
        line.cell[vouchers::PackPcsCol] = text::plainNumber(packPcs);
        line.cell[vouchers::RateCol] = QStringLiteral("0");
        const auto typed = vouchers::commitCell(line, vouchers::CrtnPcsCol, text::plainNumber(pieces), nullptr,
                                                vouchers::TradeSide::Purchase);
        return vouchers::cellValue(*typed, vouchers::QuantityCol);
    }

    QString addItem(const char* code, double packPcs)
    {
        fixtures::Item i;
        i.code = QString::fromLatin1(code);
        i.name = QString::fromLatin1(code);
        i.packPcs = packPcs;
        i.valuationCost = packPcs; // 1.00 a piece
        i.weightedAverage = false;
        const QString added = db.addItem(i);
        db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET ReorderLevel = 100000 WHERE ItemCode = ?"), {added});
        return added;
    }

    static QString shown(const QVariant& v) { return text::formatNumber(db::value::toReal(v), u"#,##0.00"); }
};

TEST_F(PieceCountTest, LoosePiecesSumToTheirExactPiecesInEveryStockReport)
{
    const QString dozen = addItem("P12", 12);
    const QString two = addItem("P24", 24);
    const QString gone = addItem("PG", 12);
    // 1,000 lines of loose pieces: 504 of 41 pieces of P12 bought into the Main Store
    // (20,664 pieces, 1,722 cartons); 248 of 13 pieces of P24 bought into the Shop and 248 of
    // 5 sold from it (3,224 in, 1,240 out: 1,984 pieces, 82 2/3 cartons).
    const qint64 bill = document(22, QDate(2026, 8, 1), QStringLiteral("Vendor"));
    const qint64 sale = document(32, QDate(2026, 9, 1), QStringLiteral("Customer"));
    db.conn().execute(QStringLiteral("BEGIN"));
    for (int i = 0; i < 504; ++i)
        db.addStockIn(bill, dozen, cartonsOf(41, 12), amount("12.00"), 1);
    for (int i = 0; i < 248; ++i) {
        db.addStockIn(bill, two, cartonsOf(13, 24), amount("24.00"), 2);
        db.addStockOut(sale, two, cartonsOf(5, 24), amount("48.00"), 2);
    }
    // Three lines of 41 pieces of PG (12 a carton) in, and the 123 pieces sold in one line:
    // none is left, though each line is kept to the millionth of a carton.
    for (int i = 0; i < 3; ++i)
        db.addStockIn(bill, gone, cartonsOf(41, 12), amount("12.00"), 1);
    db.addStockOut(sale, gone, cartonsOf(123, 12), amount("24.00"), 1);
    db.conn().execute(QStringLiteral("COMMIT"));
    const appdb::CountedKinds every;

    // Inventory Balances, for all locations and for each: closing quantity and value.
    struct BalanceCase {
        const char* name;
        bool location;
        qint64 locationId;
        const char* expected;
    };
    const BalanceCase balances[] = {
        {"all", false, 0, "P12 0.00 1,722.00 0.00 1,722.00 20664.00 | P24 0.00 134.33 51.67 82.67 1984.00"},
        {"Main Store", true, 1, "P12 0.00 1,722.00 0.00 1,722.00 20664.00"},
        {"Shop", true, 2, "P24 0.00 134.33 51.67 82.67 1984.00"},
    };
    for (const BalanceCase& c : balances) {
        reports::BalanceRequest r;
        r.fyid = 1;
        r.invMove = every;
        r.items = reports::BalanceRequest::Items::Range;
        r.codeFrom = QStringLiteral("P");
        r.codeTo = QStringLiteral("Q");
        r.location = c.location;
        r.locationId = c.locationId;
        r.from = QDate(2026, 7, 1);
        r.to = QDate(2027, 6, 30);
        db::Recordset rows;
        reports::runBalances(db.conn(), rows, r);
        QStringList out;
        for (bool on = rows.first(); on; on = rows.next())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(rows.text("ItemCode"), shown(rows.value("OpBal")), shown(rows.value("QtyIn")),
                            shown(rows.value("QtyOut")), shown(rows.value("ClBal")),
                            text::formatNumber(rows.money("ItemValues"), u"0.00"));
        EXPECT_EQ(out.join(QStringLiteral(" | ")), QString::fromLatin1(c.expected)) << c.name;
    }

    // The bin cards: each line's running quantity, and where each card ends.
    struct BinCase {
        QString item;
        qint64 location;
        const char* closing;
    };
    for (const BinCase& c : {BinCase{dozen, 1, "1,722.00"}, BinCase{two, 2, "82.67"}, BinCase{gone, 1, "0.00"}}) {
        reports::BinRequest r;
        r.fyid = 1;
        r.invMove = every;
        r.itemCode = c.item;
        r.location = true;
        r.locationId = c.location;
        db::Recordset lines;
        const reports::BinRun run = reports::runBin(db.conn(), lines, r);
        EXPECT_EQ(shown(run.closing), QString::fromLatin1(c.closing)) << c.item.toStdString();
        lines.last();
        EXPECT_EQ(shown(lines.value("Balance")), QString::fromLatin1(c.closing)) << c.item.toStdString();
    }

    // The re-order list (PG holds nothing: 0.00).
    db::Recordset reorder = inventory::openBelowReorder(db.conn(), inventory::ReorderList::AllItems, 1, every);
    QStringList listed;
    for (bool on = reorder.first(); on; on = reorder.next())
        if (reorder.text("ItemCode").startsWith(u'P'))
            listed << reorder.text("ItemCode") + u' ' + shown(reorder.value("TBal"));
    EXPECT_EQ(listed.join(QStringLiteral(" | ")), QStringLiteral("P12 1,722.00 | P24 82.67 | PG 0.00"));

    // Item-wise profit: what was sold, 1,240 pieces of P24 and 123 of PG, at cost.
    reports::ProfitRequest p;
    p.fyid = 1;
    db::Recordset profits;
    const reports::ProfitTotals totals = reports::runProfits(db.conn(), profits, p);
    QStringList sold;
    for (bool on = profits.first(); on; on = profits.next())
        sold << profits.text("ItemCode") + u' ' + shown(profits.value("QtySold")) + u' '
                    + text::formatNumber(profits.money("TtlCost"), u"0.00");
    EXPECT_EQ(sold.join(QStringLiteral(" | ")), QStringLiteral("P24 51.67 1240.00 | PG 10.25 123.00"));
    EXPECT_EQ(totals.cost, amount("1363.00"));
}

} // namespace

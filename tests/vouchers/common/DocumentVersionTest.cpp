// A document's version, which a window compares inside its save before it writes back what it
// showed: raised by a write of anything a window shows or saves of the document, once for the
// whole of a save however many lines it writes, and never by the figures the program keeps for
// itself beside its lines.

#include "fixtures/TestDatabase.h"
#include "platform/db/Connection.h"
#include "vouchers/common/DocumentKind.h"
#include "vouchers/common/DocumentVersion.h"
#include "vouchers/common/Posting.h"

#include <gtest/gtest.h>

namespace {

using text::Money;

class DocumentVersionTest : public ::testing::Test {
protected:
    static constexpr qint64 Customer = 12001002;
    static constexpr qint64 Vendor = 21001002;

    // A sale invoice of three item lines, its two ledger lines and its own receivable row, as its
    // window saves it.
    vouchers::PostedDocument invoice(int lines = 3) const
    {
        vouchers::PostedDocument d;
        vouchers::DocumentHeader& h = d.header;
        h.docNo = 7;
        h.tranDate = h.dueDate = QDate(2026, 12, 5);
        h.tranType = vouchers::saleInvoiceKind().tranType;
        h.partyCode = vouchers::DefaultSalesAccount;
        h.partyCode2 = Customer;
        h.locationFrom = h.locationTo = 1;
        h.fyid = 1;
        h.user = 1;
        h.time = QDateTime(h.tranDate, QTime(12, 0));
        Money total;
        for (int i = 0; i < lines; ++i) {
            vouchers::StockLine l;
            l.itemCode = QStringLiteral("ITEM%1").arg(i);
            l.quantity = l.crtn = 2;
            l.unit = QStringLiteral("Crtns");
            l.rate = Money::units(50);
            l.grossAmt = l.itemValue = Money::units(100);
            l.packPcs = 12;
            total += l.itemValue;
            d.lines.push_back(l);
        }
        h.trAmount = h.balance = total;
        d.ledger = {{Customer, QStringLiteral("Customer"), QStringLiteral("Sale"), true, total},
                    {vouchers::DefaultSalesAccount, QStringLiteral("Sales"), QStringLiteral("Sale"), false, total}};
        vouchers::AgingLine a;
        a.docNo = h.docNo;
        a.tranDate = h.tranDate;
        a.partyCode = Customer;
        a.tranType = h.tranType;
        a.trAmount = total;
        a.fyid = 1;
        d.aging = {a};
        return d;
    }

    qint64 version(qint64 tranNo)
    {
        return vouchers::documentVersion(db.conn(), tranNo).value_or(-1);
    }
    int raisedLeft() { return db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM RaisedVersions")).toInt(); }

    fixtures::TestDatabase db;
};

// Each write as another program or a part of this one writes it, outside a save: the version of
// the document it writes (and of the one a line moves to) raised by one for the row whose shown
// or saved value it changes; by none for the figures kept beside its lines, however many lines.
TEST_F(DocumentVersionTest, AWriteRaisesTheVersionWhereWhatAWindowShowsChangesOnly)
{
    struct Case {
        const char* what;
        const char* sql; // ?1: the invoice, ?2: another document
        int raised;      // the invoice's version raised by
        int otherRaised = 0;
    };
    const Case cases[] = {
        {"the remark", "UPDATE Transactions SET \"Desc\" = 'copy2' WHERE TranNo = ?1", 1},
        {"the header written with the values it holds", "UPDATE Transactions SET \"Desc\" = \"Desc\", DocNo = DocNo, "
         "tramount = tramount WHERE TranNo = ?1", 0},
        {"an item line's cartons", "UPDATE StockFlow SET Crtn = 3 WHERE TranNo = ?1 AND Serial = 1", 1},
        {"an item line written with the values it holds", "UPDATE StockFlow SET Crtn = Crtn, Rate = Rate "
         "WHERE TranNo = ?1", 0},
        {"an item line added", "INSERT INTO StockFlow (TranNo, Serial, ItemCode, Crtn, StockOut, LocationID) "
         "VALUES (?1, 4, 'ITEM9', 1, 1, 1)", 1},
        {"an item line removed", "DELETE FROM StockFlow WHERE TranNo = ?1 AND Serial = 4", 1},
        {"an item line moved to another document", "UPDATE StockFlow SET TranNo = ?2 WHERE TranNo = ?1 AND Serial = 3",
         1, 1},
        {"the bin card's running quantity", "UPDATE StockFlow SET Balance = 12 WHERE TranNo = ?1", 0},
        {"the item lines' copies of their document's date, party, kind and year", "UPDATE StockFlow SET "
         "LineDate = '2026-12-06', LineParty = 1, LineKind = 1, LineYear = 2 WHERE TranNo = ?1", 0},
        {"a ledger line's description", "UPDATE SubTransactions SET \"Desc\" = 'copy2' WHERE TranNo = ?1 AND "
         "Debit IS NOT NULL", 1},
        {"a ledger line added", "INSERT INTO SubTransactions (TranNo, AccCode, Debit) VALUES (?1, 10001001, 0)", 1},
        {"a ledger line removed", "DELETE FROM SubTransactions WHERE TranNo = ?1 AND AccCode = 10001001", 1},
        {"the ledgers' running balances stored before Print Ledgers", "UPDATE SubTransactions SET Balance = 1000000, "
         "Status = 'Credit' WHERE TranNo = ?1", 0},
        {"the ledger lines' copy of their document's date", "UPDATE SubTransactions SET LineDate = '2026-12-06' "
         "WHERE TranNo = ?1", 0},
        {"its receivable row's payment", "UPDATE AgingDr SET Payment = 100000, TotPayment = 100000 WHERE TranNo = ?1",
         1},
        {"a receivable row added", "INSERT INTO AgingDr (TranNo, DocNo, PartyCode, TranType, FYID) "
         "VALUES (?1, 9, 12001002, 38, 1)", 1},
        {"a receivable row removed", "DELETE FROM AgingDr WHERE TranNo = ?1 AND DocNo = 9", 1},
        {"a payable row added", "INSERT INTO AgingCr (TranNo, DocNo, VendorInvNo, PartyCode, TranType, FYID) "
         "VALUES (?1, 1, 'K-1', 21001002, 28, 1)", 1},
        {"a payable row's payment", "UPDATE AgingCr SET Payment = 100000, TotPayment = 100000 WHERE TranNo = ?1", 1},
        {"a payable row's vendor invoice number", "UPDATE AgingCr SET VendorInvNo = 'K-2' WHERE TranNo = ?1", 1},
        {"a payable row removed", "DELETE FROM AgingCr WHERE TranNo = ?1", 1},
    };
    const qint64 tranNo = vouchers::postDocument(db.conn(), vouchers::saleInvoiceKind(), invoice());
    const qint64 other = db.addDocument(32, 8, QDate(2026, 12, 5));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 before = version(tranNo);
        const qint64 otherBefore = version(other);
        const QString sql = QString::fromLatin1(c.sql);
        EXPECT_GT(db.conn().execute(sql, sql.contains(QLatin1String("?2")) ? db::Params{tranNo, other}
                                                                             : db::Params{tranNo}),
                  0);
        EXPECT_EQ(version(tranNo) - before, c.raised);
        EXPECT_EQ(version(other) - otherBefore, c.otherRaised);
    }
}

// A save raises the version of what it writes once, however many lines, ledger lines and rows it
// writes; so do a voucher's save and a delete's, and none leaves a raise held.
TEST_F(DocumentVersionTest, ASaveRaisesTheVersionOnceHoweverManyLinesItWrites)
{
    auto& conn = db.conn();
    const auto& kind = vouchers::saleInvoiceKind();
    const qint64 tranNo = vouchers::postDocument(conn, kind, invoice(40));
    EXPECT_EQ(version(tranNo), 1);
    EXPECT_EQ(raisedLeft(), 0);
    // Every line rewritten and ten more, under a window's guard of the version it showed.
    vouchers::PostedDocument edited = invoice(50);
    edited.header.desc = QStringLiteral("fifty lines");
    {
        const vouchers::ShownVersion shown(conn, tranNo, 1);
        vouchers::postDocument(conn, kind, edited, tranNo);
        EXPECT_EQ(shown.written(), (std::pair<qint64, qint64>{tranNo, 2}));
    }
    EXPECT_EQ(version(tranNo), 2);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM StockFlow WHERE TranNo = ?"), {tranNo}).toInt(), 50);
    EXPECT_EQ(raisedLeft(), 0);
    // The journal's save the same.
    vouchers::LedgerVoucher journal;
    journal.header = invoice().header;
    journal.header.tranType = 41; // a general journal
    for (int i = 0; i < 20; ++i)
        journal.lines.push_back({0, 10001001, QStringLiteral("Cash"), QStringLiteral("line %1").arg(i),
                                 i % 2 ? std::optional<Money>() : Money::units(5),
                                 i % 2 ? std::optional<Money>(Money::units(5)) : std::nullopt});
    const qint64 voucher = vouchers::postLedgerVoucher(conn, journal);
    EXPECT_EQ(version(voucher), 1);
    journal.lines.pop_back();
    journal.lines.pop_back();
    vouchers::postLedgerVoucher(conn, journal, voucher);
    EXPECT_EQ(version(voucher), 2);
    EXPECT_EQ(raisedLeft(), 0);
    vouchers::deleteDocument(conn, tranNo);
    EXPECT_EQ(vouchers::documentVersion(conn, tranNo), std::nullopt);
    EXPECT_EQ(raisedLeft(), 0);
    // Written elsewhere after that save, it is raised again: nothing of the save's raise is left.
    conn.execute(QStringLiteral("UPDATE SubTransactions SET \"Desc\" = 'copy2' WHERE TranNo = ? AND Debit = 50000"),
                 {voucher});
    EXPECT_EQ(version(voucher), 11);
}

} // namespace

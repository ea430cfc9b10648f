/*
 * Builds trade documents and posts them through the same postDocument that the program's rules
 * provide, so tests can follow how orders, challans, invoices and bills are linked. A test enters
 * a document, may save it again with a changed header, and then compares single columns or the
 * list of links. Saving again starts from what readDocument and the stored ledger rows give back,
 * so a document has to be entered before it can be resaved. The posting helpers take the
 * connection as an argument, while reading a column uses the fixture's own database.
 */
#pragma once
// Documents entered and saved again as their windows write them, without windows: Retail Mart
// and Karachi Traders, one item of green tea, year 1 (July 2026 to June 2027).

#include "db/NamingRules.h"
#include "fixtures/TestDatabase.h"
#include "platform/db/Connection.h"
#include "vouchers/common/ConversionRules.h"
#include "vouchers/common/InvoiceRules.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

namespace {

using text::Money;
using namespace vouchers;

// Any number not listed gives the purchase bill, as 22 does, so a mistyped type is not reported
// here.
const DocumentKind& kindNumbered(int tranType)
{
    switch (tranType) {
    case 93: return saleOrderKind();
    case 94: return deliveryChallanKind();
    case 32: return saleInvoiceKind();
    case 92: return purchaseOrderKind();
    default: return purchaseBillKind();
    }
}

// GoogleTest makes a new fixture object for each test, so each starts with its own database
// holding only these two parties and this item beyond what TestDatabase provides.
class ConversionLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        customer = db.addAccount(12001, QStringLiteral("Retail Mart"));
        vendor = db.addAccount(21001, QStringLiteral("Karachi Traders"));
        item = db.addItem(QStringLiteral("TEA01"), QStringLiteral("Green Tea"), 12, *Money::parse(u"80"),
                          *Money::parse(u"100"));
        // The helpers below pass year 1 themselves rather than reading it from the session, so the
        // two have to stay in step.
        session.fyid = 1;
        session.fyStart = QDate(2026, 7, 1);
        session.fyEnd = QDate(2027, 6, 30);
        session.user = 1;
        session.currencySymbol = QStringLiteral("Rs.");
        session.sLocation = 1;
    }

    // The ledger lines and aging row a document of its kind posts for its header.
    static void postingFor(const DocumentKind& k, PostedDocument& d)
    {
        const DocumentHeader& h = d.header;
        // Cleared first, so the document ends with one aging row at most, and with none when it is
        // cancelled or its kind keeps no aging.
        d.aging.clear();
        if (k.aging != AgingLedger::None && !h.cancel) {
            AgingLine a;
            a.docNo = a.docNo2 = h.docNo;
            a.tranDate = a.tranDate2 = h.tranDate;
            a.partyCode = h.partyCode2;
            a.tranType = h.tranType;
            a.trAmount = h.trAmount;
            a.fyid = h.fyid;
            // Only a payables row carries the vendor's invoice number, which the header holds in
            // d1.
            if (k.aging == AgingLedger::Payables)
                a.vendorInvNo = h.d1;
            d.aging.push_back(a);
        }
    }

    // A new document of kind `tranType` typed by hand, 1 carton at 100.00, dated 1 December; `d2`
    // its reference, with the date beside it that its look-up fills (the named one's, 1 December
    // too), `docNo` its serial (0: the next).
    qint64 enter(db::Connection& conn, int tranType, const QString& d2 = {}, qint64 docNo = 0)
    {
        const DocumentKind& k = kindNumbered(tranType);
        const bool buys = tranType == 92 || tranType == 22;
        PostedDocument d;
        DocumentHeader& h = d.header;
        h.docNo = docNo > 0 ? docNo : nextDocNo(conn, k, 1);
        h.tranDate = h.dueDate = QDate(2026, 12, 1);
        h.tranType = tranType;
        // An invoice or bill names the sales or purchases account here and its real party in
        // partyCode2. Orders and challans name the party in both.
        h.partyCode = tranType == 32 ? DefaultSalesAccount : tranType == 22 ? DefaultPurchasesAccount
                                                                            : (buys ? vendor : customer);
        h.partyCode2 = buys ? vendor : customer;
        h.texts[0] = buys ? QStringLiteral("Karachi Traders") : QStringLiteral("Retail Mart");
        // Only a purchase bill gets a vendor invoice number, made from its serial: bill 3 has V-3.
        h.d1 = tranType == 22 ? QStringLiteral("V-%1").arg(h.docNo) : QString();
        h.d2 = d2;
        h.d2Date = d2.isEmpty() ? QString() : QStringLiteral("01-12-2026");
        h.trAmount = h.balance = *Money::parse(u"100");
        h.locationFrom = h.locationTo = 1;
        h.fyid = 1;
        h.user = 1;
        h.time = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
        StockLine l;
        l.itemCode = item;
        l.itemName = QStringLiteral("Green Tea");
        l.crtn = l.quantity = 1;
        l.packPcs = 12;
        // One carton at 100 makes the line's values equal to the header's trAmount, so the
        // document agrees with itself.
        l.rate = l.grossAmt = l.itemValue = *Money::parse(u"100");
        d.lines = {l};
        const Money amount = h.trAmount;
        // Invoices and bills post two lines that balance: a sale debits the customer and credits
        // sales, a purchase debits purchases and credits the vendor. The other kinds keep an empty
        // ledger.
        if (tranType == 32)
            d.ledger = {{customer, h.texts[0], {}, true, amount}, {DefaultSalesAccount, QStringLiteral("Sales"), {}, false, amount}};
        if (tranType == 22)
            d.ledger = {{DefaultPurchasesAccount, QStringLiteral("Purchases"), {}, true, amount}, {vendor, h.texts[0], {}, false, amount}};
        postingFor(k, d);
        return postDocument(conn, k, d);
    }

    // The saved document `tranNo` saved again as its window would write it after `change`.
    void resave(db::Connection& conn, qint64 tranNo, const std::function<void(DocumentHeader&)>& change,
                const std::vector<qint64>& restoringBeside = {}, const std::vector<qint64>& removingBeside = {})
    {
        const int tranType =
            int(conn.scalar(QStringLiteral("SELECT TranType FROM Transactions WHERE TranNo = ?"), {tranNo}).toLongLong());
        const DocumentKind& k = kindNumbered(tranType);
        const std::optional<LoadedDocument> loaded = readDocument(conn, k, 1, tranNo);
        // This returns from resave only. The calling test goes on after the failure is recorded.
        ASSERT_TRUE(loaded);
        PostedDocument d;
        d.header = loaded->header;
        // The new save is stamped 12 December at noon, later than the 1 December at 9:00 of the
        // first entry, so the two can be told apart.
        d.header.time = QDateTime(QDate(2026, 12, 12), QTime(12, 0));
        for (const EntryLine& l : loaded->lines)
            d.lines.push_back(stockLineOf(l));
        // The ledger is taken from the stored rows, in their order, rather than built anew, so the
        // second save posts the same lines unless the party changes.
        for (const auto& r : conn.select(QStringLiteral("SELECT AccCode, AccName, \"Desc\", Debit, Credit FROM "
                                                        "SubTransactions WHERE TranNo = ? ORDER BY Serial"),
                                         {tranNo})
                                 .rows) {
            // A row fills one side only, so a null Debit marks a credit line and the amount is
            // read from the other column.
            const bool debit = !r.at(3).isNull();
            d.ledger.push_back({r.at(0).toLongLong(), r.at(1).toString(), r.at(2).toString(), debit,
                                Money::fromRaw((debit ? r.at(3) : r.at(4)).toLongLong())});
        }
        // The old party is noted before the change runs, because afterwards the header may already
        // name the new one and the old lines could not be found.
        const qint64 party = d.header.partyCode2;
        change(d.header);
        // Given another party, its ledger line of the party goes with it.
        for (LedgerLine& l : d.ledger)
            if (l.accCode == party)
                l.accCode = d.header.partyCode2;
        // The aging row is built after the change, so it takes the new party and amount, and a
        // document cancelled by the change gets none.
        postingFor(k, d);
        d.restoringBeside = restoringBeside;
        d.removingBeside = removingBeside;
        postDocument(conn, k, d, tranNo);
    }

    // The name is put into the SQL text because a column cannot be bound as a value, so it must be
    // a real column name. A NULL reads as empty text.
    QString column(qint64 tranNo, const QString& name)
    {
        return db.conn().scalar(QStringLiteral("SELECT %1 FROM Transactions WHERE TranNo = ?").arg(name), {tranNo}).toString();
    }
    // Gives each link as type and serial of the source, then of the target: "93 5 > 32 3" is sale
    // order 5 turned into invoice 3. The order follows the transaction numbers, so lists can be
    // compared whole.
    QStringList links(db::Connection& conn)
    {
        QStringList out;
        for (const auto& r : conn.select(QStringLiteral("SELECT s.TranType || ' ' || s.DocNo || ' > ' || t.TranType || "
                                                        "' ' || t.DocNo FROM ConversionLinks l JOIN Transactions s ON "
                                                        "s.TranNo = l.SourceTranNo JOIN Transactions t ON t.TranNo = "
                                                        "l.TargetTranNo ORDER BY l.SourceTranNo, l.TargetTranNo"))
                                 .rows)
            out << r.at(0).toString();
        return out;
    }
    QDateTime noon() const { return QDateTime(db.today(), QTime(12, 0)); }

    fixtures::TestDatabase db;
    SessionValues session;
    qint64 customer = 0;
    qint64 vendor = 0;
    QString item;
};

} // namespace

// Reading ahead the pages a save of stock lines writes: on a book of many items, a connection
// that has read ahead an item at the document's place posts a line of that item without
// reading a page of the book (none missing from its cache) but where the line splits a leaf,
// where one that has not must read the item's pages. Each structure keyed by item the save writes (the StockFlow indexes, the
// item's kept totals and parts, its months through the year's end, its running quantities and
// stale marks) is a page the posting would otherwise read.

#include "fixtures/FormTyping.h"
#include "fixtures/LoggedIn.h"
#include "fixtures/TestDatabase.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"
#include "vouchers/common/EntryForm.h"
#include "vouchers/common/LinesModel.h"
#include "vouchers/common/Posting.h"
#include "vouchers/purchases/PurchaseBillsSimple.h"
#include "vouchers/purchases/PurchaseWindows.h"
#include "vouchers/returns/PurchaseReturns.h"
#include "vouchers/returns/ReturnWindows.h"
#include "vouchers/returns/SaleReturns.h"
#include "vouchers/sales/OrderRules.h"
#include "vouchers/sales/SaleInvoicesSimple.h"
#include "vouchers/sales/SalesWindows.h"
#include "vouchers/stock/StockDocuments.h"

#include "db/ReadAhead.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <ostream>

namespace appdb {
void PrintTo(const StockLinePlace& p, std::ostream* os)
{
    *os << "year " << p.fyid << ", kind " << p.tranType << ", " << p.date.toString(Qt::ISODate).toStdString()
        << ", party " << p.party << ", location " << p.location;
}
} // namespace appdb

namespace {

using text::Money;
using namespace vouchers;

constexpr int Items = 1500;
constexpr qint64 Customer = 12001001;
constexpr qint64 Vendor = 21001001;
constexpr qint64 Sales = 40001001;
constexpr qint64 Purchases = 50001002;

QString itemCode(int i)
{
    return QStringLiteral("IT%1").arg(i, 5, 10, QLatin1Char('0'));
}

// A document of the kind's items at 12.00 a carton, with its ledger lines (the party and the
// kind's account) and, for an invoice or a bill, its aging row.
PostedDocument stockDocument(const DocumentKind& kind, qint64 docNo, const QDate& date, qint64 party,
                             const std::vector<QString>& items)
{
    PostedDocument doc;
    DocumentHeader& h = doc.header;
    h.docNo = docNo;
    h.tranDate = date;
    h.dueDate = date;
    h.tranType = kind.tranType;
    h.partyCode = party;
    h.partyCode2 = party;
    h.locationFrom = 1;
    h.locationTo = 1;
    h.fyid = 1;
    h.user = 1;
    h.time = QDateTime(date, QTime(10, 0));
    const Money rate = *Money::parse(QStringLiteral("12"));
    Money amount;
    for (const QString& code : items) {
        StockLine l;
        l.itemCode = code;
        l.itemName = code;
        l.crtn = 1;
        l.quantity = 1;
        l.packPcs = 1;
        l.unit = QStringLiteral("Crtns");
        l.rate = rate;
        l.grossAmt = rate;
        l.itemValue = rate;
        doc.lines.push_back(l);
        amount = amount + rate;
    }
    h.trAmount = amount;
    h.balance = amount;
    const bool sale = kind.aging == AgingLedger::Receivables;
    const qint64 account = sale ? Sales : Purchases;
    doc.ledger = {{sale ? party : account, QString(), QString(), true, amount},
                  {sale ? account : party, QString(), QString(), false, amount}};
    AgingLine a;
    a.docNo = docNo;
    a.tranDate = date;
    a.docNo2 = docNo;
    a.tranDate2 = date;
    a.partyCode = party;
    a.tranType = kind.tranType;
    a.trAmount = amount;
    a.fyid = 1;
    doc.aging = {a};
    return doc;
}

// Pages the connection read from the book (its page cache missed) while `act` ran.
template <typename Act>
int pagesRead(db::Connection& conn, Act act)
{
    int current = 0;
    int highest = 0;
    sqlite3_db_status(conn.handle(), SQLITE_DBSTATUS_CACHE_MISS, &current, &highest, 1);
    act();
    sqlite3_db_status(conn.handle(), SQLITE_DBSTATUS_CACHE_MISS, &current, &highest, 0);
    return current;
}

class ReadAheadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every item sold and bought over the year's first half, a document a day of each kind
        // with each item on about twelve of the days: the items' lines and kept rows fill many
        // pages, each item's apart from the others'.
        db::Transaction work(db.conn());
        qint64 docNo = 0;
        for (int day = 0; day < 160; ++day) {
            const QDate date = QDate(2026, 7, 1).addDays(day);
            std::vector<QString> sold;
            std::vector<QString> bought;
            for (int i = day % 13; i < Items; i += 13)
                (i % 2 ? sold : bought).push_back(itemCode(i));
            ++docNo;
            postDocument(db.conn(), saleInvoiceKind(), stockDocument(saleInvoiceKind(), docNo, date, Customer, sold));
            postDocument(db.conn(), purchaseBillKind(), stockDocument(purchaseBillKind(), docNo, date, Vendor, bought));
        }
        work.commit();
    }

    fixtures::TestDatabase db;
};

TEST_F(ReadAheadTest, APostingOfAnItemReadAheadReadsNoPageOfTheBook)
{
    struct Case {
        const char* what;
        const DocumentKind& kind;
        qint64 party;
        QDate date;
        int item;
    };
    const Case cases[] = {
        {"a sale invoice of today", saleInvoiceKind(), Customer, QDate(2026, 12, 12), 701},
        {"a purchase bill of today", purchaseBillKind(), Vendor, QDate(2026, 12, 12), 1118},
        // Its months run on to the year's end: each later month's kept row moves.
        {"a sale invoice dated back to September", saleInvoiceKind(), Customer, QDate(2026, 9, 3), 1301},
        {"a sale invoice of a party that never bought the item", saleInvoiceKind(), 12001002, QDate(2026, 12, 12), 407},
    };
    // A line that fills a leaf of an index splits it, which reads the leaf's two neighbours in
    // the index: what the posting itself decides, no reading ahead foresees it.
    constexpr int SplitReads = 2;
    int readAfterReadingAhead = 0;
    qint64 docNo = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const appdb::StockLinePlace place{1, c.kind.tranType, c.date, c.party, 1};
        for (const bool readAhead : {false, true}) {
            // A program just started: a connection of its own, nothing of the book in its cache.
            db::Connection conn(db.path());
            db::Transaction work(conn);
            // The document's own rows (its header, its party's pages, the year's ends of the
            // StockFlow table) read by a line of the first item, as the save reads them for
            // any line.
            postDocument(conn, c.kind, stockDocument(c.kind, ++docNo, c.date, c.party, {itemCode(0)}));
            if (readAhead)
                appdb::readAheadStockLine(conn, place, itemCode(c.item));
            const int read = pagesRead(conn, [&] {
                postDocument(conn, c.kind, stockDocument(c.kind, ++docNo, c.date, c.party, {itemCode(c.item)}));
            });
            if (readAhead) {
                EXPECT_LE(read, SplitReads);
                readAfterReadingAhead += read;
            } else {
                EXPECT_GE(read, 10) << "the book is too small to show what reading ahead saves";
            }
        }
    }
    // Splits are rare (one leaf in a hundred lines of it): over the table at most one.
    EXPECT_LE(readAfterReadingAhead, SplitReads);
}

TEST_F(ReadAheadTest, ADocumentReadAheadWritesItsHeaderLedgerLinesAndAgingRowWithoutReadingAPage)
{
    struct Case {
        const char* what;
        const DocumentKind& kind;
        qint64 party;
        QDate date;
        appdb::AgingSide aging;
    };
    const Case cases[] = {
        {"a sale invoice of today", saleInvoiceKind(), Customer, QDate(2026, 12, 12), appdb::AgingSide::Receivables},
        {"a purchase bill of today", purchaseBillKind(), Vendor, QDate(2026, 12, 12), appdb::AgingSide::Payables},
        {"a sale invoice dated back to September", saleInvoiceKind(), Customer, QDate(2026, 9, 3),
         appdb::AgingSide::Receivables},
    };
    // A new row that fills a leaf splits it as above: here in two indexes at most, where the
    // document is the first of its kind for its items and its party's account that month.
    constexpr int SplitReads = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PostedDocument doc = stockDocument(c.kind, 5000, c.date, c.party, {itemCode(11), itemCode(901)});
        const DocumentHeader& h = doc.header;
        const appdb::DocumentPlace place{h.fyid,  h.tranType, h.tranDate, h.docNo, h.partyCode, h.partyCode2,
                                         h.empId, h.d1,       h.d2,       h.texts[8], h.texts[9], c.aging};
        for (const bool readAhead : {false, true}) {
            // A program just started: nothing of the book in the connection's cache.
            db::Connection conn(db.path());
            db::Transaction work(conn);
            if (readAhead) {
                appdb::readAheadDocument(conn, place);
                for (const LedgerLine& l : doc.ledger)
                    appdb::readAheadLedgerLine(conn, place, l.accCode);
                for (const StockLine& l : doc.lines)
                    appdb::readAheadStockLine(conn, {h.fyid, h.tranType, h.tranDate, h.partyCode2, 1}, l.itemCode);
            } else {
                // The book's schema, which any first statement reads.
                conn.scalar(QStringLiteral("SELECT COUNT(*) FROM FinancialYear"));
            }
            const int read = pagesRead(conn, [&] { postDocument(conn, c.kind, doc); });
            if (readAhead)
                EXPECT_LE(read, SplitReads);
            else
                EXPECT_GE(read, 40) << "the book is too small to show what reading ahead saves";
        }
    }
}

// Each window that saves stock lines reads ahead where its save puts them: the place it reads
// at (the year, the kind, the date, the party and the location of the lines) is the one its
// save writes the lines at, with the date, the party and the location changed from the
// window's first ones. The lines' item arms the reading, as do the party and the date.
class ReadAheadWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(db.folder());
        db.conn().execute(QStringLiteral("INSERT INTO StockLocation (LocationID, LocationName, Description) VALUES "
                                         "(2, 'Shop', ''), (3, 'Van', '')"));
        customer = db.addAccount(12001, QStringLiteral("Retail Mart"));
        vendor = db.addAccount(21001, QStringLiteral("Karachi Mills"));
        db.addItem(QStringLiteral("SOAP"), QStringLiteral("Soap Bar"), 6, *Money::parse(u"400"), *Money::parse(u"480"));
        parent = fixtures::loggedIn(db.path());
        parent->MDIForm_Load();
        vouchers::registerSalesWindows(*parent);
        vouchers::registerPurchaseWindows(*parent);
        vouchers::registerReturnWindows(*parent);
        vouchers::registerStockWindows(*parent);
        parent->AccTimer.fireNow();
        parent->InvTimer.fireNow();
        parent->show();
        fixtures::activateWindow(parent.get());
    }

    void TearDown() override
    {
        parent.reset();
        QDir::setCurrent(m_oldFolder);
    }

    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;
    qint64 customer = 0;
    qint64 vendor = 0;

private:
    QString m_oldFolder;
};

TEST_F(ReadAheadWindows, EveryStockWindowReadsAheadWhereItsSaveWritesTheLines)
{
    struct Case {
        const char* window;
        qint64 party;   // 0: the window names none
        const char* d1; // the reference boxes, where the save asks for them
        const char* d2 = "";
    };
    const Case cases[] = {
        {vouchers::SaleInvoiceWindow, 1, ""},
        {vouchers::DeliveryChallanWindow, 1, ""},
        {vouchers::PurchaseBillWindow, 2, "KT-881"},
        // The returns name the invoice and the bill saved above.
        {vouchers::SaleReturnWindow, 1, "1"},
        {vouchers::PurchaseReturnWindow, 2, "", "1"},
        {vouchers::AddInventoryWindow, 0, ""},
        {vouchers::ReduceInventoryWindow, 0, ""},
        {vouchers::InventoryTransfersWindow, 0, ""},
    };
    const QDate date(2026, 12, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        auto* f = qobject_cast<vouchers::EntryForm*>(parent->openWindow(QString::fromLatin1(c.window)));
        ASSERT_NE(f, nullptr);
        f->ReadAheadTimer.fireNow();
        const qint64 party = c.party == 1 ? customer : c.party == 2 ? vendor : 0;
        if (party) {
            // Each key changes the box; a code half typed names no account and reads nothing.
            const QString code = QString::number(party);
            fixtures::typeOver(f->PartyCodeTxt, code.chopped(1));
            EXPECT_FALSE(f->ReadAheadTimer.isArmed()) << "by a code half typed";
            QTest::keyClicks(f->PartyCodeTxt, code.right(1));
            EXPECT_TRUE(f->ReadAheadTimer.isArmed()) << "by the party";
            f->ReadAheadTimer.fireNow();
        }
        if (*c.d1)
            fixtures::typeOver(f->D1, QString::fromLatin1(c.d1));
        if (*c.d2)
            fixtures::typeOver(f->D2, QString::fromLatin1(c.d2));
        f->TrDate->setFocus();
        f->TrDate->setDate(date);
        f->Desc->setFocus();
        EXPECT_TRUE(f->ReadAheadTimer.isArmed()) << "by the date";
        f->ReadAheadTimer.fireNow();
        if (f->LocationList) {
            f->LocationList->setCurrentIndex(f->LocationList->findText(QStringLiteral("Shop")));
            EXPECT_TRUE(f->ReadAheadTimer.isArmed()) << "by the location";
        }
        if (f->LocationList2)
            f->LocationList2->setCurrentIndex(f->LocationList2->findText(QStringLiteral("Van")));
        if (f->EmpList && f->EmpList->currentIndex() < 0)
            f->EmpList->setCurrentIndex(1);
        f->ReadAheadTimer.fireNow();
        ASSERT_TRUE(fixtures::typeGridCell(f->Grid, f->Lines->index(0, vouchers::ItemCodeCol), QStringLiteral("SOAP")));
        EXPECT_TRUE(f->ReadAheadTimer.isArmed()) << "by the item";
        ASSERT_TRUE(fixtures::typeGridCell(f->Grid, f->Lines->index(0, vouchers::CrtnCol), QStringLiteral("2")));
        const appdb::StockLinePlace place = f->stockLinePlace();
        f->ReadAheadTimer.fireNow();
        f->SaveBttn->click();
        ASSERT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().title.toStdString() << ": "
                                              << svc.lastMessage().text.toStdString();
        const auto written = db.conn().select(
            QStringLiteral("SELECT LineYear, LineKind, LineDate, LineParty, LocationID FROM StockFlow WHERE TranNo = ? "
                           "ORDER BY FlowId LIMIT 1"),
            {f->LastSavedTranNo});
        ASSERT_EQ(written.rows.size(), 1u);
        const auto& w = written.rows.front();
        EXPECT_EQ(place, (appdb::StockLinePlace{w.at(0).toLongLong(), w.at(1).toInt(), w.at(2).toDate(),
                                                w.at(3).toLongLong(), w.at(4).toLongLong()}));
        EXPECT_EQ(place.date, date);
        EXPECT_EQ(place.party, party);
        if (f->LocationList) {
            EXPECT_EQ(place.location, 2);
        }
        f->close();
    }
}

} // namespace

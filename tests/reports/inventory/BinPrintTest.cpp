// The printed bin cards read back from their page models: the ledger window's card (with and
// without a period, a location, the brought-forward and closing formats) and the many-bin
// dialog (the running quantities stored as it opens, a failing store, its refusals, the
// items it prints and a page per item).

#include "StockBookFixture.h"
#include "db/KeptTotals.h"
#include "reports/inventory/InventoryLedgers.h"
#include "reports/inventory/BinLayouts.h"
#include "reports/inventory/MultiBinRules.h"
#include "platform/report/DbSources.h"
#include "platform/report/Engine.h"
#include "platform/report/Painter.h"
#include "reports/inventory/PrintBins.h"
#include "reports/common/ReportForm.h"
#include "shell/StockBalance.h"
#include "fixtures/LargeBookStatistics.h"
#include "fixtures/LayoutFit.h"
#include "fixtures/PrintRefusal.h"
#include "fixtures/TabWalk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <tuple>
#include <utility>

namespace {

class BinPrintTest : public StockBookTest {
protected:
    reports::InventoryLedgers* ledger()
    {
        return qobject_cast<reports::InventoryLedgers*>(
            parent->openWindow(QString::fromLatin1(reports::InventoryLedgersWindow)));
    }

    // The cards of the items from `from` to `to`, the whole year, printed through the dialog;
    // no message on the way.
    QString printedRange(const QString& from, const QString& to)
    {
        previews.clear();
        svc.clearRecords();
        reports::PrintBins dialog(*parent);
        dialog.Timer1.fireNow();
        dialog.LedgerOpt[2]->click();
        dialog.CodeFrom->setText(from);
        dialog.CodeTo->setText(to);
        dialog.PrintBttn->click();
        EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
        return previews.size() == 1 ? previews[0].text() : QStringLiteral("%1 previews").arg(previews.size());
    }

    // Each line's stored running quantity under the filter of `invMove` in the line's year, by
    // FlowId; "null" where none is stored.
    QStringList stored(const appdb::CountedKinds& invMove = {})
    {
        QStringList out;
        db.conn().forEachRow(QStringLiteral("SELECT f.ItemCode, (SELECT r.Running FROM ItemRunningFilter k "
                                            "JOIN StockRunning r ON r.SetId = k.SetId WHERE k.fyid = t.fyid "
                                            "AND k.Kinds IS ? AND r.FlowId = f.FlowId) FROM StockFlow f "
                                            "JOIN Transactions t ON t.TranNo = f.TranNo ORDER BY f.FlowId"),
                             {invMove.storedKinds()}, [&out](const std::vector<QVariant>& r) {
                                 out << r[0].toString() + u'=' + (r[1].isNull() ? QStringLiteral("null") : r[1].toString());
                                 return true;
                             });
        return out;
    }
};

TEST_F(BinPrintTest, LedgerCardPrintsTheRunAsTheWindowShowsIt)
{
    writeWorkedExample();
    reports::InventoryLedgers* form = ledger();
    ASSERT_TRUE(form->PrintBttn->isEnabled());
    form->ICode->setText(item);
    form->PrintBttn->click();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].title, QStringLiteral("Inventory Ledgers"));
    EXPECT_EQ(previews[0].text(), QStringLiteral("--- page 1 ---\n"
                                                 "Tarvo Traders\n"
                                                 "AB_1   Widget\n"
                                                 "Ledger For The Period Ended On  December 12, 2026\n"
                                                 "All Inventory Locations\n"
                                                 "Date | Tran. No. | Party Name | Qty In | Qty Out | Balance | Unit\n"
                                                 "30-06-26 | OE 1 | 40.00 | 40.00 | Crtns\n"
                                                 "01-08-26 | PB 2 | Vendor | 100.00 | 140.00 | Crtns\n"
                                                 "01-09-26 | SI 3 | Customer | 60.00 | 80.00 | Crtns\n"
                                                 "10-09-26 | SR 4 | Customer | 5.00 | 85.00 | Crtns\n"
                                                 "01-10-26 | IT 5 | 20.00 | 65.00 | Crtns\n"
                                                 "01-10-26 | IT 5 | 20.00 | 85.00 | Crtns\n"
                                                 "Totals | 165.00 | 80.00 | 85.00\n"
                                                 "Date 12-12-2026 | Page  1  of  1 | Printed By: Admin"));

    // From the sale's date on at the main store: brought forward under the headings, the
    // closing quantity the window's.
    form->DateOpt->setChecked(true);
    form->LedgerDt[0]->setDate(QDate(2026, 9, 1));
    form->LedgerDt[1]->setDate(QDate(2027, 6, 30));
    form->LocationOpt->setChecked(true);
    form->LocationList->setCurrentIndex(form->LocationList->findData(1));
    form->PrintBttn->click();
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews[1].text(), QStringLiteral("--- page 1 ---\n"
                                                 "Tarvo Traders\n"
                                                 "AB_1   Widget\n"
                                                 "Ledger For The Period From  September 01, 2026  To  June 30, 2027\n"
                                                 "Inventory Location: Main Store\n"
                                                 "Date | Tran. No. | Party Name | Qty In | Qty Out | Balance | Unit\n"
                                                 "Balance Brought Forward | 140.00\n"
                                                 "01-09-26 | SI 3 | Customer | 60.00 | 80.00 | Crtns\n"
                                                 "10-09-26 | SR 4 | Customer | 5.00 | 85.00 | Crtns\n"
                                                 "01-10-26 | IT 5 | 20.00 | 65.00 | Crtns\n"
                                                 "Totals | 5.00 | 80.00 | 65.00\n"
                                                 "Date 12-12-2026 | Page  1  of  1 | Printed By: Admin"));
    EXPECT_EQ(form->Balance->text(), QStringLiteral("65.00"));
    // The window keeps its lines for the grid.
    EXPECT_TRUE(form->bin().isOpen());
    EXPECT_EQ(form->bin().count(), 3);

    // Without a valid item: refused with the print wording, nothing printed.
    svc.clearRecords();
    form->ICode->setText(QStringLiteral("NOPE"));
    form->PrintBttn->click();
    EXPECT_EQ(previews.size(), 2u);
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("Select a valid inventory item to print ledger."));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Invalid Item"));
}

TEST_F(BinPrintTest, LedgerCardFormatsLargeAndNegativeBalancesAndRepeatsTheOpeningOnEveryPage)
{
    const qint64 opening = document(11, QDate(2026, 6, 30));
    db.addStockIn(opening, item, 1234.5, amount("1.00"));
    // Sixty outgoing lines with a long party name: two pages, the name grows its line.
    const QString longName = QStringLiteral("A party whose name is far too long for its column on the card");
    for (int i = 0; i < 60; ++i)
        db.addStockOut(document(32, QDate(2026, 8, 1).addDays(i), longName), item, 31.5, amount("1.00"));
    parent->InvTimer.fireNow();

    reports::InventoryLedgers* form = ledger();
    form->ICode->setText(item);
    form->DateOpt->setChecked(true);
    form->LedgerDt[0]->setDate(QDate(2026, 7, 1));
    form->LedgerDt[1]->setDate(QDate(2027, 6, 30));
    form->PrintBttn->click();
    ASSERT_EQ(previews.size(), 1u);
    const report::Document& doc = previews[0];
    ASSERT_GE(doc.pages.size(), 2) << doc.text().toStdString();
    EXPECT_EQ(form->OBLbl2->text(), QStringLiteral("1234.50"));
    for (int p = 0; p < doc.pages.size(); ++p)
        EXPECT_TRUE(doc.pageText(p).contains(QStringLiteral("\nBalance Brought Forward | 1,234.50\n"))) << p;
    // 1234.5 - 60 x 31.5 = -655.5: a space and brackets, the sums grouped with a minus sign.
    EXPECT_TRUE(doc.text().contains(QStringLiteral("\nTotals | 0.00 | 1890.00 | (655.50)\n"))) << doc.text().toStdString();
    // The long name takes two lines rather than being cut, the figures giving it what they do
    // not need; the unit beside it stays whole.
    EXPECT_TRUE(doc.text().contains(QStringLiteral("\n01-08-26 | SI 2 | A party whose name is far too | 31.50 | 1203.00 | "
                                                   "Crtns\nlong for its column on the card\n")))
        << doc.text().toStdString();
    EXPECT_EQ(doc.orientation, report::Orientation::Portrait);
}

TEST_F(BinPrintTest, OpeningStoresEveryCountedLinesRunningQuantityOnce)
{
    writeWorkedExample();
    // Never counted, so never rewritten: a cancelled sale and another year's line.
    db.addStockOut(document(32, QDate(2026, 8, 15), {}, 1, true), item, 999, amount("1.00"));
    db.addStockIn(document(45, QDate(2026, 8, 15), {}, 2), item, 888, amount("1.00"));
    // Two lines of one date: the later-stored one second, whatever its document.
    const qint64 firstDocument = document(45, QDate(2026, 11, 5));
    const qint64 secondDocument = document(47, QDate(2026, 11, 5));
    db.addStockOut(secondDocument, item, 90, amount("1.00"));
    db.addStockIn(firstDocument, item, 3, amount("1.00"));
    // An item coded "0" is summed from 0 like any other.
    db.addStockIn(document(45, QDate(2026, 7, 2)), db.addItem(QStringLiteral("0"), QStringLiteral("Zero"), 1, amount("1.00"), amount("1.00")),
                  4, amount("1.00"));
    forgetStoredQuantities();

    reports::PrintBins dialog(*parent);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print Inventory Ledgers"));
    EXPECT_TRUE(dialog.LFrame->isHidden());
    EXPECT_FALSE(dialog.WaitLbl->isHidden());
    EXPECT_TRUE(dialog.Timer1.isArmed());
    EXPECT_EQ(dialog.LedgerDt[0]->date(), db.today());
    EXPECT_TRUE(dialog.LedgerOpt[0]->isChecked());
    ASSERT_TRUE(dialog.Timer1.fireNow());
    EXPECT_FALSE(dialog.Timer1.isArmed());
    EXPECT_FALSE(dialog.LFrame->isHidden());
    EXPECT_TRUE(dialog.WaitLbl->isHidden());
    EXPECT_TRUE(dialog.WaitLbl2->isHidden());
    EXPECT_TRUE(svc.messages().isEmpty());
    // By FlowId: the worked example (over both locations), the other item, none for the
    // cancelled and the other year's lines, the same date's two lines, the item "0".
    EXPECT_EQ(stored(), (QStringList{"AB_1=40", "AB_1=140", "AB_1=80", "AB_1=85", "AB_1=65", "AB_1=85", "ABX1=7",
                                     "AB_1=null", "AB_1=null", "AB_1=-5", "AB_1=-2", "0=4"}));

    // A stock-movement setting counts only its kinds; the others have no quantity under it, and
    // those kept under every kind stay.
    const appdb::CountedKinds some = appdb::CountedKinds::only({11, 32});
    EXPECT_EQ(reports::BinBalanceRefresh(db.conn(), 1, some), 2);
    EXPECT_EQ(stored(some).mid(0, 4), (QStringList{"AB_1=40", "AB_1=null", "AB_1=-20", "AB_1=null"}));
    EXPECT_EQ(stored().mid(0, 4), (QStringList{"AB_1=40", "AB_1=140", "AB_1=80", "AB_1=85"}));
}

TEST_F(BinPrintTest, StoredQuantitiesRewriteOnlyWhatChanged)
{
    writeWorkedExample();
    forgetStoredQuantities();
    const appdb::CountedKinds invMove = appdb::CountedKinds::only({11, 32});
    EXPECT_EQ(reports::BinBalanceRefresh(db.conn(), 1, {}), 7);
    const QStringList all = stored();
    EXPECT_EQ(reports::BinBalanceRefresh(db.conn(), 1, {}), 0);
    // A stale item whose one stored quantity is wrong: that line alone is written.
    db.conn().execute(QStringLiteral("UPDATE StockRunning SET Running = -9 WHERE FlowId = (SELECT MIN(FlowId) FROM StockFlow)"));
    db.conn().execute(QStringLiteral("INSERT INTO ItemStale (fyid, ItemCode) VALUES (1, ?)"), {item});
    EXPECT_EQ(reports::BinBalanceRefresh(db.conn(), 1, {}), 1);
    EXPECT_EQ(stored(), all);
    // Another stock-movement filter writes its two lines: the opening at 40, the sale at -20.
    EXPECT_EQ(reports::BinBalanceRefresh(db.conn(), 1, invMove), 2);
    EXPECT_EQ(stored(invMove).mid(0, 3), (QStringList{"AB_1=40", "AB_1=null", "AB_1=-20"}));
    EXPECT_EQ(reports::BinBalanceRefresh(db.conn(), 1, invMove), 0);
    EXPECT_EQ(stored(), all);
}

// Each stock-movement setting keeps its own quantities: a new one is written whole, going back
// to one kept before writes nothing, and what changed meanwhile (a back-dated line, a cancelled
// document) is written under each setting by its next store; an upgraded book is written whole
// once. Every step keeps the items' last lines, leaves the schema as it was and agrees with the
// lines.
TEST_F(BinPrintTest, EachSettingKeepsItsOwnQuantities)
{
    writeWorkedExample();
    const auto schema = [this] {
        QStringList out;
        for (const auto& r : db.conn().select(QStringLiteral("SELECT name || ': ' || sql FROM sqlite_master "
                                                             "WHERE sql IS NOT NULL ORDER BY name")).rows)
            out << r[0].toString();
        return out;
    };
    const QStringList before = schema();
    const QString lasts = QStringLiteral("SELECT IFNULL(group_concat(ItemCode || ' ' || TranDate || ' ' || Running, ', '), '') "
                                         "FROM (SELECT r.* FROM ItemRunning r JOIN ItemRunningFilter k ON k.SetId = r.SetId "
                                         "WHERE k.fyid = 1 AND k.Kinds IS ? ORDER BY r.ItemCode)");
    const QString filterText = QStringLiteral("SELECT InvMove FROM ItemRunningFilter WHERE fyid = 1 AND Kinds IS ?");
    ASSERT_EQ(stored(), (QStringList{"AB_1=40", "AB_1=140", "AB_1=80", "AB_1=85", "AB_1=65", "AB_1=85", "ABX1=7"}));
    const appdb::CountedKinds every;
    const appdb::CountedKinds sales = appdb::CountedKinds::only({11, 32});
    const appdb::CountedKinds noSales = appdb::CountedKinds::only({11, 22, 35, 43, 45});
    qint64 backDated = 0;
    const std::function<void()> none;
    struct Case {
        const char* what;
        std::function<void()> change; // made before the store
        const appdb::CountedKinds& invMove;
        int written;
        bool nothingWritten; // no row of any table written
        QStringList stored;  // under the case's setting, by FlowId
        const char* lasts;
    };
    const Case cases[] = {
        {"the opening and sales alone", none, sales, 2, false,
         {"AB_1=40", "AB_1=null", "AB_1=-20", "AB_1=null", "AB_1=null", "AB_1=null", "ABX1=null"}, "AB_1 2026-09-01 -20.0"},
        {"every kind but sales", none, noSales, 6, false,
         {"AB_1=40", "AB_1=140", "AB_1=null", "AB_1=145", "AB_1=125", "AB_1=145", "ABX1=7"},
         "AB_1 2026-10-01 145.0, ABX1 2026-08-01 7.0"},
        {"every kind again", none, every, 0, true,
         {"AB_1=40", "AB_1=140", "AB_1=80", "AB_1=85", "AB_1=65", "AB_1=85", "ABX1=7"},
         "AB_1 2026-10-01 85.0, ABX1 2026-08-01 7.0"},
        {"the opening and sales again", none, sales, 0, true,
         {"AB_1=40", "AB_1=null", "AB_1=-20", "AB_1=null", "AB_1=null", "AB_1=null", "ABX1=null"}, "AB_1 2026-09-01 -20.0"},
        // A sale dated before the last lines: the sale after it and the lines after that change.
        {"a back-dated sale, under every kind",
         [&] {
             backDated = db.addStockOut(document(32, QDate(2026, 8, 15)), item, 10, amount("20.00"));
         },
         every, 5, false, {"AB_1=40", "AB_1=140", "AB_1=70", "AB_1=75", "AB_1=55", "AB_1=75", "ABX1=7", "AB_1=130"},
         "AB_1 2026-10-01 75.0, ABX1 2026-08-01 7.0"},
        {"the back-dated sale under the opening and sales", none, sales, 2, false,
         {"AB_1=40", "AB_1=null", "AB_1=-30", "AB_1=null", "AB_1=null", "AB_1=null", "ABX1=null", "AB_1=30"},
         "AB_1 2026-09-01 -30.0"},
        {"the back-dated sale under every kind but sales", none, noSales, 0, true,
         {"AB_1=40", "AB_1=140", "AB_1=null", "AB_1=145", "AB_1=125", "AB_1=145", "ABX1=7", "AB_1=null"},
         "AB_1 2026-10-01 145.0, ABX1 2026-08-01 7.0"},
        // The first sale cancelled: its quantity goes and the lines after it change.
        {"a cancelled document, under every kind",
         [&] { db.conn().execute(QStringLiteral("UPDATE Transactions SET Cancel = 1 WHERE TranNo = ?"), {sale}); }, every,
         3, false, {"AB_1=40", "AB_1=140", "AB_1=null", "AB_1=135", "AB_1=115", "AB_1=135", "ABX1=7", "AB_1=130"},
         "AB_1 2026-10-01 135.0, ABX1 2026-08-01 7.0"},
        {"the cancelled document under the opening and sales", none, sales, 0, false,
         {"AB_1=40", "AB_1=null", "AB_1=null", "AB_1=null", "AB_1=null", "AB_1=null", "ABX1=null", "AB_1=30"},
         "AB_1 2026-08-15 30.0"},
        {"the cancelled document under every kind but sales", none, noSales, 0, false,
         {"AB_1=40", "AB_1=140", "AB_1=null", "AB_1=145", "AB_1=125", "AB_1=145", "ABX1=7", "AB_1=null"},
         "AB_1 2026-10-01 145.0, ABX1 2026-08-01 7.0"},
        // An upgraded book keeps no quantities; its login names every item stale.
        {"an upgraded book",
         [&] {
             forgetStoredQuantities();
             shell::keepRunningQuantities(db.conn(), 1, every);
         },
         every, 7, false, {"AB_1=40", "AB_1=140", "AB_1=null", "AB_1=135", "AB_1=115", "AB_1=135", "ABX1=7", "AB_1=130"},
         "AB_1 2026-10-01 135.0, ABX1 2026-08-01 7.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.change)
            c.change();
        const qint64 changes = db.conn().scalar(QStringLiteral("SELECT total_changes()")).toLongLong();
        EXPECT_EQ(reports::BinBalanceRefresh(db.conn(), 1, c.invMove), c.written);
        if (c.nothingWritten) {
            EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT total_changes()")).toLongLong(), changes);
        }
        EXPECT_EQ(stored(c.invMove), c.stored);
        EXPECT_EQ(db.conn().scalar(lasts, {c.invMove.storedKinds()}).toString(), QString::fromLatin1(c.lasts));
        EXPECT_EQ(db.conn().scalar(filterText, {c.invMove.storedKinds()}).toString(),
                  c.invMove.sql(QStringLiteral("Transactions")));
        EXPECT_EQ(schema(), before);
        EXPECT_FALSE(appdb::compareKeptTotals(db.conn()).any());
        const fixtures::RunningDifference d = fixtures::compareRunningBalances(db.conn());
        EXPECT_FALSE(d.any()) << d.itemLines << " lines, " << d.itemLasts << " last lines";
    }
    ASSERT_GT(backDated, 0);
    // The triggers carry the quantity on from the last line: a sale after it.
    db.addStockOut(document(32, QDate(2026, 10, 5)), item, 10, amount("20.00"));
    EXPECT_EQ(stored().last(), QStringLiteral("AB_1=125"));
    // A stored quantity that is wrong fails the check of the stored balances.
    db.conn().execute(QStringLiteral("UPDATE StockRunning SET Running = Running + 1 WHERE FlowId = ?"), {backDated});
    EXPECT_EQ(fixtures::compareRunningBalances(db.conn()).itemLines, 1);
    db.conn().execute(QStringLiteral("UPDATE StockRunning SET Running = Running - 1 WHERE FlowId = ?"), {backDated});
}

// A stock line written after its item's last counted line carries the quantity on as it is
// written, under the kinds of the year's stock-movement filter; any other counted line names
// the item stale instead.
TEST_F(BinPrintTest, AStockLineAfterTheItemsLastCarriesTheQuantityOn)
{
    writeWorkedExample();
    // Written in date order after the year's login: the quantities came with the lines.
    EXPECT_EQ(stored(), (QStringList{"AB_1=40", "AB_1=140", "AB_1=80", "AB_1=85", "AB_1=65", "AB_1=85", "ABX1=7"}));
    EXPECT_EQ(reports::BinBalanceRefresh(db.conn(), 1, {}), 0);
    // A filter counting the opening entry and sales alone, 40 in and 60 out, kept beside the
    // one of every kind: each carries its own quantity on or names the item stale for itself.
    const appdb::CountedKinds sales = appdb::CountedKinds::only({11, 32});
    reports::BinBalanceRefresh(db.conn(), 1, sales);
    const QString stale = QStringLiteral(
        "SELECT IFNULL(group_concat(Name, ' '), '') FROM (SELECT IFNULL(k.Kinds, '*') || s.ItemCode AS Name "
        "FROM ItemFilterStale s JOIN ItemRunningFilter k ON k.SetId = s.SetId UNION ALL "
        "SELECT 'all:' || ItemCode FROM ItemStale ORDER BY 1)");
    struct Case {
        const char* what;
        int kind;
        QDate date;
        bool cancelled;
        const char* sales; // the new line's quantity under the opening and sales
        const char* every; // under every kind
        const char* stale;
    };
    const Case cases[] = {
        {"a sale after the last counted line", 32, {2026, 10, 5}, false, "AB_1=-30", "AB_1=75", ""},
        {"a sale on the last sale's day, before the last line of every kind", 32, {2026, 9, 1}, false, "AB_1=-30",
         "AB_1=null", "*AB_1"},
        {"a kind the opening and sales do not count", 22, {2026, 10, 5}, false, "AB_1=null", "AB_1=75", ""},
        {"a sale dated before the last counted line", 32, {2026, 8, 15}, false, "AB_1=null", "AB_1=null",
         "*AB_1 ,11,32,AB_1"},
        {"a cancelled sale", 32, {2026, 10, 5}, true, "AB_1=null", "AB_1=null", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db::Transaction tx(db.conn());
        db.addStockOut(document(c.kind, c.date, {}, 1, c.cancelled), item, 10, amount("20.00"));
        EXPECT_EQ(stored(sales).last(), QString::fromLatin1(c.sales));
        EXPECT_EQ(stored().last(), QString::fromLatin1(c.every));
        EXPECT_EQ(db.conn().scalar(stale).toString(), QString::fromLatin1(c.stale));
        tx.rollback();
    }
}

// A year whose lines were written before its first login has no quantities carried on: that
// login names its items stale for the next store, once.
TEST_F(BinPrintTest, AYearsFirstLoginNamesItsWrittenItemsStale)
{
    db.conn().execute(QStringLiteral("DELETE FROM ItemRunningFilter"));
    writeWorkedExample();
    EXPECT_EQ(stored().filter(QStringLiteral("=null")).size(), 7);
    const QString stale = QStringLiteral("SELECT group_concat(ItemCode, ' ') FROM (SELECT ItemCode FROM ItemStale "
                                         "WHERE fyid = 1 ORDER BY ItemCode)");
    EXPECT_TRUE(db.conn().scalar(stale).isNull());
    shell::keepRunningQuantities(db.conn(), 1, {});
    EXPECT_EQ(db.conn().scalar(stale).toString(), QStringLiteral("AB_1 ABX1"));
    EXPECT_EQ(reports::BinBalanceRefresh(db.conn(), 1, {}), 7);
    // A later login leaves a year whose filter is set alone, whatever its own filter.
    shell::keepRunningQuantities(db.conn(), 1, appdb::CountedKinds::only({32}));
    EXPECT_TRUE(db.conn().scalar(stale).isNull());
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT InvMove FROM ItemRunningFilter WHERE fyid = 1")).toString(), QString());
    EXPECT_TRUE(db.conn().scalar(QStringLiteral("SELECT Kinds FROM ItemRunningFilter WHERE fyid = 1")).isNull());
}

// A store that fails leaves the quantities stored before, which the book no longer holds: it
// says why, and every Print of this opening is refused with the same reason, never printing
// them. Opened again once the fault is gone, the dialog stores and prints the book's figures.
TEST_F(BinPrintTest, AFailingStoreChangesNothingAndRefusesEveryPrint)
{
    writeWorkedExample();
    db.conn().executeScript(QStringLiteral("UPDATE StockRunning SET Running = 7.5; "
                                           "INSERT INTO ItemStale (fyid, ItemCode) SELECT DISTINCT 1, ItemCode FROM StockFlow;"));
    // The disk fills as the store writes ABX1's line, whether it rewrites the kept quantity or
    // writes it anew.
    for (const char* write : {"UPDATE", "INSERT"})
        db.conn().execute(QStringLiteral("CREATE TRIGGER full%1 BEFORE %1 ON StockRunning WHEN NEW.FlowId = "
                                         "(SELECT FlowId FROM StockFlow WHERE ItemCode = 'ABX1') "
                                         "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")
                              .arg(QLatin1String(write)));
    const QString refusal = QStringLiteral("The bin card balances could not be brought up to date, so the bin cards "
                                           "cannot be printed. Close this window and open it again to retry.\n\n"
                                           "Reason: database or disk is full");
    reports::PrintBins dialog(*parent);
    dialog.show();
    dialog.Timer1.fireNow();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().text, refusal);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Print Inventory Ledgers"));
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Critical);
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT COUNT(*) || ' ' || SUM(Running = 7.5) FROM StockRunning")).toString(),
              QStringLiteral("7 7"));
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT group_concat(ItemCode, ' ') FROM ItemStale")).toString(),
              QStringLiteral("AB_1 ABX1"));
    // The criteria appear all the same; the store is not tried again.
    EXPECT_FALSE(dialog.LFrame->isHidden());
    EXPECT_TRUE(dialog.WaitLbl->isHidden());
    EXPECT_FALSE(dialog.Timer1.isArmed());
    EXPECT_FALSE(dialog.Timer1.fireNow());

    fixtures::expectEveryPrintRefused(dialog, svc, previews, refusal, QStringLiteral("Print Inventory Ledgers"), item,
                                      [&] { db.conn().executeScript(QStringLiteral("DROP TRIGGER fullUPDATE; DROP TRIGGER fullINSERT;")); });
    EXPECT_FALSE(dialog.MultiBinQry.isOpen());

    // Opened again: the store runs, and the cards print what the book holds. A print query
    // that fails is shown and nothing is previewed; the dialog prints once the fault is gone.
    reports::PrintBins again(*parent);
    svc.clearRecords();
    again.Timer1.fireNow();
    EXPECT_TRUE(svc.messages().empty()) << svc.lastMessage().text.toStdString();
    db.conn().execute(QStringLiteral("ALTER TABLE StockLocation RENAME TO StockLocationGone"));
    again.PrintBttn->click();
    EXPECT_TRUE(previews.empty());
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_TRUE(svc.lastMessage().text.contains(QStringLiteral("StockLocation"))) << svc.lastMessage().text.toStdString();
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Inventory Ledgers"));
    EXPECT_FALSE(again.MultiBinQry.isOpen());
    db.conn().execute(QStringLiteral("ALTER TABLE StockLocationGone RENAME TO StockLocation"));
    again.PrintBttn->click();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].text().split(u'\n').value(5), QStringLiteral("30-06-26 | OE 1 | 40.00 | 40.00 | Crtns"))
        << previews[0].text().toStdString();
}

// Print pressed as the dialog shows, before its store's countdown has run out: the store runs
// first and the cards print the quantities it stored; a store that fails says why, once, and
// nothing prints; the next press is refused with the same reason.
TEST_F(BinPrintTest, APrintBeforeTheStoreRanStoresFirst)
{
    writeWorkedExample();
    const QString refusal = QStringLiteral("The bin card balances could not be brought up to date, so the bin cards "
                                           "cannot be printed. Close this window and open it again to retry.\n\n"
                                           "Reason: database or disk is full");
    const struct {
        const char* name;
        bool failing;
        const char* openingLine; // of the printed cards; none when nothing prints
    } cases[] = {{"a sound book", false, "30-06-26 | OE 1 | 40.00 | 40.00 | Crtns"}, {"a full disk", true, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.conn().executeScript(QStringLiteral("UPDATE StockRunning SET Running = 7.5; DELETE FROM ItemStale; "
                                               "INSERT INTO ItemStale (fyid, ItemCode) SELECT DISTINCT 1, ItemCode FROM StockFlow;"));
        if (c.failing)
            for (const char* write : {"UPDATE", "INSERT"})
                db.conn().execute(QStringLiteral("CREATE TRIGGER full%1 BEFORE %1 ON StockRunning "
                                                 "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")
                                      .arg(QLatin1String(write)));
        previews.clear();
        svc.clearRecords();
        reports::PrintBins dialog(*parent);
        dialog.show();
        ASSERT_TRUE(dialog.Timer1.isArmed());
        QTest::keyClick(dialog.PrintBttn, Qt::Key_Space);
        EXPECT_FALSE(dialog.Timer1.isArmed());
        if (c.failing) {
            // The press that ran the store has said why, once; the next one is refused alike.
            ASSERT_EQ(svc.messages().size(), 1);
            EXPECT_EQ(svc.lastMessage().text, refusal);
            EXPECT_TRUE(previews.empty());
            fixtures::expectPrintRefused([&] { QTest::keyClick(dialog.PrintBttn, Qt::Key_Space); }, svc, previews,
                                         refusal, QStringLiteral("Print Inventory Ledgers"));
            db.conn().executeScript(QStringLiteral("DROP TRIGGER fullUPDATE; DROP TRIGGER fullINSERT;"));
        } else {
            EXPECT_TRUE(svc.messages().empty()) << svc.lastMessage().text.toStdString();
            ASSERT_EQ(previews.size(), 1u);
            EXPECT_EQ(previews[0].text().split(u'\n').value(5), QString::fromLatin1(c.openingLine))
                << previews[0].text().toStdString();
        }
    }
}

TEST_F(BinPrintTest, RefusalsInOrder)
{
    writeWorkedExample();
    reports::PrintBins dialog(*parent);
    dialog.Timer1.fireNow();
    dialog.show();
    struct Step {
        std::function<void()> choose;
        const char* message;
        const char* title;
        QWidget* focus;
    };
    const Step steps[] = {
        {[&] {
             dialog.LedgerOpt[1]->click();
             dialog.MainList->setEditText(QStringLiteral("Toys"));
             dialog.SubTypeOpt->setChecked(true);
         },
         "Select correct sub inventory category to print ledgers.", "Select Category", nullptr},
        {[&] {
             dialog.SubTypeOpt->setChecked(false);
             dialog.MainList->setEditText(QStringLiteral("Nothing"));
         },
         "Select correct main inventory category to print ledgers.", "Select Category", nullptr},
        {[&] { dialog.LedgerOpt[2]->click(); }, "Select item code to start from.", "Select Item Code", dialog.CodeFrom},
        {[&] { dialog.CodeFrom->setText(item); }, "Select item code to end at.", "Select Item Code", dialog.CodeTo},
    };
    for (const Step& s : steps) {
        s.choose();
        svc.clearRecords();
        dialog.PrintBttn->click();
        ASSERT_EQ(svc.messages().size(), 1) << s.message;
        EXPECT_EQ(svc.lastMessage().text, QString::fromLatin1(s.message));
        EXPECT_EQ(svc.lastMessage().title, QString::fromLatin1(s.title));
        if (s.focus) {
            EXPECT_EQ(dialog.focusWidget(), s.focus) << s.message;
        }
    }
    EXPECT_EQ(dialog.AccFrom->text(), QStringLiteral("Widget"));
    EXPECT_TRUE(previews.empty());
}

TEST_F(BinPrintTest, PrintsTheChosenItemsFromTheStoredQuantities)
{
    writeWorkedExample();
    reports::PrintBins dialog(*parent);
    dialog.Timer1.fireNow();
    // Every item but the services, the whole year, one after another.
    dialog.PrintBttn->click();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].title, QStringLiteral("Inventory Ledgers"));
    EXPECT_EQ(previews[0].text(), QStringLiteral("--- page 1 ---\n"
                                                 "Tarvo Traders\n"
                                                 "AB_1   Widget\n"
                                                 "Ledger For The Period Ended On  December 12, 2026\n"
                                                 "Date | Tran. No. | Party Name | Qty In | Qty Out | Balance | Unit\n"
                                                 "30-06-26 | OE 1 | 40.00 | 40.00 | Crtns\n"
                                                 "01-08-26 | PB 2 | Vendor | 100.00 | 140.00 | Crtns\n"
                                                 "01-09-26 | SI 3 | Customer | 60.00 | 80.00 | Crtns\n"
                                                 "10-09-26 | SR 4 | Customer | 5.00 | 85.00 | Crtns\n"
                                                 "01-10-26 | IT 5 | 20.00 | 65.00 | Crtns\n"
                                                 "01-10-26 | IT 5 | 20.00 | 85.00 | Crtns\n"
                                                 "Totals | 165.00 | 80.00 | 85.00\n"
                                                 "ABX1   Other\n"
                                                 "Ledger For The Period Ended On  December 12, 2026\n"
                                                 "Date | Tran. No. | Party Name | Qty In | Qty Out | Balance | Unit\n"
                                                 "01-08-26 | AI 6 | 7.00 | 7.00 | Crtns\n"
                                                 "Totals | 7.00 | 0.00 | 7.00\n"
                                                 "Date 12-12-2026 | Page  1  of  1 | Printed By: Admin"));
    EXPECT_FALSE(dialog.MultiBinQry.isOpen());

    // September on its own page per item: the widget brought forward and closed by its
    // stored quantity; the other item has no line then, so it closes on what it brought.
    previews.clear();
    dialog.PeriodOpt->setChecked(true);
    dialog.LedgerDt[0]->setDate(QDate(2026, 9, 1));
    dialog.LedgerDt[1]->setDate(QDate(2026, 9, 30));
    dialog.NewPageOpt->setChecked(true);
    dialog.PrintBttn->click();
    ASSERT_EQ(previews.size(), 1u);
    ASSERT_EQ(previews[0].pages.size(), 2) << previews[0].text().toStdString();
    EXPECT_EQ(previews[0].pageText(0), QStringLiteral("Tarvo Traders\n"
                                                      "AB_1   Widget\n"
                                                      "Ledger For The Period From  September 01, 2026  To  September 30, 2026\n"
                                                      "Date | Tran. No. | Party Name | Qty In | Qty Out | Balance | Unit\n"
                                                      "Balance Brought Forward ... | 140.00\n"
                                                      "01-09-26 | SI 3 | Customer | 60.00 | 80.00 | Crtns\n"
                                                      "10-09-26 | SR 4 | Customer | 5.00 | 85.00 | Crtns\n"
                                                      "Totals | 5.00 | 60.00 | 85.00\n"
                                                      "Date 12-12-2026 | Page  1  of  2 | Printed By: Admin"));
    EXPECT_EQ(previews[0].pageText(1), QStringLiteral("Tarvo Traders\n"
                                                      "ABX1   Other\n"
                                                      "Ledger For The Period From  September 01, 2026  To  September 30, 2026\n"
                                                      "Date | Tran. No. | Party Name | Qty In | Qty Out | Balance | Unit\n"
                                                      "Balance Brought Forward ... | 7.00\n"
                                                      "Totals | 0.00 | 0.00 | 7.00\n"
                                                      "Date 12-12-2026 | Page  2  of  2 | Printed By: Admin"));

    // Which items: a category, its sub category, a range, a range from above its end.
    struct Case {
        std::function<void()> choose;
        QStringList items;
    };
    const Case cases[] = {
        {[&] {
             dialog.LedgerOpt[1]->click();
             dialog.MainList->setEditText(QStringLiteral("Toys"));
         },
         {"ABX1   Other"}},
        {[&] {
             dialog.SubTypeOpt->setChecked(true);
             dialog.SubList->setEditText(QStringLiteral("Small Toys"));
         },
         {"ABX1   Other"}},
        {[&] {
             dialog.LedgerOpt[2]->click();
             dialog.CodeFrom->setText(QStringLiteral("ab_1"));
             dialog.CodeTo->setText(item);
         },
         {"AB_1   Widget"}},
        {[&] {
             dialog.CodeFrom->setText(otherItem);
             dialog.CodeTo->setText(item);
         },
         {}},
    };
    for (const Case& c : cases) {
        c.choose();
        previews.clear();
        dialog.PrintBttn->click();
        ASSERT_EQ(previews.size(), 1u);
        QStringList headings;
        for (const QString& line : previews[0].text().split(u'\n'))
            if (line.contains(QStringLiteral("   ")) && !line.contains(u'|'))
                headings << line;
        EXPECT_EQ(headings, c.items) << previews[0].text().toStdString();
    }
    EXPECT_TRUE(svc.messages().isEmpty());
}

// The cards print the book as it stood at Print: a line another window saves through the
// program's connection while the preview lays out the first page is on no page of it; the
// next Print shows it.
TEST_F(BinPrintTest, TheCardsPrintTheBookOfTheirPrintWhateverIsSavedMeanwhile)
{
    writeWorkedExample();
    reports::PrintBins dialog(*parent);
    dialog.Timer1.fireNow();
    dialog.NewPageOpt->setChecked(true);
    const QString otherCard = QStringLiteral("Tarvo Traders\n"
                                             "ABX1   Other\n"
                                             "Ledger For The Period Ended On  December 12, 2026\n"
                                             "Date | Tran. No. | Party Name | Qty In | Qty Out | Balance | Unit\n"
                                             "01-08-26 | AI 6 | 7.00 | 7.00 | Crtns\n"
                                             "%1"
                                             "Totals | %2 | 0.00 | %3\n"
                                             "Date 12-12-2026 | Page  2  of  2 | Printed By: Admin");
    report::Document printed;
    bool saved = false;
    svc.setModalHandler([&](QDialog& shown) {
        auto* preview = dynamic_cast<report::PreviewDialog*>(&shown);
        if (!preview)
            return int(QDialog::Rejected);
        // The first page is laid out; the other item's card is still to be read.
        if (!std::exchange(saved, true))
            parent->KLVXconn.execute(
                QStringLiteral("INSERT INTO StockFlow (TranNo, Serial, ItemCode, ItemName, Crtn, StockIn, Unit, "
                               "PackPcs, LocationID) SELECT TranNo, Serial + 1, ItemCode, ItemName, 2, 2, Unit, "
                               "PackPcs, LocationID FROM StockFlow WHERE ItemCode = ?"),
                {otherItem});
        printed = preview->document();
        return int(QDialog::Accepted);
    });
    dialog.PrintBttn->click();
    ASSERT_EQ(printed.pageCount(), 2) << printed.text().toStdString();
    EXPECT_EQ(printed.pageText(1), otherCard.arg(QString(), "7.00", "7.00"));
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();

    dialog.Timer1.arm();
    dialog.PrintBttn->click();
    ASSERT_EQ(printed.pageCount(), 2) << printed.text().toStdString();
    EXPECT_EQ(printed.pageText(1), otherCard.arg("01-08-26 | AI 6 | 2.00 | 9.00 | Crtns\n", "9.00", "9.00"));
}

// 500 documents saved by another copy of the program beside an open preview of one item's
// cards: cards of no more lines than a report window reads whole are read whole as the preview
// opens, and longer ones once their last page is laid out (between the window's events, or at
// once by Ctrl+End); from then on the preview holds no read of the book, so the WAL stays under
// 4 MB, and its pages stay those of the book of the print.
TEST_F(BinPrintTest, SavesBesideAnOpenPreviewOfTheCardsKeepTheWalSmall)
{
    writeWorkedExample();
    // The other item gets more lines than a report window reads whole at its Display.
    const int lines = reports::ReportGrid::WholeRows + 100;
    db.conn().execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                     "INSERT INTO StockFlow (TranNo, Serial, ItemCode, ItemName, Crtn, StockIn, Unit, "
                                     "PackPcs, LocationID) SELECT ?, i, ItemCode, ItemName, 1, 1, Unit, PackPcs, 1 "
                                     "FROM n, StockLevel3 WHERE ItemCode = ?"),
                      {lines, document(45, QDate(2026, 8, 2)), otherItem});
    // Another copy's connection; a checkpoint that a held read keeps from finishing says so at once.
    db.conn().execute(QStringLiteral("PRAGMA busy_timeout = 0"));
    const auto holdsRead = [&] {
        return db.conn().select(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).rows.at(0).at(0).toInt() == 1;
    };
    const QString wal = db.path() + QStringLiteral("-wal");
    int saved = 0;
    const auto save = [&](const QString& code) {
        db::Transaction t(db.conn());
        db.addStockIn(document(45, QDate(2026, 11, 1 + saved++ % 28)), code, 2, amount("3.00"));
        t.commit();
        db.conn().waitForWalCopy(); // the copy the save asks for, on the copier's thread
    };

    enum class Until { Opened, LaidOutBetweenEvents, CtrlEnd };
    struct Case {
        const char* what;
        QString code;
        Until until;
    };
    const Case cases[] = {
        {"a few lines, read whole as it opens", item, Until::Opened},
        {"many lines, laid out between events", otherItem, Until::LaidOutBetweenEvents},
        {"many lines, Ctrl+End", otherItem, Until::CtrlEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reports::PrintBins dialog(*parent);
        dialog.Timer1.fireNow();
        dialog.LedgerOpt[2]->click();
        dialog.CodeFrom->setText(c.code);
        dialog.CodeTo->setText(c.code);
        bool shown = false;
        svc.setModalHandler([&](QDialog& opened) {
            auto* preview = dynamic_cast<report::PreviewDialog*>(&opened);
            if (!preview)
                return int(QDialog::Rejected);
            shown = true;
            const auto pageText = [&](int page) {
                report::Document one;
                one.pages = {preview->shownPage(page)};
                return one.pageText(0);
            };
            // Only the first page is laid out: longer cards hold their read meanwhile; a card of
            // one page is counted as it opens.
            EXPECT_EQ(preview->pageCount().has_value(), c.until == Until::Opened);
            EXPECT_EQ(holdsRead(), c.until != Until::Opened);
            if (c.until == Until::CtrlEnd) {
                auto* pages = preview->findChild<QAbstractScrollArea*>();
                EXPECT_NE(pages, nullptr);
                if (pages)
                    QTest::keyClick(pages, Qt::Key_End, Qt::ControlModifier);
            } else {
                // As the open window's events would.
                EXPECT_TRUE(QTest::qWaitFor([&] { return preview->pageCount().has_value(); }));
            }
            EXPECT_TRUE(preview->pageCount().has_value());
            EXPECT_FALSE(holdsRead());
            const int count = preview->pageCount().value_or(1);
            EXPECT_EQ(count > 1, c.code == otherItem) << count;
            const QString first = pageText(0);
            const QString last = pageText(count - 1);

            qint64 largest = 0;
            for (int i = 0; i < 500; ++i) {
                save(c.code);
                largest = std::max(largest, QFileInfo(wal).size());
            }
            EXPECT_LT(largest, 4 * 1024 * 1024);
            // The pages laid out again show the book of the print, not the lines saved since.
            EXPECT_EQ(pageText(0), first);
            EXPECT_EQ(pageText(count - 1), last);
            EXPECT_TRUE(last.contains(QStringLiteral("Page  %1  of  %1").arg(count))) << qPrintable(last);
            EXPECT_EQ(preview->document().pageCount(), count);
            return int(QDialog::Accepted);
        });
        // Something in the WAL for the read to hold.
        save(c.code);
        dialog.PrintBttn->click();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
    }
}

// The quantity brought forward is the stored quantity of the last line before the first day
// that counts: a cancelled sale on the day before is passed over (even with a quantity left
// stored against it), and where nothing is stored (the store failed) the lines before are
// summed.
TEST_F(BinPrintTest, TheQuantityBroughtForwardIsTheLastCountedLinesBeforeTheFirstDay)
{
    writeWorkedExample();
    const qint64 cancelled =
        db.addStockOut(document(32, QDate(2026, 8, 31), QStringLiteral("Customer"), 1, true), item, 30, amount("20.00"));
    for (const bool storedLost : {false, true}) {
        SCOPED_TRACE(storedLost ? "nothing stored" : "stored");
        reports::PrintBins dialog(*parent);
        dialog.Timer1.fireNow();
        if (storedLost)
            forgetStoredQuantities();
        else
            db.conn().execute(QStringLiteral("INSERT INTO StockRunning (SetId, FlowId, Running) "
                                             "SELECT SetId, ?, 999 FROM ItemRunningFilter"),
                              {cancelled});
        dialog.PeriodOpt->setChecked(true);
        dialog.LedgerDt[0]->setDate(QDate(2026, 9, 1));
        dialog.LedgerDt[1]->setDate(QDate(2026, 9, 30));
        previews.clear();
        dialog.PrintBttn->click();
        ASSERT_EQ(previews.size(), 1u);
        const QStringList lines = previews[0].pageText(0).split(u'\n');
        EXPECT_EQ(lines.value(4), QStringLiteral("Balance Brought Forward ... | 140.00")) << previews[0].text().toStdString();
        EXPECT_EQ(lines.value(5), storedLost ? QStringLiteral("01-09-26 | SI 3 | Customer | 60.00 | Crtns")
                                             : QStringLiteral("01-09-26 | SI 3 | Customer | 60.00 | 80.00 | Crtns"))
            << previews[0].text().toStdString();
    }
}

// The cards stream in their printed order, the whole year as a period between its documents'
// first and last dates: each item's lines, and its last line, are read from the index on item
// and date within a range of dates, so that no statement sorts, or reads the documents to
// filter them, before its first row: the first page waits only for its own lines; an item
// without a counted line in the months printed is passed over by its kept totals. Planned as
// on a large book, analysed whole and as the program's own analysis leaves it.
TEST_F(BinPrintTest, TheCardsAreReadInPrintOrderWithoutASort)
{
    writeWorkedExample();
    for (const fixtures::Statistics kind : {fixtures::Statistics::Analysed, fixtures::Statistics::Programs}) {
        fixtures::useLargeBookStatistics(db.conn(), kind);
        for (const bool period : {false, true}) {
            reports::MultiBinRequest r;
            r.fyid = 1;
            r.period = period;
            r.from = QDate(2026, 9, 1);
            r.to = QDate(2026, 9, 30);
            std::tie(r.yearFirst, r.yearLast) = reports::yearDocumentDates(db.conn(), 1);
            const std::pair<const char*, reports::ReportQuery> queries[] = {{"items", reports::multiBinItemsQuery(r)},
                                                                            {"lines", reports::multiBinLinesQuery(r)}};
            for (const auto& [what, q] : queries) {
                SCOPED_TRACE(std::string(what) + (period ? " of a period" : " of the year")
                             + (kind == fixtures::Statistics::Programs ? ", the program's statistics" : ""));
                const QString text = fixtures::queryPlan(db.path(), q.sql, q.params);
                EXPECT_TRUE(
                    text.contains(QStringLiteral("USING INDEX StockFlow_ItemDate (ItemCode=? AND LineDate>? AND LineDate<?)")))
                    << text.toStdString();
                for (const char* never : {"TEMP B-TREE", "BLOOM FILTER", "SCAN Transactions"})
                    EXPECT_FALSE(text.contains(QLatin1String(never))) << never << "\n" << text.toStdString();
                // Whether an item has a counted line at all is asked of the kept totals under
                // its key, before any of its lines is read.
                const qsizetype kept = text.indexOf(QStringLiteral("SEARCH ItemTotals USING PRIMARY KEY (fyid=? AND ItemCode=?)"));
                EXPECT_GE(kept, 0) << text.toStdString();
                EXPECT_LT(kept, text.indexOf(QStringLiteral("SEARCH StockFlow"))) << text.toStdString();
            }
        }
    }
}

// The cards of the whole year read a step at a time (a long print) are laid out as the same
// cards read whole (a short one): over party names of sixty characters the short print draws
// its columns again so that each name keeps to two lines, and the long one does the same from
// what the book tells before its first page (multiBinTold), not from its lines. Every text of
// the first page stands where the short print has it. So too over a period that cuts its
// months, where a month's lines before the period hold a quantity of billions and a document of
// services alone (on no card) a wider party.
TEST_F(BinPrintTest, ALongPrintOfTheCardsIsLaidOutAsTheShortOne)
{
    writeWorkedExample();
    const QString party = QStringLiteral("Wholesale Biscuits Assorted Cream Family Pack Chocolate Vanilla");
    db.conn().execute(QStringLiteral("UPDATE Transactions SET Text1 = ? WHERE Text1 <> ''"), {party.left(60)});
    fixtures::Item job;
    job.code = QStringLiteral("JOB1");
    job.name = QStringLiteral("Fitting");
    job.subCatId = QStringLiteral("Service01");
    const QString service = db.addItem(job);
    const qint64 services = document(32, QDate(2026, 8, 25), QString(60, QLatin1Char('W')));
    db.addStockOut(services, service, 1, amount("50"));
    const qint64 early = document(22, QDate(2026, 8, 3), party.left(60));
    db.addStockIn(early, item, 9876543210.0, amount("1"));
    reports::BinBalanceRefresh(db.conn(), 1, parent->InvMove);
    struct Period {
        const char* what;
        bool period;
        QDate from;
        QDate to;
    };
    const Period periods[] = {{"the whole year", false, QDate(2026, 8, 1), QDate(2026, 9, 30)},
                              {"whole months", true, QDate(2026, 8, 1), QDate(2026, 9, 30)},
                              {"a period cutting its months", true, QDate(2026, 8, 10), QDate(2026, 9, 5)}};
    for (const auto& [what, period, from, to] : periods) {
        SCOPED_TRACE(what);
        reports::MultiBinRequest r;
        r.fyid = 1;
        r.invMove = parent->InvMove;
        r.period = period;
        r.from = from;
        r.to = to;
        std::tie(r.yearFirst, r.yearLast) = reports::yearDocumentDates(db.conn(), 1);
        const report::Layout layout = reports::stockBinRptMultiLayout(period, false);
        const auto shortPrint = reports::multiBinSource(db.conn(), r);
        ASSERT_FALSE(shortPrint->readsInOrder());
        using Query = report::SteppedChapterSource::Query;
        const auto q = [](const reports::ReportQuery& rq) { return Query{rq.sql, rq.params}; };
        const report::SteppedChapterSource longPrint(std::make_unique<db::ReadSnapshot>(db.conn()),
                                                     q(reports::multiBinCountQuery(r)), q(reports::multiBinItemsQuery(r)),
                                                     QStringLiteral("ChildCmd"), q(reports::multiBinLinesQuery(r)),
                                                     QStringLiteral("ItemNo"), 0, q(reports::multiBinLinesCounted(r)),
                                                     reports::multiBinTold(r));
        ASSERT_TRUE(longPrint.readsInOrder());
        // The short print draws its columns again: the names are wider than drawn.
        const report::Layout sized = report::sizedToData(layout, shortPrint.get());
        const auto nameWidth = [](const report::Layout& l) {
            for (const report::Control& c : l.detail.controls)
                if (c.column == QLatin1String("Text1"))
                    return c.rect.width();
            return 0;
        };
        EXPECT_GT(nameWidth(sized), nameWidth(layout));
        const report::Document a = report::render(layout, shortPrint.get());
        const report::Document b = report::render(layout, &longPrint);
        if (const QString folder = qEnvironmentVariable("TARVO_FIT_PDFS"); !folder.isEmpty()) {
            const QString name = QString::fromLatin1(what).replace(QLatin1Char(' '), QLatin1Char('-'));
            report::savePdf(a, QDir(folder).filePath(QStringLiteral("bins-short-%1.pdf").arg(name)));
            report::savePdf(b, QDir(folder).filePath(QStringLiteral("bins-long-%1.pdf").arg(name)));
        }
        ASSERT_EQ(a.pageCount(), b.pageCount());
        EXPECT_EQ(fixtures::longPrintFaults(layout, shortPrint.get(), &longPrint).toStdString(), "");
        // Each line's name keeps to two lines.
        int nameLines = 0;
        int rows = 0;
        for (const report::TextRun& t : a.pages[0].texts) {
            nameLines += t.control == QLatin1String("Section1/Text3");
            rows += t.control == QLatin1String("Section1/Text2");
        }
        EXPECT_GT(rows, 0);
        EXPECT_LE(nameLines, 2 * rows);
    }
}

// The cards of a few items over a period, printed long (read a step at a time, sized by what
// the book tells before the first page) and short (read whole): the layout check's faults
// between the two, empty where they print alike.
QString longAgainstShort(db::Connection& conn, const reports::MultiBinRequest& r)
{
    const report::Layout layout = reports::stockBinRptMultiLayout(r.period, false);
    const auto shortPrint = reports::multiBinSource(conn, r);
    EXPECT_FALSE(shortPrint->readsInOrder());
    using Query = report::SteppedChapterSource::Query;
    const auto q = [](const reports::ReportQuery& rq) { return Query{rq.sql, rq.params}; };
    const report::SteppedChapterSource longPrint(std::make_unique<db::ReadSnapshot>(conn), q(reports::multiBinCountQuery(r)),
                                                 q(reports::multiBinItemsQuery(r)), QStringLiteral("ChildCmd"),
                                                 q(reports::multiBinLinesQuery(r)), QStringLiteral("ItemNo"), 0,
                                                 q(reports::multiBinLinesCounted(r)), reports::multiBinTold(r));
    EXPECT_TRUE(longPrint.readsInOrder());
    return fixtures::longPrintFaults(layout, shortPrint.get(), &longPrint);
}

// The long cards of a period, their columns drawn again for names of sixty characters, are
// sized to the references, balances and units they print, not to wider ones of the year: a
// document of fifteen digits outside the period; a quantity of billions in another month, or of
// an item not chosen; a unit an item had when its lines were saved, wider or narrower than its
// unit now. Each as the store left them (the figures it keeps by month, a month the period cuts
// read from its lines) and with the items stale since (their lines read).
TEST_F(BinPrintTest, ALongPrintIsSizedToWhatThePeriodPrintsNotToTheYear)
{
    writeWorkedExample();
    const auto addItem = [&](const char* code, const QString& unit) {
        fixtures::Item i;
        i.code = QString::fromLatin1(code);
        i.name = QStringLiteral("Item ") + i.code;
        i.unit = unit;
        return db.addItem(i);
    };
    const QString wide = QStringLiteral("KILOGRAMMES");
    const QString numbered = addItem("R1", QStringLiteral("Crtns"));
    const QString swung = addItem("R2", QStringLiteral("Crtns"));
    const QString billions = addItem("R3", QStringLiteral("Crtns"));
    const QString widened = addItem("R4", QStringLiteral("Kg"));
    const QString narrowed = addItem("R5", wide);
    // July, before every period: a bill numbered with fifteen digits, and R2 swinging through
    // billions and back.
    const qint64 july = document(22, QDate(2026, 7, 2), QStringLiteral("Vendor"));
    db.conn().execute(QStringLiteral("UPDATE Transactions SET DocNo = 123456789012345 WHERE TranNo = ?"), {july});
    db.addStockIn(july, numbered, 1, amount("1"));
    db.addStockIn(july, swung, 9876543210.0, amount("1"));
    const qint64 july3 = document(32, QDate(2026, 7, 3), QStringLiteral("Customer"));
    db.addStockOut(july3, swung, 9876543200.0, amount("1"));
    // In the periods: R3's billions; R4's line saved as kilogrammes (its unit changed since to
    // "Kg"), R5's as "Kg" (its unit "KILOGRAMMES" since).
    // Party names of sixty characters, so that the cards' columns are drawn again to their needs.
    const QString party = QStringLiteral("Wholesale Biscuits Assorted Cream Family Pack Chocolate Vanilla").left(60);
    const qint64 august = document(22, QDate(2026, 8, 12), party);
    db.addStockIn(august, numbered, 2, amount("1"));
    db.addStockIn(august, swung, 3, amount("1"));
    db.addStockIn(august, billions, 9876543210.0, amount("1"));
    db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET Unit = ? WHERE ItemCode = ?"), {wide, widened});
    db.addStockIn(august, widened, 4, amount("1"));
    db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET Unit = 'Kg' WHERE ItemCode IN (?, ?)"), {widened, narrowed});
    db.addStockIn(august, narrowed, 5, amount("1"));
    db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET Unit = ? WHERE ItemCode = ?"), {wide, narrowed});
    const qint64 september = document(32, QDate(2026, 9, 3), party);
    db.addStockOut(september, swung, 1, amount("1"));
    db.addStockOut(september, widened, 1, amount("1"));

    struct Case {
        const char* what;
        QString from; // the range of items
        QString to;
    };
    const Case cases[] = {
        {"a document of fifteen digits in July", numbered, numbered},
        {"billions in July", swung, swung},
        {"billions of an item not chosen", numbered, swung},
        {"a unit wider when the line was saved", widened, widened},
        {"a unit narrower when the line was saved", narrowed, narrowed},
    };
    for (const bool stale : {false, true}) {
        reports::BinBalanceRefresh(db.conn(), 1, parent->InvMove);
        if (stale)
            db.conn().execute(QStringLiteral("INSERT INTO ItemStale (fyid, ItemCode) SELECT 1, ItemCode FROM StockLevel3"));
        for (const auto& [from, to] :
             {std::pair(QDate(2026, 8, 1), QDate(2026, 9, 30)), std::pair(QDate(2026, 8, 10), QDate(2026, 9, 5))})
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.what) + (stale ? ", stale" : ", stored") + ", from "
                             + from.toString(Qt::ISODate).toStdString());
                reports::MultiBinRequest r;
                r.fyid = 1;
                r.invMove = parent->InvMove;
                r.period = true;
                r.from = from;
                r.to = to;
                r.items = reports::MultiBinRequest::Items::Range;
                r.code = c.from;
                r.codeTo = c.to;
                EXPECT_EQ(longAgainstShort(db.conn(), r).toStdString(), "");
            }
    }
}

// What the cards are sized to before their first page (multiBinTold) is what they print over a
// period that cuts its months at both ends: each item's quantities in and out are those of its
// printed lines, in cartons, not of the months they fall in; the parties are those of the
// documents with a printed line, not of a document of services alone nor of one without stock
// lines, whichever items are chosen.
TEST_F(BinPrintTest, WhatTheCardsAreToldIsWhatTheyPrintOverAPeriodCuttingItsMonths)
{
    writeWorkedExample();
    fixtures::Item boxed;
    boxed.code = QStringLiteral("BOX12");
    boxed.name = QStringLiteral("Boxed");
    boxed.packPcs = 12;
    const QString box = db.addItem(boxed);
    fixtures::Item job;
    job.code = QStringLiteral("JOB1");
    job.name = QStringLiteral("Fitting");
    job.subCatId = QStringLiteral("Service01");
    const QString service = db.addItem(job);
    ASSERT_EQ(db.conn().scalar(QStringLiteral("SELECT CatID FROM StockLevel3 WHERE ItemCode = ?"), {service}).toString(),
              QStringLiteral("Service"));
    // August's first days, before the period: lines of both items.
    const qint64 early = document(22, QDate(2026, 8, 3), QStringLiteral("Early Vendor"));
    db.addStockIn(early, item, 900, amount("12.50"));
    db.addStockIn(early, box, 4, amount("100"));
    const qint64 late = document(22, QDate(2026, 8, 20), QStringLiteral("Second Vendor"));
    db.addStockIn(late, item, 30, amount("12.50"));
    db.addStockIn(late, box, 2.5, amount("100"));
    const qint64 services = document(32, QDate(2026, 8, 25), QStringLiteral("A Customer Of Services Alone"));
    db.addStockOut(services, service, 1, amount("50"));
    document(38, QDate(2026, 8, 26), QStringLiteral("A Customer Paying"));
    reports::BinBalanceRefresh(db.conn(), 1, parent->InvMove);
    reports::BinBalanceRefresh(db.conn(), 1, {});

    const auto toldBy = [](const report::Told& told, const char* column) {
        for (const report::ToldBy& t : told)
            if (t.columns.contains(QLatin1String(column)))
                return t.query;
        ADD_FAILURE() << "nothing tells " << column;
        return report::SourceQuery{};
    };
    // Every item and a range of them, under the program's stock movement and with every kind
    // counted (a receipt too, which has no line on a card).
    using Items = reports::MultiBinRequest::Items;
    for (const auto& [items, every] : {std::pair(Items::All, false), std::pair(Items::Range, false), std::pair(Items::All, true),
                                       std::pair(Items::Range, true)}) {
        SCOPED_TRACE(std::string(items == Items::All ? "every item" : "a range") + (every ? ", every kind counted" : ""));
        reports::MultiBinRequest r;
        r.fyid = 1;
        r.invMove = every ? appdb::CountedKinds() : parent->InvMove;
        r.period = true;
        r.from = QDate(2026, 8, 10);
        r.to = QDate(2026, 9, 5);
        r.items = items;
        r.code = QStringLiteral("A");
        r.codeTo = QStringLiteral("Z");
        // The printed lines' quantities per item and their parties.
        const reports::ReportQuery lines = reports::multiBinLinesQuery(r);
        const QString printed =
            QStringLiteral("SELECT ItemCode, SUM(IFNULL(StockIn, 0)), SUM(IFNULL(StockOut, 0)) FROM (%1) GROUP BY ItemCode "
                           "HAVING SUM(IFNULL(StockIn, 0)) <> 0 OR SUM(IFNULL(StockOut, 0)) <> 0 ORDER BY ItemCode")
                .arg(lines.sql);
        const report::Told told = reports::multiBinTold(r);
        const report::SourceQuery quantities = toldBy(told, "StockIn");
        const QString tellsQuantities =
            QStringLiteral("SELECT ItemNo, ROUND(StockIn, 6), ROUND(StockOut, 6) FROM (%1) WHERE ROUND(StockIn, 6) <> 0 "
                           "OR ROUND(StockOut, 6) <> 0 ORDER BY ItemNo")
                .arg(quantities.sql);
        const auto rows = [&](const QString& sql, const db::Params& params) {
            QStringList out;
            db.conn().forEachRow(sql, params, [&](const std::vector<QVariant>& row) {
                QStringList values;
                for (const QVariant& v : row)
                    values << v.toString();
                out << values.join(QStringLiteral(" | "));
                return true;
            });
            return out;
        };
        const QStringList cards{QStringLiteral("AB_1 | 30 | 60"), QStringLiteral("BOX12 | 2.5 | 0")};
        EXPECT_EQ(rows(printed, lines.params), cards);
        EXPECT_EQ(rows(tellsQuantities, quantities.params), cards);
        const report::SourceQuery parties = toldBy(told, "Text1");
        EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Text1 FROM (%1) ORDER BY 1").arg(parties.sql), parties.params),
                  rows(QStringLiteral("SELECT DISTINCT Text1 FROM (%1) ORDER BY 1").arg(lines.sql), lines.params));
        EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Text1 FROM (%1) ORDER BY 1").arg(lines.sql), lines.params),
                  (QStringList{QStringLiteral("Customer"), QStringLiteral("Second Vendor")}));
    }
}

// The whole year's range is its documents' first and last dates, whatever their kind, also
// outside the year's span, the cancelled ones left out; with an undated document there is none, and its lines still print
// on the whole year's cards, first.
TEST_F(BinPrintTest, TheWholeYearIsTheRangeOfItsDocumentsDates)
{
    writeWorkedExample();
    using Dates = std::pair<QDate, QDate>;
    // The year's opening and closing entries are the day before it and its last day.
    const Dates worked{QDate(2026, 6, 30), QDate(2027, 6, 30)};
    struct Case {
        const char* what;
        std::function<void()> add;
        Dates dates;
    };
    const Case cases[] = {
        {"the worked example", [] {}, worked},
        {"a cancelled sale after the last", [&] { document(32, QDate(2027, 1, 5), {}, 1, true); }, worked},
        {"a document of the next year", [&] { document(32, QDate(2027, 8, 1), {}, 2); }, worked},
        {"a transfer of the year dated after its end", [&] { document(43, QDate(2027, 7, 3)); },
         {QDate(2026, 6, 30), QDate(2027, 7, 3)}},
        {"an undated document",
         [&] {
             const qint64 undated = document(45, QDate(2026, 8, 2));
             db.addStockIn(undated, otherItem, 3, amount("3.00"));
             db.conn().execute(QStringLiteral("UPDATE Transactions SET TranDate = NULL WHERE TranNo = ?"), {undated});
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.add();
        EXPECT_EQ(reports::yearDocumentDates(db.conn(), 1), c.dates);
    }
    EXPECT_EQ(printedRange(otherItem, otherItem), QStringLiteral("--- page 1 ---\n"
                                                                 "Tarvo Traders\n"
                                                                 "ABX1   Other\n"
                                                                 "Ledger For The Period Ended On  December 12, 2026\n"
                                                                 "Date | Tran. No. | Party Name | Qty In | Qty Out | Balance | Unit\n"
                                                                 "AI 10 | 3.00 | 3.00 | Crtns\n"
                                                                 "01-08-26 | AI 6 | 7.00 | 10.00 | Crtns\n"
                                                                 "Totals | 10.00 | 0.00 | 10.00\n"
                                                                 "Date 12-12-2026 | Page  1  of  1 | Printed By: Admin"));
}

// Item codes compare as the book compares them (A-Z folded, nothing else): "É1" and "é0" are
// two items, printed in the book's order, each card with its own line.
TEST_F(BinPrintTest, ItemsWhoseCodesDifferInAnAccentedCapitalEachPrintTheirOwnLines)
{
    const QString capital = db.addItem(QStringLiteral("\u00c91"), QStringLiteral("Capital"), 1, amount("1.00"), amount("1.00"));
    const QString small = db.addItem(QStringLiteral("\u00e90"), QStringLiteral("Small"), 1, amount("1.00"), amount("1.00"));
    const qint64 add = document(45, QDate(2026, 8, 1));
    db.addStockIn(add, capital, 3, amount("1.00"));
    db.addStockIn(add, small, 4, amount("1.00"));
    parent->InvTimer.fireNow();

    EXPECT_EQ(printedRange(capital, small), QStringLiteral("--- page 1 ---\n"
                                                 "Tarvo Traders\n"
                                                 "\u00c91   Capital\n"
                                                 "Ledger For The Period Ended On  December 12, 2026\n"
                                                 "Date | Tran. No. | Party Name | Qty In | Qty Out | Balance | Unit\n"
                                                 "01-08-26 | AI 1 | 3.00 | 3.00 | Crtns\n"
                                                 "Totals | 3.00 | 0.00 | 3.00\n"
                                                 "\u00e90   Small\n"
                                                 "Ledger For The Period Ended On  December 12, 2026\n"
                                                 "Date | Tran. No. | Party Name | Qty In | Qty Out | Balance | Unit\n"
                                                 "01-08-26 | AI 1 | 4.00 | 4.00 | Crtns\n"
                                                 "Totals | 4.00 | 0.00 | 4.00\n"
                                                 "Date 12-12-2026 | Page  1  of  1 | Printed By: Admin"));
}

// One item's lines under two spellings of its code (as the posting service, opening stock
// and older books accept them) are one item to the store and to the print.
TEST_F(BinPrintTest, OneItemsLinesUnderTwoSpellingsStoreAndPrintAsOne)
{
    const QString soap = db.addItem(QStringLiteral("SOAP01"), QStringLiteral("Soap"), 1, amount("1.00"), amount("1.00"));
    const auto spelled = [this](qint64 line, const char* code) {
        db.conn().execute(QStringLiteral("UPDATE StockFlow SET ItemCode = ? WHERE FlowId = ?"),
                          {QString::fromLatin1(code), line});
    };
    db.addStockIn(document(45, QDate(2026, 8, 1)), soap, 10, amount("1.00"));
    spelled(db.addStockOut(document(32, QDate(2026, 8, 2), QStringLiteral("Customer")), soap, 4, amount("2.00")), "soap01");
    spelled(db.addStockIn(document(45, QDate(2026, 8, 3)), soap, 1, amount("1.00")), "Soap01");
    parent->InvTimer.fireNow();
    // Stored whole, as after an upgrade, and again after a back-dated line makes the item stale.
    for (const bool backDated : {false, true}) {
        if (backDated)
            spelled(db.addStockOut(document(32, QDate(2026, 7, 15), QStringLiteral("Customer")), soap, 2, amount("2.00")),
                    "sOAP01");
        else
            forgetStoredQuantities();
        reports::PrintBins dialog(*parent);
        dialog.Timer1.fireNow();
        EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
        EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT group_concat(ItemCode || ' ' || Running, ', ') FROM ItemRunning")).toString(),
                  backDated ? QStringLiteral("Soap01 5.0") : QStringLiteral("Soap01 7.0"));
    }
    EXPECT_EQ(stored(), (QStringList{"SOAP01=8", "soap01=4", "Soap01=5", "sOAP01=-2"}));

    EXPECT_EQ(printedRange(QStringLiteral("soap01"), soap), QStringLiteral("--- page 1 ---\n"
                                                 "Tarvo Traders\n"
                                                 "SOAP01   Soap\n"
                                                 "Ledger For The Period Ended On  December 12, 2026\n"
                                                 "Date | Tran. No. | Party Name | Qty In | Qty Out | Balance | Unit\n"
                                                 "15-07-26 | SI 4 | Customer | 2.00 | (2.00) | Crtns\n"
                                                 "01-08-26 | AI 1 | 10.00 | 8.00 | Crtns\n"
                                                 "02-08-26 | SI 2 | Customer | 4.00 | 4.00 | Crtns\n"
                                                 "03-08-26 | AI 3 | 1.00 | 5.00 | Crtns\n"
                                                 "Totals | 11.00 | 6.00 | 5.00\n"
                                                 "Date 12-12-2026 | Page  1  of  1 | Printed By: Admin"));
}

TEST_F(BinPrintTest, OpenedFromTheMenuAndTheLedgersButton)
{
    writeWorkedExample();
    std::vector<QString> shown;
    svc.setModalHandler([&shown](QDialog& dialog) {
        shown.push_back(dialog.objectName());
        return int(QDialog::Rejected);
    });
    reports::InventoryLedgers* form = ledger();
    ASSERT_TRUE(form->MultiBttn->isEnabled());
    form->MultiBttn->click();
    parent->menuClick(QStringLiteral("Reports"), 160);
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("PrintBins"), QStringLiteral("PrintBins")}));

    // The menu asks for right 232; the ledger's button does not ask again.
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(232, clerk, true);
    parent->KLVXUser = std::uint8_t(clerk);
    svc.clearRecords();
    parent->menuClick(QStringLiteral("Reports"), 160);
    EXPECT_EQ(shown.size(), 2u);
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Not Allowed"));
}

} // namespace

namespace {

TEST_F(BinPrintTest, KeyboardWalksTheCriteriaInScreenOrder)
{
    writeWorkedExample();
    reports::PrintBins dialog(*parent);
    dialog.Timer1.fireNow();
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // The options are one stop; the arrows choose among them.
    dialog.LedgerOpt[0]->setFocus();
    QTest::keyClick(dialog.LedgerOpt[0], Qt::Key_Down);
    QTest::keyClick(dialog.focusWidget(), Qt::Key_Down);
    ASSERT_TRUE(dialog.LedgerOpt[2]->isChecked());
    EXPECT_TRUE(dialog.CodeFrom->isEnabled());
    EXPECT_FALSE(dialog.MainList->isEnabled());
    dialog.PeriodOpt->setChecked(true);
    const fixtures::TabWalk walk = fixtures::walkTabChain(&dialog);
    EXPECT_EQ(walk.faultText(), "") << walk.describe();
    EXPECT_EQ(walk.order(), "LedgerOpt2, CodeFrom, CodeTo, PeriodOpt, LedgerDt0, LedgerDt1, NewPageOpt, PrintBttn");
}

} // namespace

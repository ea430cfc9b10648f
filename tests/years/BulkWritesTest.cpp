// Every write that sets the book's triggers aside or writes many rows at once (a clear, a carry
// to a new year, opening balances saved or deleted, a year added or re-dated, the closing stock,
// the stored running balances and costs, a restore, a repair, an older book brought up, a
// rebuild) leaves what each document's order reference names
// (NamePairs) and the order trackings' lines (TrackedOrderLines) as a fresh reckoning gives them,
// with the other kept totals, and the trackings of each year as the user expects to see them.

#include "fixtures/TestDatabase.h"
#include "fixtures/TrackedLines.h"

#include "backup/BackupRules.h"
#include "db/Database.h"
#include "db/KeptTotals.h"
#include "reports/accounts/LedgerRules.h"
#include "reports/inventory/MultiBinRules.h"
#include "shell/StockCost.h"
#include "vouchers/common/LineArithmetic.h"
#include "years/AccountOpening.h"
#include "years/CarryForward.h"
#include "years/OpeningInvoices.h"
#include "years/OpeningStock.h"
#include "years/StockValuation.h"
#include "years/YearEntries.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

using text::Money;

namespace {

const appdb::CountedKinds Moving = appdb::CountedKinds::forSetting(22);
const QDateTime Noon(QDate(2027, 12, 20), QTime(12, 0));

// A book of two years, each with a sale order CO-<year> of 8 cartons supplied by a challan that
// names it by its typed text (2), a challan that names it by the key its save kept (1), a challan
// made from it (1) and an invoice made from that challan (1); and a purchase order No. 7 of 4
// cartons received by a bill typed " 7 ", a bill keeping it by key and a bill made from it (1
// each). The second year also holds an invoice made from the first year's order while it reads
// CO-2 (a link across years, as a book brought up from its marks may hold): it names the first
// year's order, which its own year does not count.
struct Book {
    Book()
    {
        fixtures::Item tea;
        tea.code = QStringLiteral("TEA");
        tea.name = QStringLiteral("Tea");
        tea.valuationCost = 10;
        db.addItem(tea);
        customer = db.addAccount(12001, QStringLiteral("Ali Traders"));
        vendor = db.addAccount(21001, QStringLiteral("Karachi Mills"));
        db.addStockIn(entryOf(11), QStringLiteral("TEA"), 10, Money::units(10));
        years::saveFinancialYear(db.conn(), {2, QDate(2027, 7, 1), QDate(2028, 6, 30)}, true, 1, Noon);
        for (int year : {1, 2}) {
            const QString y = QString::number(year + 2025);
            const QString ref = QStringLiteral("CO-%1").arg(year);
            const qint64 order = document(year, 93, 1, y + QStringLiteral("-12-01"), customer, ref, {}, {}, 8);
            document(year, 94, 1, y + QStringLiteral("-12-05"), customer, ref.toLower(),
                     QStringLiteral("01-12-%1").arg(y), {}, 2);
            const qint64 keyed = document(year, 94, 2, y + QStringLiteral("-12-06"), customer, QStringLiteral("OLD"),
                                          {}, {}, 1);
            link(QStringLiteral("TypedLinks (HolderTranNo, NamedTranNo)"), keyed, order);
            const qint64 made = document(year, 94, 3, y + QStringLiteral("-12-06"), customer, {}, {}, {}, 1);
            link(QStringLiteral("ConversionLinks (SourceTranNo, TargetTranNo)"), order, made);
            const qint64 invoice = document(year, 32, 1, y + QStringLiteral("-12-07"), customer, {}, {}, {}, 1);
            link(QStringLiteral("ConversionLinks (SourceTranNo, TargetTranNo)"), made, invoice);
            db.addDebit(invoice, customer, Money::units(100));
            db.addCredit(invoice, 40001001, Money::units(100));
            db.addAgingDr(invoice, customer, 32, 1, QDate(year + 2025, 12, 7), Money::units(100));

            const qint64 purchase = document(year, 92, 7, y + QStringLiteral("-12-02"), vendor, {}, {}, {}, 4);
            document(year, 22, 1, y + QStringLiteral("-12-03"), vendor, {}, {}, QStringLiteral(" 7 "), 1);
            const qint64 keptBill = document(year, 22, 2, y + QStringLiteral("-12-04"), vendor, {}, {},
                                             QStringLiteral("70"), 1);
            link(QStringLiteral("TypedLinks (HolderTranNo, NamedTranNo)"), keptBill, purchase);
            const qint64 madeBill = document(year, 22, 3, y + QStringLiteral("-12-05"), vendor, {}, {}, {}, 1);
            link(QStringLiteral("ConversionLinks (SourceTranNo, TargetTranNo)"), purchase, madeBill);
            if (year == 1)
                firstOrder = order;
        }
        const qint64 across =
            document(2, 32, 2, QStringLiteral("2027-12-08"), customer, QStringLiteral("CO-2"), {}, {}, 1);
        link(QStringLiteral("ConversionLinks (SourceTranNo, TargetTranNo)"), firstOrder, across);
        opening2 = entryOf(11, 2);
    }

    qint64 entryOf(int kind, int fyid = 1)
    {
        return db.conn().scalar(QStringLiteral("SELECT TranNo FROM Transactions WHERE TranType = ? AND fyid = ?"),
                                {kind, fyid}).toLongLong();
    }

    // A document of one line of tea: `cartons` in (purchases) or out (sales).
    qint64 document(int fyid, int kind, qint64 docNo, const QString& date, qint64 party, const QString& d1,
                    const QString& d1Date, const QString& d2, double cartons)
    {
        db.conn().execute(QStringLiteral("INSERT INTO Transactions (DocNo, TranDate, DueDate, TranType, D1, D1Date, "
                                         "D2, partycode, partycode2, text1, fyid, LocationFrom, LocationTo) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 1)"),
                          {docNo, date, date, kind, d1, d1Date, d2, party, party,
                           party == customer ? QStringLiteral("Ali Traders") : QStringLiteral("Karachi Mills"), fyid});
        const qint64 tranNo = db.conn().lastInsertId();
        if (kind == 92 || kind == 22)
            db.addStockIn(tranNo, QStringLiteral("TEA"), cartons, Money::units(10));
        else
            db.addStockOut(tranNo, QStringLiteral("TEA"), cartons, Money::units(10));
        return tranNo;
    }
    void link(const QString& into, qint64 first, qint64 second)
    {
        db.conn().execute(QStringLiteral("INSERT INTO %1 VALUES (?, ?)").arg(into), {first, second});
    }

    QString tracked(int fyid) { return fixtures::trackedLines(db.conn(), fyid); }

    // The book closed, `step` run on its file, and the book opened again as the program opens it.
    void onTheClosedBook(const std::function<void()>& step)
    {
        db.conn().close();
        step();
        appdb::openOrCreate(db.conn(), db.path());
    }
    // The kept pairs and lines spoilt as a fault or another program might leave them.
    void spoilTrackings()
    {
        db.conn().executeScript(QStringLiteral("DELETE FROM NamePairs WHERE HolderTranNo % 2 = 0; "
                                               "INSERT INTO NamePairs VALUES (999999, 999998); "
                                               "UPDATE TrackedOrderLines SET OrderOut = 50;"));
    }
    QString copies() const { return QDir(db.folder()).filePath(QStringLiteral("Copies")); }

    fixtures::TestDatabase db;
    qint64 customer = 0;
    qint64 vendor = 0;
    qint64 firstOrder = 0;
    qint64 opening2 = 0; // the new year's opening entry
};

TEST(BulkWrites, LeaveWhatReferencesNameAndTheTrackingsAsAFreshReckoning)
{
    const char* const unchanged1 = "7@1202:4/3 CO-1@1201:8/5";
    const char* const unchanged2 = "7@1202:4/3 CO-2@1201:8/5";
    const struct {
        const char* what;
        std::function<void(Book&)> write;
        const char* year1;
        const char* year2;
    } writes[] = {
        {"Clear Transactions of the year before: its trackings empty, the invoice linked across names its own year's "
         "order by its text",
         [](Book& b) { years::clearYear(b.db.conn(), 1, QDate(2026, 7, 1), 1, Noon); }, "", "7@1202:4/3 CO-2@1201:8/6"},
        {"Clear Transactions of the logged-in year",
         [](Book& b) { years::clearYear(b.db.conn(), 2, QDate(2027, 7, 1), 1, Noon); }, unchanged1, ""},
        {"the accounts, open invoices and profit carried into the new year",
         [](Book& b) { years::carryAccountBalances(b.db.conn(), 1, 2, b.opening2, Moving); }, unchanged1, unchanged2},
        {"the stock carried into the new year", [](Book& b) { years::carryStock(b.db.conn(), 1, b.opening2, Moving); },
         unchanged1, unchanged2},
        {"opening balances of accounts typed",
         [](Book& b) {
             years::saveAccountOpening(b.db.conn(), b.opening2,
                                       {{0, 10001001, QStringLiteral("Cash in Hand"), {}, Money::units(500), {}},
                                        {0, 32001001, QStringLiteral("Accumulated Profit & Loss"), {}, {},
                                         Money::units(500)}});
         },
         unchanged1, unchanged2},
        {"opening stock typed",
         [](Book& b) {
             std::vector<vouchers::EntryLine> lines = years::catalogueLines(b.db.conn());
             ASSERT_FALSE(lines.empty());
             lines.front().cell[vouchers::CrtnCol] = QStringLiteral("3");
             lines.front().cell[vouchers::QuantityCol] = QStringLiteral("3");
             years::saveOpeningStock(b.db.conn(), b.opening2, 1, lines);
         },
         unchanged1, unchanged2},
        {"opening invoices typed",
         [](Book& b) {
             years::saveOpeningInvoices(b.db.conn(), years::OpeningSide::Receivables, b.opening2, 2,
                                        {0, b.customer, QStringLiteral("Ali Traders")},
                                        {{0, QStringLiteral("41"), QDate(2027, 5, 3), Money::units(300)}});
         },
         unchanged1, unchanged2},
        {"opening balances of accounts deleted, with the opening invoices",
         [](Book& b) {
             years::saveOpeningInvoices(b.db.conn(), years::OpeningSide::Receivables, b.opening2, 2,
                                        {0, b.customer, QStringLiteral("Ali Traders")},
                                        {{0, QStringLiteral("41"), QDate(2027, 5, 3), Money::units(300)}});
             years::deleteAccountOpening(b.db.conn(), b.opening2);
         },
         unchanged1, unchanged2},
        {"opening stock deleted", [](Book& b) { years::deleteOpeningStock(b.db.conn(), b.entryOf(11), 1); }, unchanged1,
         unchanged2},
        {"a third year added",
         [](Book& b) {
             years::saveFinancialYear(b.db.conn(), {3, QDate(2028, 7, 1), QDate(2029, 6, 30)}, true, 1, Noon);
         },
         unchanged1, unchanged2},
        {"the new year's dates changed",
         [](Book& b) {
             years::saveFinancialYear(b.db.conn(), {2, QDate(2027, 7, 1), QDate(2028, 6, 29)}, false, 1, Noon);
         },
         unchanged1, unchanged2},
        {"the closing stock posted",
         [](Book& b) { years::postClosingStock(b.db.conn(), 1, QDate(2027, 6, 30), Moving); }, unchanged1, unchanged2},
        {"the change of stock over a period posted",
         [](Book& b) { years::postClosingStockChange(b.db.conn(), 2, QDate(2027, 7, 1), QDate(2027, 12, 31), Moving); },
         unchanged1, unchanged2},
        {"the ledgers' running balances stored", [](Book& b) { reports::LedgerBalanceRefresh(b.db.conn(), 1); },
         unchanged1, unchanged2},
        {"the bin cards' running quantities stored",
         [](Book& b) { reports::BinBalanceRefresh(b.db.conn(), 2, Moving); }, unchanged1, unchanged2},
        {"the items' weighted costs brought to the year's end",
         [](Book& b) { shell::refreshWeightedCosts(b.db.conn(), 1, QDate(2027, 6, 30), Moving); }, unchanged1,
         unchanged2},
        {"a copy restored over a book cleared since: the copy's trackings",
         [](Book& b) {
             const backup::Copy copy = backup::backUp(b.db.path(), b.copies(), Noon);
             years::clearYear(b.db.conn(), 1, QDate(2026, 7, 1), 1, Noon);
             b.onTheClosedBook([&] { backup::restore(b.db.path(), copy.path, b.copies(), Noon.addSecs(60)); });
         },
         unchanged1, unchanged2},
        {"a repair of spoilt pairs and lines",
         [](Book& b) {
             b.spoilTrackings();
             b.onTheClosedBook([&] {
                 const backup::Compaction repaired = backup::compact(b.db.path(), b.copies(), Noon);
                 EXPECT_TRUE(repaired.problems.join(QLatin1Char(' '))
                                 .contains(QLatin1String("what the documents' order references name and")));
             });
         },
         unchanged1, unchanged2},
        {"a book made before the kept pairs and lines, brought up on opening",
         [](Book& b) {
             b.db.conn().executeScript(QStringLiteral("DROP TABLE NamePairs; DROP TABLE TrackedOrderLines; "
                                                      "PRAGMA user_version = 19;"));
             b.onTheClosedBook([] {});
         },
         unchanged1, unchanged2},
        {"the kept totals rebuilt after a fault",
         [](Book& b) {
             b.spoilTrackings();
             const appdb::TotalsDifference found = appdb::rebuildKeptTotals(b.db.conn());
             EXPECT_GT(found.namePairRows, 0);
             EXPECT_GT(found.trackedLineRows, 0);
         },
         unchanged1, unchanged2},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        Book b;
        ASSERT_EQ(b.tracked(1), QLatin1String(unchanged1));
        ASSERT_EQ(b.tracked(2), QLatin1String(unchanged2));
        w.write(b);
        const appdb::TotalsDifference d = appdb::compareKeptTotals(b.db.conn());
        EXPECT_EQ(d.namePairRows, 0);
        EXPECT_EQ(d.trackedLineRows, 0);
        EXPECT_FALSE(d.any());
        EXPECT_EQ(b.tracked(1), QLatin1String(w.year1));
        EXPECT_EQ(b.tracked(2), QLatin1String(w.year2));
        // The book's reference checks stand as the program opens it, and nothing refers to a
        // document that is gone.
        EXPECT_EQ(b.db.conn().scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
        EXPECT_TRUE(b.db.conn().select(QStringLiteral("PRAGMA foreign_key_check")).rows.empty());
    }
}

} // namespace

#pragma once
// The sale and purchase reports over a logged-in main window and a small book of December
// 2026: a sale invoice and its return, a purchase bill and its return, and documents that no
// report may show (cancelled, another year, another kind, a customer no longer in the chart).
// Every window that exists is registered as the program registers it.

#include "fixtures/LoggedIn.h"
#include "fixtures/TestDatabase.h"
#include "platform/report/PreviewDialog.h"
#include "platform/ui/ScriptedService.h"
#include "reports/sales/TradeReportWindows.h"
#include "shell/Parent.h"
#include "vouchers/purchases/PurchaseWindows.h"
#include "vouchers/sales/SalesWindows.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class TradeBookTest : public ::testing::Test {
protected:
    using Money = text::Money;

    static Money amount(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

    void SetUp() override
    {
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(db.folder());
        customer = db.addAccount(12001, QStringLiteral("Ahmed Stores"));
        vendor = db.addAccount(21001, QStringLiteral("Zed Supplies"));
        parent = fixtures::loggedIn(db.path(), {.currencyName = {}, .location = 0});
        parent->BizName = QStringLiteral("Tarvo Traders");
        parent->MDIForm_Load();
        parent->AccTimer.fireNow(); // the shared account list the lookups read
        vouchers::registerSalesWindows(*parent);
        vouchers::registerPurchaseWindows(*parent);
        reports::registerTradeReportWindows(*parent);
        svc.clearRecords();
        svc.setModalHandler([this](QDialog& dialog) {
            if (auto* preview = dynamic_cast<report::PreviewDialog*>(&dialog))
                previews.push_back(preview->document());
            return int(QDialog::Accepted);
        });
    }

    void TearDown() override
    {
        parent.reset();
        QDir::setCurrent(m_oldFolder);
    }

    struct Totals {
        const char* net;
        const char* carriage = "0";
        const char* discount = "0";
        double cartons = 0;
        double bonus = 0;
    };

    // A document header with the totals its form writes: net, carriage, discount, and the
    // cartons and free goods on the fixed-point scale.
    qint64 addTrade(int kind, qint64 docNo, const QDate& date, qint64 party, const QString& name, const Totals& t,
                    const QString& d1 = {}, int fyid = 1, bool cancelled = false)
    {
        fixtures::Document d;
        d.tranType = kind;
        d.docNo = docNo;
        d.date = date;
        d.partyCode2 = party;
        d.text1 = name;
        d.d1 = d1;
        d.amount = amount(t.net);
        d.fyid = fyid;
        d.cancelled = cancelled;
        const qint64 tranNo = db.addDocument(d);
        db.conn().execute(QStringLiteral("UPDATE Transactions SET carriage = ?, Discount = ?, Tax2 = ?, AdditionalTax = ? "
                                         "WHERE TranNo = ?"),
                          {qint64(amount(t.carriage).raw()), qint64(amount(t.discount).raw()), qint64(t.cartons * 10000),
                           qint64(t.bonus * 10000), tranNo});
        return tranNo;
    }

    // The sale side of the worked example: an invoice of 10 cartons and 1 free, net 2,450.00
    // with carriage 50.00 and discount 100.00, and a return of 2 cartons, net 400.00.
    void writeSales()
    {
        invoice = addTrade(32, 1, QDate(2026, 12, 1), customer, QStringLiteral("Ahmed Stores"), {"2450", "50", "100", 10, 1});
        saleReturn = addTrade(35, 1, QDate(2026, 12, 5), customer, QStringLiteral("Ahmed Stores"), {"400", "0", "0", 2, 0});
    }

    // The purchase side: a bill "B-12" of 20 cartons and 2 free, net 5,150.00 with carriage
    // 50.00 and discount 200.00, and a return of 3 cartons against it, net 600.00.
    void writePurchases()
    {
        bill = addTrade(22, 1, QDate(2026, 12, 2), vendor, QStringLiteral("Zed Supplies"), {"5150", "50", "200", 20, 2},
                        QStringLiteral("B-12"));
        purchaseReturn = addTrade(25, 1, QDate(2026, 12, 6), vendor, QStringLiteral("Zed Supplies"), {"600", "0", "0", 3, 0},
                                  QStringLiteral("B-12"));
    }

    // Documents no report shows: cancelled, of the next year, of other kinds.
    void writeNoise()
    {
        addTrade(32, 2, QDate(2026, 12, 3), customer, QStringLiteral("Ahmed Stores"), {"999"}, {}, 1, true);
        addTrade(32, 3, QDate(2026, 12, 3), customer, QStringLiteral("Ahmed Stores"), {"777"}, {}, 2);
        addTrade(33, 4, QDate(2026, 12, 3), customer, QStringLiteral("Ahmed Stores"), {"555"});
        addTrade(22, 5, QDate(2026, 12, 3), vendor, QStringLiteral("Zed Supplies"), {"444"}, QStringLiteral("B-0"), 1, true);
        addTrade(23, 6, QDate(2026, 12, 3), customer, QStringLiteral("Ahmed Stores"), {"333"});
    }

    template <typename Form>
    Form* open(const char* window)
    {
        auto* f = qobject_cast<Form*>(parent->openWindow(QString::fromLatin1(window)));
        EXPECT_NE(f, nullptr) << window;
        if (f) {
            f->show();
            QApplication::setActiveWindow(parent.get());
        }
        return f;
    }

    // The grid as shown: one line per row, cells joined by "|".
    static QStringList rows(const QTableView* grid)
    {
        QStringList out;
        const QAbstractItemModel* m = grid->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->data(m->index(r, c)).toString();
            out << cells.join(u'|');
        }
        return out;
    }

    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;
    std::vector<report::Document> previews;
    qint64 customer = 0;
    qint64 vendor = 0;
    qint64 invoice = 0;
    qint64 saleReturn = 0;
    qint64 bill = 0;
    qint64 purchaseReturn = 0;

private:
    QString m_oldFolder;
};

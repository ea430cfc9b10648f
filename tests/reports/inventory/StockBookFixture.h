#pragma once
// The inventory reports over a logged-in main window and the worked example of the year
// 2026-27 (one item "AB_1" costed 12.50, not weighted), all at location 1 "Main Store"
// unless named:
//   opening entry OE 1 (30-06-26): 40 in;          bill PB 1 (01-08-26): 100 in from "Vendor";
//   sale SI 1 (01-09-26): 60 out at 20.00;          return SR 1 (10-09-26): 5 in at 20.00;
//   transfer IT 1 (01-10-26): 20 out of location 1, 20 into location 2 "Shop".
// A second item "ABX1" (whose code the first one's matches with LIKE; category "Toys", sub
// category "Small Toys", brand "Acme", costed 3.00) has one line of 7 in (AI 6, 01-08-26).

#include "fixtures/LoggedIn.h"
#include "fixtures/TestDatabase.h"
#include "platform/report/PreviewDialog.h"
#include "platform/ui/ScriptedService.h"
#include "reports/inventory/InventoryReportWindows.h"
#include "shell/Parent.h"
#include "vouchers/purchases/PurchaseWindows.h"
#include "vouchers/sales/SalesWindows.h"
#include "vouchers/stock/StockDocuments.h"

#include <QDialog>
#include <QDir>

#include <gtest/gtest.h>

#include <memory>

class StockBookTest : public ::testing::Test {
protected:
    using Money = text::Money;

    static Money amount(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

    void SetUp() override
    {
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(db.folder());
        db.conn().execute(QStringLiteral("INSERT INTO StockLocation (LocationID, LocationName, Description) "
                                         "VALUES (2, 'Shop', '')"));
        fixtures::Item widget;
        widget.code = QStringLiteral("AB_1");
        widget.name = QStringLiteral("Widget");
        widget.valuationCost = 12.5;
        widget.weightedAverage = false;
        item = db.addItem(widget);
        db.conn().execute(QStringLiteral("INSERT INTO Brands (BrandID, BrandName) VALUES (2, 'Acme')"));
        db.addCategory(QStringLiteral("TOY"), QStringLiteral("Toys"));
        fixtures::Item other;
        other.subCatId = db.addSubCategory(QStringLiteral("TOY"), QStringLiteral("Small Toys"));
        other.brandId = 2;
        other.code = QStringLiteral("ABX1");
        other.name = QStringLiteral("Other");
        other.valuationCost = 3;
        other.weightedAverage = false;
        otherItem = db.addItem(other);

        parent = fixtures::loggedIn(db.path(), {.currencyName = {}, .location = 0});
        parent->BizName = QStringLiteral("Tarvo Traders");
        parent->MDIForm_Load();
        vouchers::registerSalesWindows(*parent);
        vouchers::registerPurchaseWindows(*parent);
        vouchers::registerStockWindows(*parent);
        reports::registerInventoryReportWindows(*parent);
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

    qint64 document(int kind, const QDate& date, const QString& party = {}, int fyid = 1, bool cancelled = false)
    {
        fixtures::Document d;
        d.tranType = kind;
        d.docNo = ++m_docNo;
        d.date = date;
        d.text1 = party;
        d.fyid = fyid;
        d.cancelled = cancelled;
        return db.addDocument(d);
    }

    // Stored quantities as an upgraded book holds them before its first store: none, under no
    // filter.
    void forgetStoredQuantities()
    {
        db.conn().executeScript(QStringLiteral("DELETE FROM ItemRunningFilter; DELETE FROM ItemFilterStale; "
                                               "DELETE FROM ItemRunning; DELETE FROM StockRunning; "
                                               "DELETE FROM ItemRunningMonth;"));
    }

    void writeWorkedExample()
    {
        opening = document(11, QDate(2026, 6, 30));
        db.addStockIn(opening, item, 40, amount("12.50"));
        bill = document(22, QDate(2026, 8, 1), QStringLiteral("Vendor"));
        db.addStockIn(bill, item, 100, amount("12.50"));
        sale = document(32, QDate(2026, 9, 1), QStringLiteral("Customer"));
        db.addStockOut(sale, item, 60, amount("20.00"));
        saleReturn = document(35, QDate(2026, 9, 10), QStringLiteral("Customer"));
        db.addStockIn(saleReturn, item, 5, amount("20.00"));
        transfer = document(43, QDate(2026, 10, 1));
        db.addStockOut(transfer, item, 20, amount("12.50"), 1);
        db.addStockIn(transfer, item, 20, amount("12.50"), 2);
        const qint64 add = document(45, QDate(2026, 8, 1));
        db.addStockIn(add, otherItem, 7, amount("3.00"));
        // The shared item list the code boxes read.
        parent->InvTimer.fireNow();
    }

    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;
    std::vector<report::Document> previews;
    QString item;
    QString otherItem;
    qint64 opening = 0;
    qint64 bill = 0;
    qint64 sale = 0;
    qint64 saleReturn = 0;
    qint64 transfer = 0;

private:
    QString m_oldFolder;
    qint64 m_docNo = 0;
};

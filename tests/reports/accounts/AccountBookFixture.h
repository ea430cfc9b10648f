#pragma once
// The account reports over a logged-in main window and the small book of the year 2026-27:
//   opening entry (30-06-26): cash 1,000 and opening inventory 500 Dr, capital 1,500 Cr;
//   sale invoice SI 1 (10-08-26): customer 12001002 320 Dr, sales 320 Cr;
//   customer receipt CR 1 (15-09-26): cash 200 Dr, customer 200 Cr;
//   the closing entry's two lines (13001001 Dr, 50001006 Cr), 0 until a posting writes them.
// Every window that exists is registered as the program registers it.

#include "fixtures/LoggedIn.h"
#include "fixtures/TestDatabase.h"
#include "platform/report/PreviewDialog.h"
#include "platform/ui/ScriptedService.h"
#include "reports/accounts/AccountReportWindows.h"
#include "shell/Parent.h"
#include "vouchers/purchases/PurchaseWindows.h"
#include "vouchers/sales/SalesWindows.h"

#include <QApplication>
#include <QDialog>
#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class AccountBookTest : public ::testing::Test {
protected:
    using Money = text::Money;

    static Money amount(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

    static constexpr qint64 Cash = 10001001;
    static constexpr qint64 Capital = 32001001;
    static constexpr qint64 Sales = 40001001;
    static constexpr qint64 OpeningStock = 50001001;
    static constexpr qint64 ClosingStockAsset = 13001001;
    static constexpr qint64 ClosingStockCost = 50001006;

    void SetUp() override
    {
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(db.folder());
        customer = db.addAccount(12001, QStringLiteral("Ahmed Stores"));
        parent = fixtures::loggedIn(db.path(), {.currencyName = {}, .location = 0});
        parent->BizName = QStringLiteral("Tarvo Traders");
        parent->MDIForm_Load();
        parent->AccTimer.fireNow(); // the shared account list the lookups read
        vouchers::registerSalesWindows(*parent);
        vouchers::registerPurchaseWindows(*parent);
        reports::registerAccountReportWindows(*parent);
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

    qint64 openingEntry()
    {
        return db.conn()
            .scalar(QStringLiteral("SELECT TranNo FROM Transactions WHERE TranType = 11 AND fyid = 1"))
            .toLongLong();
    }

    // Stored balances as a book holds them before its first store: none, every account stale.
    void forgetStoredBalances()
    {
        db.conn().execute(QStringLiteral("UPDATE SubTransactions SET Balance = NULL, Status = ''"));
    }

    // Each line's stored balance and side, by Serial.
    QStringList storedBalances()
    {
        QStringList out;
        for (const auto& r : db.conn()
                                 .select(QStringLiteral("SELECT Serial, Balance, Status FROM SubTransactions ORDER BY Serial"))
                                 .rows)
            out << r[0].toString() + u' ' + r[1].toString() + u' ' + r[2].toString();
        return out;
    }

    // The book of the worked example.
    void writeYearBook()
    {
        const qint64 opening = openingEntry();
        db.addDebit(opening, Cash, amount("1000"));
        db.addDebit(opening, OpeningStock, amount("500"));
        db.addCredit(opening, Capital, amount("1500"));
        saleInvoice = db.addDocument(32, 1, QDate(2026, 8, 10));
        db.addDebit(saleInvoice, customer, amount("320"), QStringLiteral("Sale"));
        db.addCredit(saleInvoice, Sales, amount("320"));
        receipt = db.addDocument(38, 1, QDate(2026, 9, 15));
        db.addDebit(receipt, Cash, amount("200"));
        db.addCredit(receipt, customer, amount("200"), QStringLiteral("Received"));
    }

    // An invoice and the receipt that settles it on one day (5 October), the invoice then saved
    // again: its ledger lines are written anew, with Serials after the receipt's.
    void resaveSameDayInvoice()
    {
        const qint64 invoice = db.addDocument(32, 2, QDate(2026, 10, 5));
        db.addDebit(invoice, customer, amount("3150"), QStringLiteral("Sale"));
        db.addCredit(invoice, Sales, amount("3150"));
        const qint64 settled = db.addDocument(38, 2, QDate(2026, 10, 5));
        db.addDebit(settled, Cash, amount("3150"));
        db.addCredit(settled, customer, amount("3150"), QStringLiteral("Received"));
        db.conn().execute(QStringLiteral("DELETE FROM SubTransactions WHERE TranNo = ?"), {invoice});
        db.addDebit(invoice, customer, amount("3150"), QStringLiteral("Sale"));
        db.addCredit(invoice, Sales, amount("3150"));
    }

    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;
    std::vector<report::Document> previews;
    qint64 customer = 0;
    qint64 saleInvoice = 0;
    qint64 receipt = 0;

private:
    QString m_oldFolder;
};

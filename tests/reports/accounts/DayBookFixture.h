/*
 * Gives each day book test a fresh database, a logged-in main window with its report and voucher
 * windows registered, and a scripted service that answers dialogs in place of a user. SetUp builds
 * these in order; a test then fills the book, either with writeUsualDay or through the forms,
 * opens the day book with openDayBook, chooses dates with setPeriod and presses a button. What was
 * shown is read back with gridText, and what was printed from the documents collected in previews.
 * TearDown closes the main window while the database and the service still exist.
 */
#pragma once
// The day book over a logged-in main window and a small book of one day (12 December 2026):
// a journal voucher, a petty payment and a cancelled petty receipt, as their forms write
// them. The windows that exist are registered as the program registers them.

#include "fixtures/LoggedIn.h"
#include "fixtures/TestDatabase.h"
#include "platform/report/PreviewDialog.h"
#include "platform/ui/ScriptedService.h"
#include "reports/accounts/AccountReportWindows.h"
#include "reports/accounts/DailyJournal.h"
#include "shell/Parent.h"
#include "vouchers/cashbank/LedgerVoucherWindows.h"
#include "vouchers/purchases/PurchaseWindows.h"
#include "vouchers/sales/SalesWindows.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class DayBookTest : public ::testing::Test {
protected:
    using Money = text::Money;

    // The text must parse as money, since the result is dereferenced unchecked.
    static Money amount(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

    static fixtures::Document document(int tranType, qint64 docNo, const QDate& date)
    {
        fixtures::Document d;
        d.tranType = tranType;
        d.docNo = docNo;
        d.date = date;
        return d;
    }

    void SetUp() override
    {
        // The current folder belongs to the whole process, so it is kept here for TearDown to put
        // back.
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(db.folder());
        // The account is added before the main window logs in. Its code is assigned by the
        // database and appears as 11001001 in the expected grids, so tests use pettyBank when they
        // need it.
        const int banks = db.addSubType(110, QStringLiteral("Bank Accounts"));
        pettyBank = db.addAccount(banks, QStringLiteral("Petty Bank"));
        parent = fixtures::loggedIn(db.path(), {.location = 0});
        // Printed as the first heading line of the day book.
        parent->BizName = QStringLiteral("Tarvo Traders");
        parent->MDIForm_Load();
        vouchers::registerSalesWindows(*parent);
        vouchers::registerPurchaseWindows(*parent);
        vouchers::registerLedgerVoucherWindows(*parent);
        reports::registerAccountReportWindows(*parent);
        // Drops what was recorded while setting up, so a later check for messages concerns the
        // test's own actions.
        svc.clearRecords();
        // Stands in for the user at every modal dialog, which would otherwise wait for input. A
        // print preview has its document stored for the test to read; any other dialog fails the
        // cast and is just accepted.
        svc.setModalHandler([this](QDialog& dialog) {
            if (auto* preview = dynamic_cast<report::PreviewDialog*>(&dialog))
                previews.push_back(preview->document());
            return int(QDialog::Accepted);
        });
    }

    void TearDown() override
    {
        // The window must go before the folder changes back and before the members it works with
        // are destroyed.
        parent.reset();
        QDir::setCurrent(m_oldFolder);
    }

    // The book of the worked example, all on 12 December 2026.
    void writeUsualDay()
    {
        // Written straight to the tables, so no form checks or completes these lines: both sides
        // of each document are given here. They balance at 500, 125.50 and 40.
        const QDate day(2026, 12, 12);
        fixtures::Document jv = document(41, 1, day);
        jv.amount = amount("500");
        jv.desc = QStringLiteral("Month end");
        journal = db.addDocument(jv);
        db.addDebit(journal, 50001004, amount("300"), QStringLiteral("Freight Jan"));
        db.addDebit(journal, 60001001, amount("200"), QStringLiteral("Month end"));
        db.addCredit(journal, 10001001, amount("500"), QStringLiteral("Month end"));

        // The bank side is one credit for each expense line, with that line's description, not a
        // single credit of 125.50.
        fixtures::Document pcp = document(29, 1, day);
        pcp.partyCode2 = pettyBank;
        pcp.amount = amount("125.50");
        pcp.nature = QStringLiteral("Petty Payment");
        payment = db.addDocument(pcp);
        db.addDebit(payment, 60001001, amount("80"), QStringLiteral("Freight"));
        db.addDebit(payment, 50001004, amount("45.50"), QStringLiteral("Loading"));
        db.addCredit(payment, pettyBank, amount("80"), QStringLiteral("Freight"));
        db.addCredit(payment, pettyBank, amount("45.50"), QStringLiteral("Loading"));

        fixtures::Document pcr = document(39, 1, day);
        pcr.partyCode2 = pettyBank;
        pcr.amount = amount("40");
        pcr.nature = QStringLiteral("Petty Receipt");
        pcr.cancelled = true;
        // The credit is written before the debit, while the day book is expected to list the debit
        // first.
        receipt = db.addDocument(pcr);
        db.addCredit(receipt, 40001001, amount("40"), QStringLiteral("Scrap sold"));
        db.addDebit(receipt, pettyBank, amount("40"), QStringLiteral("Scrap sold"));
    }

    // The day book as the Reports menu opens it.
    reports::DailyJournal* openDayBook()
    {
        // A missing window and one of another type both end as null. EXPECT is used because ASSERT
        // cannot return from a function with a result, so callers check for null themselves.
        parent->menuClick(QStringLiteral("Reports"), 10);
        auto* form = qobject_cast<reports::DailyJournal*>(parent->windows().find(QStringLiteral("DailyJournal")));
        EXPECT_NE(form, nullptr);
        if (form) {
            parent->show();
            QApplication::processEvents();
        }
        return form;
    }

    static void setPeriod(reports::DailyJournal* form, const QDate& from, const QDate& to)
    {
        // Only the two date fields change here; the tests press "Display" or "Print" afterwards.
        form->LedgerDt[0]->setDate(from);
        form->LedgerDt[1]->setDate(to);
    }

    // The grid as shown: one line per row, cells joined by " | ".
    static QString gridText(const QTableView* grid)
    {
        // Reads the model's display text, so amounts and dates come formatted and an empty amount
        // stays as an empty cell between two separators. An empty grid gives an empty string.
        const QAbstractItemModel* m = grid->model();
        QStringList lines;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->index(r, c).data().toString();
            lines << cells.join(QStringLiteral(" | "));
        }
        return lines.join(QLatin1Char('\n'));
    }

    // Members are destroyed in reverse order, so the database outlives everything below it, and
    // svc outlives the scope that refers to it.
    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;
    std::vector<report::Document> previews;
    qint64 pettyBank = 0;
    // Keys of the three documents, 0 until writeUsualDay has run.
    qint64 journal = 0;
    qint64 payment = 0;
    qint64 receipt = 0;

private:
    QString m_oldFolder;
};

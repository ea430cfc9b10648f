#pragma once
// The receipt and payment forms over a logged-in main window and a small book: a bank, a
// customer (with employee Kamran in charge) whose sale invoice 12 has 2,400.00 open, and a
// vendor whose bill 7 ("B-7") has 5,000.00 open. Helpers type into the forms as a user does;
// printed previews are caught with their page model, the pick-lists by a callback.

#include "fixtures/FormTyping.h"
#include "accounts/AccountWindows.h"
#include "fixtures/LoggedIn.h"
#include "fixtures/TestDatabase.h"
#include "platform/report/Document.h"
#include "platform/report/PreviewDialog.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"
#include "vouchers/cashbank/AgingGrid.h"
#include "vouchers/cashbank/BankReceipts.h"
#include "vouchers/cashbank/CashBankWindows.h"
#include "vouchers/cashbank/PendingDocuments.h"
#include "vouchers/common/FindForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

class CashBankTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.conn().execute(QStringLiteral("INSERT INTO Employees (EmpID, EmpName, Status) VALUES (7, 'Kamran', 0), "
                                         "(8, 'Zahid', 0)"));
        db.addSubType(110, QStringLiteral("Banks"));
        bank = db.addAccount(11001, QStringLiteral("Habib Bank"));
        customer = db.addAccount(12001, QStringLiteral("Ali Traders"));
        db.conn().execute(QStringLiteral("UPDATE AccLevel3 SET EmpID = 7 WHERE AccCode = ?"), {customer});
        other = db.addAccount(12001, QStringLiteral("Bano Stores"));
        vendor = db.addAccount(21001, QStringLiteral("Karachi Mills"));
        fixtures::Document inv;
        inv.tranType = 32;
        inv.docNo = 12;
        inv.date = QDate(2026, 8, 3);
        inv.partyCode2 = customer;
        invoice = db.addDocument(inv);
        db.addAgingDr(invoice, customer, 32, 12, QDate(2026, 8, 3), money("2400"));
        fixtures::Document b;
        b.tranType = 22;
        b.docNo = 7;
        b.date = QDate(2026, 9, 1);
        b.partyCode2 = vendor;
        bill = db.addDocument(b);
        db.addAgingCr(bill, vendor, 22, 7, QStringLiteral("B-7"), QDate(2026, 9, 1), money("5000"));

        parent = fixtures::loggedIn(db.path(), {.location = 0});
        parent->MDIForm_Load();
        parent->BizName = QStringLiteral("Tarvo Traders");
        parent->BizAdd = QStringLiteral("7 Mall Road, Lahore");
        parent->BizTel = QStringLiteral("Tel: 042-1234567");
        vouchers::registerCashBankWindows(*parent);
        accounts::registerAccountWindows(*parent);
        parent->AccTimer.fireNow();
        svc.clearRecords();
        svc.setModalHandler([this](QDialog& dialog) {
            if (auto* preview = dynamic_cast<report::PreviewDialog*>(&dialog)) {
                previews.push_back(preview->document());
                previewTitles.push_back(preview->windowTitle());
                docTypeWhileShown.push_back(parent->DocType);
                return int(QDialog::Accepted);
            }
            if (auto* pick = dynamic_cast<vouchers::PendingDocuments*>(&dialog)) {
                if (onPick)
                    onPick(*pick);
                return pick->result();
            }
            if (auto* find = dynamic_cast<vouchers::FindForm*>(&dialog)) {
                if (onFind)
                    onFind(*find);
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
    }

    void TearDown() override { parent.reset(); }

    static text::Money money(const char* s) { return *text::Money::parse(QString::fromLatin1(s)); }

    // The form as its menu opens it: Sales 90 "Customer Receipts", Purchases 70 "Vendor Payments".
    vouchers::CashBankForm* openForm(bool receipt = true)
    {
        parent->menuClick(receipt ? QStringLiteral("SalMod") : QStringLiteral("PurchMod"), receipt ? 90 : 70);
        auto* form = shownForm(receipt);
        EXPECT_NE(form, nullptr);
        if (form) {
            parent->show();
            // Keys reach it under a display that gives the focus only to the active window.
            form->window()->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(form->window()));
            QApplication::processEvents();
        }
        return form;
    }

    vouchers::CashBankForm* shownForm(bool receipt = true) const
    {
        return qobject_cast<vouchers::CashBankForm*>(
            parent->windows().find(receipt ? QStringLiteral("BankReceipts") : QStringLiteral("BankPayments")));
    }

    static void type(QLineEdit* box, const QString& text)
    {
        fixtures::typeOver(box, text);
    }

    // Edits a settlement cell as a user does: F2 on the cell, the text, Enter. Returns whether
    // the cell took the text (a refused text leaves the editor open; it is then cancelled).
    static bool typeCell(vouchers::CashBankForm* f, int row, int column, const QString& text)
    {
        return fixtures::typeGridCell(f->Grid, f->settlement()->index(row, column), text);
    }

    static QLineEdit* cellEditor(vouchers::CashBankForm* f)
    {
        return fixtures::openCellEditor(f->Grid);
    }

    static QString cell(vouchers::CashBankForm* f, int row, int column)
    {
        return f->settlement()->data(f->settlement()->index(row, column), Qt::DisplayRole).toString();
    }

    // The receipt of the worked example: bank, customer, invoice 12 at rate 3 with discount
    // 28, and an advance of 500.
    void enterWorkedReceipt(vouchers::CashBankForm* f)
    {
        type(f->BankCode, QString::number(bank));
        type(f->PartyCode, QString::number(customer));
        type(f->ChqNo, QStringLiteral("445566"));
        ASSERT_TRUE(typeCell(f, 0, vouchers::AgingDocNoCol, QStringLiteral("12")));
        ASSERT_TRUE(typeCell(f, 0, vouchers::AgingRateCol, QStringLiteral("3")));
        ASSERT_TRUE(typeCell(f, 0, vouchers::AgingDiscountCol, QStringLiteral("28")));
        type(f->AdvTxt, QStringLiteral("500"));
        f->Desc->setFocus();
    }

    qint64 count(const QString& sql, const db::Params& params = {})
    {
        return db.conn().scalar(sql, params).toLongLong();
    }

    QString lastMessage() const
    {
        const ui::ShownMessage m = svc.lastMessage();
        return m.title + QStringLiteral(": ") + m.text;
    }

    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;
    qint64 bank = 0, customer = 0, other = 0, vendor = 0, invoice = 0, bill = 0;
    std::vector<report::Document> previews;
    std::vector<QString> previewTitles;
    std::vector<int> docTypeWhileShown;
    std::function<void(vouchers::PendingDocuments&)> onPick;
    std::function<void(vouchers::FindForm&)> onFind;
};

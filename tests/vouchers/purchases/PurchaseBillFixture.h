#pragma once
// The purchase bill form over a logged-in main window and a small book: one vendor, the tea
// of the worked example (24 pieces a carton, purchase scheme 48 + 2, price 900, 1.5%), and
// helpers that type into the form as a user does. Printed previews are caught with their
// page model.

#include "fixtures/FormTyping.h"
#include "accounts/AccountWindows.h"
#include "fixtures/LoggedIn.h"
#include "fixtures/TestDatabase.h"
#include "inventory/InventoryWindows.h"
#include "platform/report/Document.h"
#include "platform/report/PreviewDialog.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"
#include "vouchers/purchases/PurchaseBillsSimple.h"
#include "vouchers/purchases/PurchaseWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class PurchaseBillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(db.folder());
        vendor = db.addAccount(21001, QStringLiteral("Karachi Traders"));
        db.conn().execute(QStringLiteral("UPDATE AccLevel3 SET Address = '4 Bolton Market', Phone = '021-778899', "
                                         "CreditTerms = '45', CreditLimit = ?, EmpID = 2 WHERE AccCode = ?"),
                          {QVariant::fromValue(*text::Money::parse(u"100")), vendor});
        tea = db.addItem(QStringLiteral("TEA24"), QStringLiteral("Green Tea"), 24, *text::Money::parse(u"900"),
                         *text::Money::parse(u"1100"));
        db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET PromoPPcs = 48, PromoPFOC = 2, DiscRateP = 1.5, "
                                         "Unit = 'Ctn', Packing = '24 x 100g' WHERE ItemCode = 'TEA24'"));
        parent = fixtures::loggedIn(db.path());
        parent->MDIForm_Load();
        // The letterhead of the login (the main window's load reads the company row).
        parent->BizName = QStringLiteral("Tarvo Traders");
        parent->BizAdd = QStringLiteral("7 Mall Road, Lahore");
        parent->BizTel = QStringLiteral("Tel: 042-1234567");
        parent->BizEMail = QStringLiteral("E-Mail: sales@tarvo.pk");
        vouchers::registerPurchaseWindows(*parent);
        // New Vendor and New Item open the master forms.
        accounts::registerAccountWindows(*parent);
        inventory::registerInventoryWindows(*parent);
        parent->AccTimer.fireNow();
        parent->InvTimer.fireNow();
        svc.clearRecords();
        svc.setModalHandler([this](QDialog& dialog) {
            if (auto* preview = dynamic_cast<report::PreviewDialog*>(&dialog)) {
                previews.push_back(preview->document());
                memberOpenWhileShown.push_back(parent->VoucherRst.isOpen());
                docTypeWhileShown.push_back(parent->DocType);
                // The form still shows the saved bill while its print is open.
                auto* f = shownForm();
                formSerialWhileShown.push_back(f ? f->DocNo->text() : QString());
            }
            return int(QDialog::Accepted);
        });
    }

    void TearDown() override
    {
        parent.reset();
        QDir::setCurrent(m_oldFolder);
    }

    vouchers::PurchaseBillsSimple* shownForm() const
    {
        return qobject_cast<vouchers::PurchaseBillsSimple*>(
            parent->windows().find(QString::fromLatin1(vouchers::PurchaseBillWindow)));
    }

    // The form as the Purchases menu opens it.
    vouchers::PurchaseBillsSimple* openForm()
    {
        parent->menuClick(QStringLiteral("PurchMod"), 35);
        auto* form = shownForm();
        EXPECT_NE(form, nullptr);
        if (form) {
            parent->show();
            QApplication::processEvents();
        }
        return form;
    }

    // Makes the main window the active one, so that focus moves as on a desktop.
    void activate()
    {
        fixtures::activateWindow(parent.get());
    }

    static void type(QLineEdit* box, const QString& text)
    {
        fixtures::typeOver(box, text);
    }

    // Edits a grid cell as a user does: F2 on the cell, the text, Enter. Returns whether the
    // cell took the text (a refused text leaves the editor open; it is then cancelled).
    static bool typeCell(vouchers::EntryForm* f, int row, int column, const QString& text)
    {
        return fixtures::typeGridCell(f->Grid, f->Lines->index(row, column), text);
    }

    static QLineEdit* cellEditor(vouchers::EntryForm* f)
    {
        return fixtures::openCellEditor(f->Grid);
    }

    static QString cell(vouchers::EntryForm* f, int row, int column)
    {
        return f->Lines->line(row).cell[std::size_t(column)];
    }

    // The worked example typed in: the vendor, its invoice number, 5 cartons of tea, an
    // additional discount of 32.50, carriage 75 and 2000 paid.
    void enterWorkedBill(vouchers::EntryForm* f)
    {
        type(f->PartyCodeTxt, QString::number(vendor));
        type(f->D1, QStringLiteral("KT-881"));
        type(f->Desc, QStringLiteral("December stock"));
        ASSERT_TRUE(typeCell(f, 0, vouchers::ItemCodeCol, QStringLiteral("tea24")));
        ASSERT_TRUE(typeCell(f, 0, vouchers::CrtnCol, QStringLiteral("5")));
        type(f->Discount, QStringLiteral("32.50"));
        type(f->Carriage, QStringLiteral("75"));
        type(f->Received, QStringLiteral("2000"));
        f->Desc->setFocus();
    }

    // Accounts or items added after the main window loaded its shared lists reach them so.
    void reloadLists()
    {
        parent->AccTimer.arm();
        parent->AccTimer.fireNow();
        parent->InvTimer.arm();
        parent->InvTimer.fireNow();
    }

    qint64 count(const QString& sql, const db::Params& params = {})
    {
        return db.conn().scalar(sql, params).toLongLong();
    }
    qint64 bills() { return count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 22")); }
    // Rows of every table a save writes.
    qint64 rowsWritten()
    {
        return count(QStringLiteral("SELECT (SELECT COUNT(*) FROM Transactions WHERE TranType = 22) + "
                                    "(SELECT COUNT(*) FROM StockFlow) + (SELECT COUNT(*) FROM SubTransactions) + "
                                    "(SELECT COUNT(*) FROM AgingCr)"));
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
    qint64 vendor = 0;
    QString tea;
    std::vector<report::Document> previews;
    std::vector<bool> memberOpenWhileShown;
    std::vector<int> docTypeWhileShown;
    std::vector<QString> formSerialWhileShown;

private:
    QString m_oldFolder;
};

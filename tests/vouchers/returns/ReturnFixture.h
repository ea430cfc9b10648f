#pragma once
// The two return forms over a logged-in main window and a small book: a customer and a
// vendor, soap (12 pieces a carton, sale scheme 12 + 1 at 400 less 5%, purchase scheme
// 24 + 1 at 300 less 2%) and rice (10 pieces a carton, purchase scheme 10 + 1 at 150), the
// sale invoice and the purchase bill the worked notes return against, and helpers that type
// into a form as a user does. Printed previews are caught with their page model.

#include "fixtures/FormTyping.h"
#include "accounts/AccountWindows.h"
#include "fixtures/LoggedIn.h"
#include "fixtures/TestDatabase.h"
#include "inventory/InventoryWindows.h"
#include "platform/report/Document.h"
#include "platform/report/PreviewDialog.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"
#include "vouchers/common/LinesModel.h"
#include "vouchers/returns/PurchaseReturns.h"
#include "vouchers/returns/ReturnWindows.h"
#include "vouchers/returns/SaleReturns.h"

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

class ReturnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(db.folder());
        customer = db.addAccount(12001, QStringLiteral("Bright Stores"));
        db.conn().execute(QStringLiteral("UPDATE AccLevel3 SET Address = '12 Anarkali', Phone = '042-555111', "
                                         "CreditTerms = '30', EmpID = 2 WHERE AccCode = ?"),
                          {customer});
        vendor = db.addAccount(21001, QStringLiteral("Karachi Traders"));
        db.conn().execute(QStringLiteral("UPDATE AccLevel3 SET Address = '4 Bolton Market', Phone = '021-778899', "
                                         "CreditTerms = '45', EmpID = 2 WHERE AccCode = ?"),
                          {vendor});
        soap = db.addItem(QStringLiteral("SOAP12"), QStringLiteral("Soap Bar"), 12, text::Money::units(300),
                          text::Money::units(400));
        db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET PromoSPcs = 12, PromoSFOC = 1, DiscRateS = 5, "
                                         "PromoPPcs = 24, PromoPFOC = 1, DiscRateP = 2, Unit = 'Ctn', "
                                         "Packing = '12 x 100g' WHERE ItemCode = 'SOAP12'"));
        rice = db.addItem(QStringLiteral("RICE10"), QStringLiteral("Basmati Rice"), 10, text::Money::units(150),
                          text::Money::units(200));
        db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET PromoSPcs = 20, PromoSFOC = 1, DiscRateS = 3, "
                                         "PromoPPcs = 10, PromoPFOC = 1, DiscRateP = 0, Unit = 'Bag', "
                                         "Packing = '10 x 1kg' WHERE ItemCode = 'RICE10'"));
        parent = fixtures::loggedIn(db.path());
        parent->MDIForm_Load();
        parent->BizName = QStringLiteral("Tarvo Traders");
        parent->BizAdd = QStringLiteral("7 Mall Road, Lahore");
        parent->BizTel = QStringLiteral("Tel: 042-1234567");
        parent->BizEMail = QStringLiteral("E-Mail: sales@tarvo.pk");
        vouchers::registerReturnWindows(*parent);
        accounts::registerAccountWindows(*parent);
        inventory::registerInventoryWindows(*parent);
        parent->AccTimer.fireNow();
        parent->InvTimer.fireNow();
        svc.clearRecords();
        svc.setModalHandler([this](QDialog& dialog) {
            if (auto* preview = dynamic_cast<report::PreviewDialog*>(&dialog)) {
                previews.push_back(preview->document());
                docTypeWhileShown.push_back(parent->DocType);
            }
            return int(QDialog::Accepted);
        });
    }

    void TearDown() override
    {
        parent.reset();
        QDir::setCurrent(m_oldFolder);
    }

    template <typename Form>
    Form* shown(const char* window) const
    {
        return qobject_cast<Form*>(parent->windows().find(QString::fromLatin1(window)));
    }
    vouchers::SaleReturns* saleForm() const { return shown<vouchers::SaleReturns>(vouchers::SaleReturnWindow); }
    vouchers::PurchaseReturns* purchaseForm() const
    {
        return shown<vouchers::PurchaseReturns>(vouchers::PurchaseReturnWindow);
    }

    // The forms as the Sales and Purchases menus open them.
    vouchers::SaleReturns* openSale()
    {
        parent->menuClick(QStringLiteral("SalMod"), 60);
        parent->show();
        QApplication::processEvents();
        return saleForm();
    }
    vouchers::PurchaseReturns* openPurchase()
    {
        parent->menuClick(QStringLiteral("PurchMod"), 40);
        parent->show();
        QApplication::processEvents();
        return purchaseForm();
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

    // Edits a grid cell as a user does: F2 on the cell, the text, Enter.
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

    // The sale invoice 7 of 3 November to the customer, 2000 open, and the purchase bill 7 of
    // 2 November from the vendor (its invoice KT-77 of 1 November), 2000 open.
    void addReturnedDocuments()
    {
        fixtures::Document inv;
        inv.tranType = 32;
        inv.docNo = 7;
        inv.date = QDate(2026, 11, 3);
        inv.partyCode2 = customer;
        inv.amount = text::Money::units(2000);
        invoice = db.addDocument(inv);
        db.addAgingDr(invoice, customer, 32, 7, inv.date, text::Money::units(2000));
        fixtures::Document b;
        b.tranType = 22;
        b.docNo = 7;
        b.date = QDate(2026, 11, 2);
        b.partyCode2 = vendor;
        b.amount = text::Money::units(2000);
        b.d1 = QStringLiteral("KT-77");
        bill = db.addDocument(b);
        db.conn().execute(QStringLiteral("UPDATE Transactions SET D1Date = '01-11-2026' WHERE TranNo = ?"), {bill});
        db.addAgingCr(bill, vendor, 22, 7, QStringLiteral("KT-77"), b.date, text::Money::units(2000));
    }

    // The worked credit note: 3 cartons of soap back from the customer against invoice 7,
    // additional discount 40, carriage 20, 300 paid back.
    void enterCreditNote(vouchers::SaleReturns* f)
    {
        type(f->PartyCodeTxt, QString::number(customer));
        type(f->D1, QStringLiteral("7"));
        f->D1DtPicker->setDate(QDate(2026, 11, 3));
        type(f->Desc, QStringLiteral("Damaged"));
        ASSERT_TRUE(typeCell(f, 0, vouchers::ItemCodeCol, QStringLiteral("soap12")));
        ASSERT_TRUE(typeCell(f, 0, vouchers::CrtnCol, QStringLiteral("3")));
        type(f->Discount, QStringLiteral("40"));
        type(f->Carriage, QStringLiteral("20"));
        type(f->Received, QStringLiteral("300"));
        f->Desc->setFocus();
    }

    // The worked debit note: 4 cartons of rice back to the vendor against bill 7 (its
    // invoice KT-77), additional discount 25, 100 paid back.
    void enterDebitNote(vouchers::PurchaseReturns* f)
    {
        type(f->PartyCodeTxt, QString::number(vendor));
        type(f->D2, QStringLiteral("7"));
        f->D2DtPicker->setDate(QDate(2026, 11, 2));
        type(f->D1, QStringLiteral("KT-77"));
        type(f->Desc, QStringLiteral("Short weight"));
        ASSERT_TRUE(typeCell(f, 0, vouchers::ItemCodeCol, QStringLiteral("rice10")));
        ASSERT_TRUE(typeCell(f, 0, vouchers::CrtnCol, QStringLiteral("4")));
        type(f->Discount, QStringLiteral("25"));
        type(f->Received, QStringLiteral("100"));
        f->Desc->setFocus();
    }

    qint64 count(const QString& sql, const db::Params& params = {})
    {
        return db.conn().scalar(sql, params).toLongLong();
    }
    qint64 documents(int tranType)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = ?"), {tranType});
    }
    qint64 lastDocument(int tranType)
    {
        return count(QStringLiteral("SELECT MAX(TranNo) FROM Transactions WHERE TranType = ?"), {tranType});
    }
    // Rows of every table a save writes.
    qint64 rowsWritten()
    {
        return count(QStringLiteral("SELECT (SELECT COUNT(*) FROM Transactions) + (SELECT COUNT(*) FROM StockFlow) + "
                                    "(SELECT COUNT(*) FROM SubTransactions) + (SELECT COUNT(*) FROM AgingDr) + "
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
    qint64 customer = 0;
    qint64 vendor = 0;
    QString soap;
    QString rice;
    qint64 invoice = 0;
    qint64 bill = 0;
    std::vector<report::Document> previews;
    std::vector<int> docTypeWhileShown;

private:
    QString m_oldFolder;
};

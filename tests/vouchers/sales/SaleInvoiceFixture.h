#pragma once
// The sale invoice form over a logged-in main window and a small book: one customer with a
// credit limit, the soap item of the worked example (6 pieces a carton, scheme 12 + 1,
// price 480, 5%), and helpers that type into the form as a user does.

#include "fixtures/FormTyping.h"
#include "fixtures/LoggedIn.h"
#include "fixtures/TestDatabase.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"
#include "vouchers/sales/SaleInvoicesSimple.h"
#include "vouchers/sales/SalesWindows.h"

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

class SaleInvoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(db.folder());
        customer = db.addAccount(12001, QStringLiteral("Retail Mart"));
        db.conn().execute(QStringLiteral("UPDATE AccLevel3 SET Address = '12 Mall Road', Phone = '555-0101', "
                                         "CreditTerms = '30', CreditLimit = ?, EmpID = 2 WHERE AccCode = ?"),
                          {QVariant::fromValue(*text::Money::parse(u"10000")), customer});
        soap = db.addItem(QStringLiteral("SOAP01"), QStringLiteral("Soap Bar"), 6, *text::Money::parse(u"400"),
                          *text::Money::parse(u"480"));
        db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET PromoSPcs = 12, PromoSFOC = 1, DiscRateS = 5, "
                                         "Unit = 'Ctn', Packing = '6 x 1' WHERE ItemCode = 'SOAP01'"));
        parent = fixtures::loggedIn(db.path());
        parent->MDIForm_Load();
        vouchers::registerSalesWindows(*parent);
        parent->AccTimer.fireNow();
        parent->InvTimer.fireNow();
    }

    void TearDown() override
    {
        parent.reset();
        QDir::setCurrent(m_oldFolder);
    }

    // The form as the Sales menu opens it.
    vouchers::SaleInvoicesSimple* openForm()
    {
        parent->menuClick(QStringLiteral("SalMod"), 55);
        auto* form = qobject_cast<vouchers::SaleInvoicesSimple*>(
            parent->windows().find(QString::fromLatin1(vouchers::SaleInvoiceWindow)));
        EXPECT_NE(form, nullptr);
        if (form) {
            parent->show();
            QApplication::processEvents();
        }
        return form;
    }

    // Typing over the whole text of a box (what typing after select-on-focus does).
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

    // The worked example typed in: customer, 3.5 cartons of soap, discount 6, carriage 30,
    // received 1000.
    void enterWorkedInvoice(vouchers::EntryForm* f)
    {
        type(f->PartyCodeTxt, QString::number(customer));
        ASSERT_TRUE(typeCell(f, 0, vouchers::ItemCodeCol, QStringLiteral("soap01")));
        ASSERT_TRUE(typeCell(f, 0, vouchers::CrtnCol, QStringLiteral("3.5")));
        // The committed line re-totals the invoice at once.
        EXPECT_EQ(f->NetTotal->text(), "1596.00");
        type(f->Discount, QStringLiteral("6"));
        type(f->Carriage, QStringLiteral("30"));
        type(f->Received, QStringLiteral("1000"));
    }

    qint64 count(const QString& sql, const db::Params& params = {})
    {
        return db.conn().scalar(sql, params).toLongLong();
    }
    qint64 invoices() { return count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 32")); }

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
    QString soap;

private:
    QString m_oldFolder;
};

#pragma once
// The journal and petty cash windows over a logged-in main window and a small chart: the
// delivered accounts plus a bank (11001001, "City Bank"), and helpers that type into the
// account-line grid as a user does.

#include "fixtures/FormTyping.h"
#include "fixtures/LoggedIn.h"
#include "fixtures/TestDatabase.h"
#include "platform/db/Value.h"
#include "platform/report/Document.h"
#include "platform/report/PreviewDialog.h"
#include "platform/text/Format.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"
#include "vouchers/cashbank/LedgerVoucherForm.h"
#include "vouchers/cashbank/LedgerVoucherWindows.h"
#include "vouchers/common/AccountLineGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class LedgerVoucherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const int banks = db.addSubType(110, QStringLiteral("Banks"));
        bank = db.addAccount(banks, QStringLiteral("City Bank"));
        parent = fixtures::loggedIn(db.path(), {.location = 0});
        parent->BizName = QStringLiteral("Tarvo Traders");
        parent->MDIForm_Load();
        vouchers::registerLedgerVoucherWindows(*parent);
        parent->AccTimer.fireNow();
        svc.clearRecords();
        // Printed previews are caught with their page model and the hand-over's state.
        svc.setModalHandler([this](QDialog& dialog) {
            if (auto* preview = dynamic_cast<report::PreviewDialog*>(&dialog)) {
                previews.push_back(preview->document());
                docTypeWhileShown.push_back(parent->DocType);
            }
            return modalHandler ? modalHandler(dialog) : int(QDialog::Accepted);
        });
    }

    void TearDown() override { parent.reset(); }

    template <class Form>
    Form* openWindow(const QString& name)
    {
        auto* form = qobject_cast<Form*>(parent->openWindow(name));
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

    // Makes the main window the active one, so that focus and shortcuts act as on a desktop.
    void activate()
    {
        fixtures::activateWindow(parent.get());
    }

    static void type(QLineEdit* box, const QString& text)
    {
        fixtures::typeOver(box, text);
    }

    static QLineEdit* cellEditor(vouchers::LedgerVoucherForm* f)
    {
        return fixtures::openCellEditor(f->Grid);
    }

    // Edits a grid cell as a user does: F2 on the cell, the text, Enter. Returns whether the
    // cell took the text (a refused text leaves the editor open; it is then cancelled).
    static bool typeCell(vouchers::LedgerVoucherForm* f, int row, int column, const QString& text)
    {
        return fixtures::typeGridCell(f->Grid, f->Lines->Lines->index(row, column), text);
    }

    // One grid line: code, description (empty: none typed) and amounts.
    static void typeLine(vouchers::LedgerVoucherForm* f, int row, const QString& code, const QString& desc,
                         const QString& amount, const QString& credit = {})
    {
        ASSERT_TRUE(typeCell(f, row, vouchers::AccCodeCol, code)) << code.toStdString();
        if (!desc.isEmpty()) {
            ASSERT_TRUE(typeCell(f, row, vouchers::AccDescCol, desc));
        }
        if (!amount.isEmpty()) {
            ASSERT_TRUE(typeCell(f, row, vouchers::AccAmountCol, amount));
        }
        if (!credit.isEmpty()) {
            ASSERT_TRUE(typeCell(f, row, vouchers::AccCreditCol, credit));
        }
    }

    // The voucher's ledger lines as stored, in Serial order: "code|name|desc|debit|credit".
    QStringList storedLines(qint64 tranNo)
    {
        QStringList out;
        for (const auto& r : db.conn()
                                 .select(QStringLiteral("SELECT AccCode, AccName, \"Desc\", Debit, Credit FROM "
                                                        "SubTransactions WHERE TranNo = ? ORDER BY Serial"),
                                         {tranNo})
                                 .rows) {
            const auto amount = [](const QVariant& v) {
                return v.isNull() ? QStringLiteral("-") : text::formatNumber(db::value::toMoney(v), u"0.00");
            };
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(r.at(0).toString(), r.at(1).toString(), r.at(2).toString(), amount(r.at(3)),
                            amount(r.at(4)));
        }
        return out;
    }

    QList<qint64> serials(qint64 tranNo)
    {
        QList<qint64> out;
        for (const auto& r :
             db.conn().select(QStringLiteral("SELECT Serial FROM SubTransactions WHERE TranNo = ? ORDER BY Serial"),
                              {tranNo}).rows)
            out << r.at(0).toLongLong();
        return out;
    }

    qint64 lastTranNo(int tranType)
    {
        return db.conn()
            .scalar(QStringLiteral("SELECT MAX(TranNo) FROM Transactions WHERE TranType = ?"), {tranType})
            .toLongLong();
    }

    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;
    qint64 bank = 0;
    std::vector<report::Document> previews;
    std::vector<int> docTypeWhileShown;
    // Handles the other modal dialogs (find forms); accepted at once without one.
    std::function<int(QDialog&)> modalHandler;
};

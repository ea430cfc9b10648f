#pragma once
// A main window over a fresh database, logged in with a letterhead, and a small saved sale
// invoice written row by row as the invoice form saves it: two item lines, an additional
// discount, carriage and an amount received, with its six ledger lines. Printed previews are
// caught and their page model kept; the working folder is the program folder, where the
// layouts look for the company logo.

#include "fixtures/LoggedIn.h"
#include "fixtures/TestDatabase.h"
#include "platform/report/Document.h"
#include "platform/report/PreviewDialog.h"
#include "platform/text/Money.h"
#include "platform/text/Words.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"

#include <QDialog>
#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace printtest {

using text::Money;

// One item line as the invoice form writes it.
struct Line {
    QString itemCode;
    QString itemName;
    double crtn = 0;
    double crtnPcs = 0;
    double bonus = 0;
    double bonusPcs = 0;
    Money rate;
    Money gross;
    double discRate = 0;
    Money discAmt;
    Money itemValue;
    double schemeQty = 0;
    double foc = 0;
    double packPcs = 1;
};

// A sale invoice's header as the invoice form writes it.
struct Invoice {
    qint64 docNo = 15;
    QDate date{2026, 12, 12};
    QString terms = QStringLiteral("30");
    QString d1 = QStringLiteral("PO-77");
    QString d1Date = QStringLiteral("05-12-2026");
    QString d2;
    QString d2Date;
    qint64 customer = 0;
    QString name = QStringLiteral("Bilal Stores");
    QString address = QStringLiteral("12 Main Bazar, Sialkot");
    QString tel = QStringLiteral("052-4455667");
    QString desc = QStringLiteral("December order");
    Money discount;
    Money carriage;
    Money netTotal;
    Money received;
    bool cancelled = false;
    std::vector<Line> lines;
};

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(db.folder());
        customer = db.addAccount(12001, QStringLiteral("Bilal Stores"));
        parent = fixtures::loggedIn(db.path(), {.location = 0});
        parent->BizName = QStringLiteral("Tarvo Traders");
        parent->BizAdd = QStringLiteral("7 Mall Road, Lahore");
        parent->BizTel = QStringLiteral("Tel: 042-1234567");
        parent->BizEMail = QStringLiteral("E-Mail: sales@tarvo.pk");
        parent->InvoiceType = 1;
        parent->InvoiceTM = 2000;
        parent->MDIForm_Load();
        svc.clearRecords();
        svc.setModalHandler([this](QDialog& dialog) {
            if (auto* preview = dynamic_cast<report::PreviewDialog*>(&dialog)) {
                previews.push_back(preview->document());
                // The layout still holds its data while the preview is open.
                memberOpenWhileShown.push_back(parent->VoucherRst.isOpen());
                docTypeWhileShown.push_back(parent->DocType);
            }
            return int(QDialog::Accepted);
        });
    }

    void TearDown() override { QDir::setCurrent(m_oldFolder); }

    // The page text of the one preview shown.
    QString onlyPreviewText() const
    {
        EXPECT_EQ(previews.size(), 1u);
        return previews.empty() ? QString() : previews.front().text();
    }

    // The worked example: 3.5 cartons of 6 pieces at 480 with 5% off and one piece free
    // (12 + 1), and 2 cartons of 12 at 150; 6 off the invoice, 30 carriage, 1000 received.
    Invoice usualInvoice() const
    {
        Invoice inv;
        inv.customer = customer;
        inv.discount = Money::units(6);
        inv.carriage = Money::units(30);
        inv.received = Money::units(1000);
        inv.netTotal = Money::units(1920);
        inv.lines = {
            {QStringLiteral("A010001"), QStringLiteral("Green Tea 500g"), 3.5, 21, 1.0 / 6, 1, Money::units(480),
             Money::units(1680), 5, Money::units(84), Money::units(1596), 12, 1, 6},
            {QStringLiteral("A010002"), QStringLiteral("Black Tea 250g"), 2, 24, 0, 0, Money::units(150), Money::units(300),
             0, Money(), Money::units(300), 0, 0, 12},
        };
        return inv;
    }

    // Writes the invoice's header, lines and ledger lines; returns its TranNo.
    qint64 saveInvoice(const Invoice& inv)
    {
        Money gross, lineDiscounts;
        double cartons = 0, free = 0, out = 0;
        for (const Line& l : inv.lines) {
            gross += l.gross;
            lineDiscounts += l.discAmt;
            cartons += l.crtn;
            free += l.bonus;
            out += l.crtn + l.bonus;
        }
        db.conn().execute(
            QStringLiteral(
                "INSERT INTO Transactions (DocNo, TranDate, DueDate, Nature, EmpID, \"Desc\", TranType, D1, D1Date, "
                "D2, D2Date, partycode, partycode2, text1, text2, text3, Discount, Tax1, Tax2, AdditionalTax, carriage, "
                "tramount, Received, Balance, WordsAmt, LocationFrom, LocationTo, fyid, UserAdded, TimeAdded, "
                "UserEdited, TimeEdited, Cancel) VALUES (?, ?, ?, ?, 0, ?, 32, ?, ?, ?, ?, 40001001, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?, 1, 1, 1, 1, '2026-12-12 10:00:00', 1, '2026-12-12 10:00:00', ?)"),
            {inv.docNo, inv.date.toString(Qt::ISODate), inv.date.addDays(inv.terms.toInt()).toString(Qt::ISODate),
             inv.terms, inv.desc, inv.d1, inv.d1Date, inv.d2, inv.d2Date, inv.customer, inv.name, inv.address, inv.tel,
             QVariant::fromValue(inv.discount), out, cartons, free, QVariant::fromValue(inv.carriage),
             QVariant::fromValue(inv.netTotal), QVariant::fromValue(inv.received),
             QVariant::fromValue(inv.netTotal - inv.received), text::amountInWordsOnly(inv.netTotal), inv.cancelled});
        const qint64 tranNo = db.conn().lastInsertId();
        int serial = 0;
        for (const Line& l : inv.lines)
            db.conn().execute(
                QStringLiteral("INSERT INTO StockFlow (TranNo, Serial, ItemCode, ItemName, Crtn, CrtnPcs, Bonus, BonusPcs, "
                               "StockOut, Unit, Rate, GrossAmt, DiscRate, DiscAmt, ItemValue, SchemeQty, FOC, PackPcs, "
                               "Packing, LocationID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'Crtns', ?, ?, ?, ?, ?, ?, ?, ?, '', 1)"),
                {tranNo, ++serial, l.itemCode, l.itemName, l.crtn, l.crtnPcs, l.bonus, l.bonusPcs, l.crtn + l.bonus,
                 QVariant::fromValue(l.rate), QVariant::fromValue(l.gross), l.discRate, QVariant::fromValue(l.discAmt),
                 QVariant::fromValue(l.itemValue), l.schemeQty, l.foc, l.packPcs});
        // The ledger lines in the order the invoice posts them.
        db.addDebit(tranNo, inv.customer, inv.netTotal, QStringLiteral("Green Tea 500g 3.5 @ 480"));
        db.addCredit(tranNo, 40001001, gross, inv.name + QStringLiteral(" - Green Tea 500g 3.5 @ 480"));
        if (!inv.received.isZero()) {
            db.addDebit(tranNo, 10001001, inv.received, inv.name + QStringLiteral(" - Invoice No 15"));
            db.addCredit(tranNo, inv.customer, inv.received, QStringLiteral("Amount Received"));
        }
        const Money allDiscounts = inv.discount + lineDiscounts;
        if (!allDiscounts.isZero())
            db.addDebit(tranNo, 60001002, allDiscounts, inv.name + QStringLiteral(" - ") + inv.desc);
        if (!inv.carriage.isZero())
            db.addCredit(tranNo, 60001001, inv.carriage, inv.name + QStringLiteral(" - ") + inv.desc);
        return tranNo;
    }

    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;
    qint64 customer = 0;
    std::vector<report::Document> previews;
    std::vector<bool> memberOpenWhileShown;
    std::vector<int> docTypeWhileShown;

private:
    QString m_oldFolder;
};

} // namespace printtest

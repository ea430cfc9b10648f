#pragma once
// The receipt and payment forms with the order, challan, invoice, bill and return forms beside
// them: documents are typed or converted, then settled, returned against or changed through
// their windows. Two items whose two lines come to 5,000.00 at either price.

#include "CashBankFixture.h"

#include "inventory/InventoryWindows.h"
#include "platform/db/Value.h"
#include "platform/text/Format.h"
#include "vouchers/common/AgingBalance.h"
#include "vouchers/purchases/PurchaseBillsSimple.h"
#include "vouchers/purchases/PurchaseOrders.h"
#include "vouchers/purchases/PurchaseRules.h"
#include "vouchers/purchases/PurchaseWindows.h"
#include "vouchers/returns/PurchaseReturns.h"
#include "vouchers/returns/ReturnWindows.h"
#include "vouchers/returns/SaleReturns.h"
#include "vouchers/sales/DeliveryChallans.h"
#include "vouchers/sales/OrderRules.h"
#include "vouchers/sales/SaleOrders.h"
#include "vouchers/sales/SalesWindows.h"
#include "vouchers/sales/SaleInvoicesSimple.h"

#include <QTableWidget>

// Where a converted document comes from.
enum class Source { PurchaseOrder, SaleOrder, Challan };

// The book of the receipt and payment forms, with the order and challan forms, the returns and
// two items whose two lines come to 5,000.00 at either price.
class ConvertedSettlement : public CashBankTest {
protected:
    void SetUp() override
    {
        CashBankTest::SetUp();
        if (HasFatalFailure())
            return;
        db.addItem(QStringLiteral("ALPHA"), QStringLiteral("Alpha Soap"), 10, money("1500"), money("1500"));
        db.addItem(QStringLiteral("BETA"), QStringLiteral("Beta Oil"), 10, money("2000"), money("2000"));
        parent->SLocation = 1;
        parent->POType = 1;
        parent->POTM = 300;
        parent->DCType = 1;
        parent->DCTM = 300;
        vouchers::registerPurchaseWindows(*parent);
        vouchers::registerSalesWindows(*parent);
        vouchers::registerReturnWindows(*parent);
        inventory::registerInventoryWindows(*parent);
        parent->AccTimer.arm();
        parent->AccTimer.fireNow();
        parent->InvTimer.arm();
        parent->InvTimer.fireNow();
    }

    static bool typeLine(vouchers::EntryForm* f, int row, int column, const QString& text)
    {
        return fixtures::typeGridCell(f->Grid, f->Lines->index(row, column), text);
    }

    vouchers::EntryForm* openEntry(const char* menu, int item, const char* window)
    {
        parent->menuClick(QString::fromLatin1(menu), item);
        parent->show();
        QApplication::processEvents();
        // Focus moves as on a desktop.
        fixtures::activateWindow(parent.get());
        return qobject_cast<vouchers::EntryForm*>(parent->windows().find(QString::fromLatin1(window)));
    }

    // The source typed in for its party (two cartons of ALPHA, one of BETA: 5,000.00) and
    // converted; the new bill's or invoice's TranNo.
    qint64 convert(Source source)
    {
        const bool purchase = source == Source::PurchaseOrder;
        vouchers::EntryForm* f = purchase                    ? openEntry("PurchMod", 10, vouchers::PurchaseOrderWindow)
                       : source == Source::SaleOrder ? openEntry("SalMod", 20, vouchers::SaleOrderWindow)
                                                     : openEntry("SalMod", 40, vouchers::DeliveryChallanWindow);
        EXPECT_TRUE(f);
        if (!f)
            return 0;
        type(f->PartyCodeTxt, QString::number(purchase ? vendor : customer));
        EXPECT_TRUE(typeLine(f, 0, vouchers::ItemCodeCol, QStringLiteral("alpha")));
        EXPECT_TRUE(typeLine(f, 0, vouchers::CrtnCol, QStringLiteral("2")));
        EXPECT_TRUE(typeLine(f, 1, vouchers::ItemCodeCol, QStringLiteral("beta")));
        EXPECT_TRUE(typeLine(f, 1, vouchers::CrtnCol, QStringLiteral("1")));
        if (source == Source::SaleOrder)
            type(f->D1, QStringLiteral("PO-77")); // the customer's own order number
        f->Desc->setFocus();
        const int target = purchase ? 22 : 32;
        const qint64 before = lastOf(target);
        if (purchase) {
            auto* order = qobject_cast<vouchers::PurchaseOrders*>(f);
            order->ConvertBttn3->click();
            order->ConvertTimer2.fireNow();
        } else if (source == Source::SaleOrder) {
            auto* order = qobject_cast<vouchers::SaleOrders*>(f);
            order->ConvertBttn4->click();
            order->ConvertTimerInvoiceSimple.fireNow();
        } else {
            auto* challan = qobject_cast<vouchers::DeliveryChallans*>(f);
            challan->ConvertBttn4->click();
            challan->ConvertTimerInvoice2.fireNow();
        }
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        const qint64 made = lastOf(target);
        EXPECT_NE(made, before);
        return made;
    }

    qint64 lastOf(int tranType)
    {
        return count(QStringLiteral("SELECT IFNULL(MAX(TranNo), 0) FROM Transactions WHERE TranType = ?"), {tranType});
    }

    // The document `tranNo` wrote as its own aging row, with its sums: "serial|invoice no.|
    // amount|settled|balance"; the vendor invoice number only on the payables side.
    QString balanceOf(vouchers::AgingLedger ledger, qint64 tranNo)
    {
        vouchers::AgingQuery q;
        q.ledger = ledger;
        q.fyid = 1;
        q.openOnly = false;
        for (const vouchers::AgingBalance& b : vouchers::agingBalances(db.conn(), q))
            if (b.tranNo == tranNo)
                return QStringList{QString::number(b.docNo), b.vendorInvNo, b.trAmounts.toPlainString(2),
                                   b.settled.toPlainString(2), b.balance.toPlainString(2)}
                    .join(QLatin1Char('|'));
        return QStringLiteral("no row");
    }

    // The settlement rows written by the last document of `tranType`.
    QStringList settlements(bool payables, int tranType)
    {
        QStringList out;
        const QString invNo = payables ? QStringLiteral("VendorInvNo") : QStringLiteral("'-'");
        for (const auto& r :
             db.conn()
                 .select(QStringLiteral("SELECT DocNo, ") + invNo +
                             QStringLiteral(", TranDate, PartyCode, \"Return\", Payment, TotPayment FROM ") +
                             (payables ? QStringLiteral("AgingCr") : QStringLiteral("AgingDr")) +
                             QStringLiteral(" WHERE TranNo = ? ORDER BY Serial"),
                         {lastOf(tranType)})
                 .rows)
            out << QStringList{r.at(0).toString(), r.at(1).isNull() ? QStringLiteral("NULL") : r.at(1).toString(),
                               r.at(2).toString(), r.at(3).toString(),
                               db::value::toMoney(r.at(4)).toPlainString(2),
                               db::value::toMoney(r.at(5)).toPlainString(2),
                               db::value::toMoney(r.at(6)).toPlainString(2)}
                       .join(QLatin1Char('|'));
        return out;
    }

    // The receipt or payment form with the bank and the party chosen.
    vouchers::CashBankForm* openSettlement(bool receipt)
    {
        vouchers::CashBankForm* f = openForm(receipt);
        if (!f)
            return nullptr;
        type(f->BankCode, QString::number(bank));
        type(f->PartyCode, QString::number(receipt ? customer : vendor));
        return f;
    }
};

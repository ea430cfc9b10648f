/*
 * Gives order and challan tests a prepared database, openers for the two forms and queries that
 * read back what was saved. SetUp builds on the base fixture, adds two items and refreshes the
 * main window's item list, so a form opened afterwards can find them. A test then opens a form
 * through the menu, types the worked lines and checks headers, row counts and ledger lines
 * directly in the tables through the shared db connection.
 */
#pragma once
// The sale order and delivery challan forms over a logged-in main window and a small book:
// one customer with 30 credit days and an employee, the tea of the worked example (10 pieces a
// carton, scheme 20 + 1, price 450, 4%) and the rice sold by the carton at 125 without scheme
// or discount.

#include "SaleInvoiceFixture.h"

#include "platform/text/Format.h"

#include "vouchers/sales/DeliveryChallans.h"
#include "vouchers/sales/OrderRules.h"
#include "vouchers/sales/SaleOrders.h"

class OrderTest : public SaleInvoiceTest {
protected:
    void SetUp() override
    {
        SaleInvoiceTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the lines below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        tea = db.addItem(QStringLiteral("TEA01"), QStringLiteral("Green Tea"), 10, *text::Money::parse(u"400"),
                         *text::Money::parse(u"450"));
        rice = db.addItem(QStringLiteral("RICE01"), QStringLiteral("Basmati Rice"), 12, *text::Money::parse(u"100"),
                          *text::Money::parse(u"125"));
        // Matched by item code, so the row must already exist: an UPDATE that finds no row changes
        // nothing and raises no SQL error.
        db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET PromoSPcs = 20, PromoSFOC = 1, DiscRateS = 4, "
                                         "Unit = 'Ctn', Packing = '10 x 1' WHERE ItemCode = 'TEA01'"));
        db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET PromoSPcs = 12, PromoSFOC = 0, DiscRateS = 0, "
                                         "Unit = 'Bag' WHERE ItemCode = 'RICE01'"));
        // The shared item list is read again with the two new items.
        parent->InvTimer.arm();
        parent->InvTimer.fireNow();
        parent->DCType = 1;
        parent->DCTM = 300;
    }

    vouchers::SaleOrders* openOrders()
    {
        parent->menuClick(QStringLiteral("SalMod"), 20);
        auto* form = qobject_cast<vouchers::SaleOrders*>(
            parent->windows().find(QString::fromLatin1(vouchers::SaleOrderWindow)));
        // ASSERT_NE can't be used in a function that returns a value, so a failed lookup is
        // recorded here and null still goes back to the caller.
        EXPECT_NE(form, nullptr);
        if (form) {
            parent->show();
            // Delivers the pending show and layout events before the test starts typing.
            QApplication::processEvents();
        }
        return form;
    }

    vouchers::DeliveryChallans* openChallans()
    {
        parent->menuClick(QStringLiteral("SalMod"), 40);
        auto* form = challanForm();
        EXPECT_NE(form, nullptr);
        if (form) {
            parent->show();
            QApplication::processEvents();
        }
        return form;
    }

    // Only looks the window up and gives null if it isn't open, so a test can also ask whether
    // some other action opened it.
    vouchers::DeliveryChallans* challanForm() const
    {
        return qobject_cast<vouchers::DeliveryChallans*>(
            parent->windows().find(QString::fromLatin1(vouchers::DeliveryChallanWindow)));
    }
    vouchers::SaleInvoicesSimple* invoiceForm() const
    {
        return qobject_cast<vouchers::SaleInvoicesSimple*>(
            parent->windows().find(QString::fromLatin1(vouchers::SaleInvoiceWindow)));
    }

    // The worked example's two lines: 3 cartons of tea, 2.5 cartons of rice.
    void enterWorkedLines(vouchers::EntryForm* f)
    {
        type(f->PartyCodeTxt, QString::number(customer));
        ASSERT_TRUE(typeCell(f, 0, vouchers::ItemCodeCol, QStringLiteral("tea01")));
        ASSERT_TRUE(typeCell(f, 0, vouchers::CrtnCol, QStringLiteral("3")));
        ASSERT_TRUE(typeCell(f, 1, vouchers::ItemCodeCol, QStringLiteral("RICE01")));
        ASSERT_TRUE(typeCell(f, 1, vouchers::CrtnCol, QStringLiteral("2.5")));
    }

    qint64 kinds(int tranType)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = ?"), {tranType});
    }
    // Comparing this sum before and after an action shows whether rows were added or removed on
    // balance; edits to existing rows don't change it.
    qint64 allRows()
    {
        return count(QStringLiteral("SELECT (SELECT COUNT(*) FROM Transactions) + (SELECT COUNT(*) FROM StockFlow) + "
                                    "(SELECT COUNT(*) FROM SubTransactions) + (SELECT COUNT(*) FROM AgingDr)"));
    }
    // One column of a document's header as text.
    QString column(qint64 tranNo, const QString& name)
    {
        // A column name can't be a bound parameter, so it is spliced into the text; only the
        // number is bound.
        return db.conn()
            .scalar(QStringLiteral("SELECT %1 FROM Transactions WHERE TranNo = ?").arg(name), {tranNo})
            .toString();
    }
    qint64 lastOf(int tranType)
    {
        // MAX over no rows is NULL, so call this once a document of the kind exists.
        return count(QStringLiteral("SELECT MAX(TranNo) FROM Transactions WHERE TranType = ?"), {tranType});
    }
    // A document's ledger lines: "code|name|Dr amount|Cr amount" in line order.
    QStringList ledger(qint64 tranNo)
    {
        QStringList out;
        for (const auto& r : db.conn()
                                 .select(QStringLiteral("SELECT AccCode, AccName, Debit, Credit FROM SubTransactions "
                                                        "WHERE TranNo = ? ORDER BY Serial"),
                                         {tranNo})
                                 .rows) {
            const auto amount = [](const QVariant& v) {
                // NULL becomes empty text while a stored zero prints as "0.00", so a debit-only
                // line ends in a bare bar.
                return v.isNull() ? QString() : text::formatNumber(text::Money::fromRaw(v.toLongLong()), u"0.00");
            };
            out << r.at(0).toString() + QLatin1Char('|') + r.at(1).toString() + QLatin1Char('|') + amount(r.at(2)) +
                       QLatin1Char('|') + amount(r.at(3));
        }
        return out;
    }

    QString tea;
    QString rice;
};

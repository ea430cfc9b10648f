/*
 * Extends the purchase bill fixture with a seeded item, default terms, helpers that open the order
 * form and fill it in, and queries for what a save stored. SetUp must run before enterWorkedOrder,
 * which types the code of the item seeded there. The query helpers read the database through db,
 * so they show stored rows and not what is on screen.
 */
#pragma once
// The purchase order form over the purchase bill's book, with the coffee of the worked
// example: 24 pieces a carton, purchase scheme 12 + 1, purchase price 960, 2.5 %.

#include "PurchaseBillFixture.h"

#include "platform/text/Format.h"
#include "vouchers/purchases/PurchaseOrders.h"
#include "vouchers/purchases/PurchaseRules.h"

#include <QPlainTextEdit>

class PurchaseOrderTest : public PurchaseBillTest {
protected:
    void SetUp() override
    {
        PurchaseBillTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so this one has to
        // stop itself.
        if (HasFatalFailure())
            return;
        coffee = db.addItem(QStringLiteral("COF24"), QStringLiteral("Instant Coffee"), 24,
                            *text::Money::parse(u"960"), *text::Money::parse(u"1200"));
        // For 3 cartons: 72 pieces earn 72 / 12 = 6 free, or 6 / 24 = 0.25 carton; 3 x 960 = 2880
        // less 2.5 % (72) leaves 2808.
        db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET PromoPPcs = 12, PromoPFOC = 1, DiscRateP = 2.5, "
                                         "Unit = 'Ctn', Packing = '24 x 50g' WHERE ItemCode = 'COF24'"));
        db.conn().execute(QStringLiteral("UPDATE businessinfo SET termspo = 'Delivery at our godown.'"));
        reloadLists();
        parent->POType = 1;
        parent->POTM = 300;
    }

    vouchers::PurchaseOrders* orderForm() const
    {
        return qobject_cast<vouchers::PurchaseOrders*>(
            parent->windows().find(QString::fromLatin1(vouchers::PurchaseOrderWindow)));
    }

    // The form as the Purchases menu opens it.
    vouchers::PurchaseOrders* openOrders()
    {
        parent->menuClick(QStringLiteral("PurchMod"), 10);
        auto* form = orderForm();
        // ASSERT_NE cannot be used in a function that returns a value, so a null form is still
        // returned and callers must check it.
        EXPECT_NE(form, nullptr);
        if (form) {
            parent->show();
            QApplication::processEvents();
        }
        return form;
    }

    // The worked example typed in: the vendor, 3 cartons of coffee, the delivery date and
    // the remarks.
    void enterWorkedOrder(vouchers::EntryForm* f)
    {
        type(f->PartyCodeTxt, QString::number(vendor));
        // A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(typeCell(f, 0, vouchers::ItemCodeCol, QStringLiteral("cof24")));
        ASSERT_TRUE(typeCell(f, 0, vouchers::CrtnCol, QStringLiteral("3")));
        type(f->D1Dt, QStringLiteral("by Friday"));
        type(f->Desc, QStringLiteral("Winter stock"));
    }

    qint64 kinds(int tranType)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = ?"), {tranType});
    }
    qint64 lastOf(int tranType)
    {
        return count(QStringLiteral("SELECT MAX(TranNo) FROM Transactions WHERE TranType = ?"), {tranType});
    }
    // Rows of every table a save or a conversion writes, and the company's default terms.
    qint64 allRows()
    {
        return count(QStringLiteral("SELECT (SELECT COUNT(*) FROM Transactions) + (SELECT COUNT(*) FROM StockFlow) + "
                                    "(SELECT COUNT(*) FROM SubTransactions) + (SELECT COUNT(*) FROM AgingCr) + "
                                    "(SELECT COUNT(*) FROM AgingDr)"));
    }
    // A column name cannot be bound as a parameter, so it is spliced in; a reserved word must come
    // already quoted, as "\"Desc\"". NULL reads as an empty string.
    QString column(qint64 tranNo, const QString& name)
    {
        return db.conn()
            .scalar(QStringLiteral("SELECT %1 FROM Transactions WHERE TranNo = ?").arg(name), {tranNo})
            .toString();
    }
    // Raw money carries four decimals: 28080000 gives 2808.00. NULL stays empty, which keeps an
    // unused side apart from a stored zero.
    static QString amount(const QVariant& v)
    {
        return v.isNull() ? QString() : text::formatNumber(text::Money::fromRaw(v.toLongLong()), u"0.00");
    }
    // A document's ledger lines: "code|name|description|Dr|Cr" in line order.
    QStringList ledger(qint64 tranNo)
    {
        QStringList out;
        for (const auto& r : db.conn()
                                 .select(QStringLiteral("SELECT AccCode, AccName, \"Desc\", Debit, Credit "
                                                        "FROM SubTransactions WHERE TranNo = ? ORDER BY Serial"),
                                         {tranNo})
                                 .rows)
            out << QStringList{r.at(0).toString(), r.at(1).toString(), r.at(2).toString(), amount(r.at(3)),
                               amount(r.at(4))}
                       .join(QLatin1Char('|'));
        return out;
    }

    QString coffee;
};

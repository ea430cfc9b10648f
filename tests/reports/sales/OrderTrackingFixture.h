#pragma once
// The order-tracking windows over the trade book's logged-in main window: helpers that write
// orders and the documents that supply them (header with party, name and reference, then
// item lines), and read the two grids as shown.

#include "TradeBookFixture.h"

#include "reports/common/OrderTracking.h"
#include "shell/ShellRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

class OrderTrackingTest : public TradeBookTest {
protected:
    void SetUp() override
    {
        TradeBookTest::SetUp();
        tea = db.addItem(QStringLiteral("TEA"), QStringLiteral("Tea"), 12, amount("200"), amount("250"));
        rice = db.addItem(QStringLiteral("RICE"), QStringLiteral("Rice"), 10, amount("90"), amount("100"));
        other = db.addAccount(12001, QStringLiteral("Bilal Mart"));
        // The shared lists the lookups name accounts and items from.
        parent->AccTimer.arm();
        parent->AccTimer.fireNow();
        parent->InvTimer.arm();
        parent->InvTimer.fireNow();
    }

    struct Doc {
        int kind;
        qint64 docNo;
        qint64 party;
        QString name;
        QString reference; // D1 on the sale side, D2 on the purchase side
        QDate date = QDate(2026, 12, 1);
        int fyid = 1;
        bool cancelled = false;
        QString dated{}; // the date typed beside the reference (D1Date, D2Date)
    };

    // A document with its lines (item, quantity at a rate), quantities out on the sale side's
    // kinds and in on the purchase side's.
    qint64 write(const Doc& d, const std::vector<std::pair<QString, double>>& lines, const char* rate = "250")
    {
        fixtures::Document h;
        h.tranType = d.kind;
        h.docNo = d.docNo;
        h.date = d.date;
        h.partyCode2 = d.party;
        h.text1 = d.name;
        h.fyid = d.fyid;
        h.cancelled = d.cancelled;
        const bool purchaseSide = d.kind == 92 || d.kind == 22 || d.kind == 20 || d.kind == 21 || d.kind == 25;
        if (!purchaseSide)
            h.d1 = d.reference;
        const qint64 tranNo = db.addDocument(h);
        if (purchaseSide)
            db.conn().execute(QStringLiteral("UPDATE Transactions SET D2 = ?, D2Date = ? WHERE TranNo = ?"),
                              {d.reference, d.dated, tranNo});
        else
            db.conn().execute(QStringLiteral("UPDATE Transactions SET D1Date = ? WHERE TranNo = ?"), {d.dated, tranNo});
        const bool in = purchaseSide ? d.kind != 25 : d.kind == 35;
        for (const auto& [item, quantity] : lines) {
            if (in)
                db.addStockIn(tranNo, item, quantity, amount(rate));
            else
                db.addStockOut(tranNo, item, quantity, amount(rate));
        }
        return tranNo;
    }

    reports::OrderTracking* openTracking(const char* window)
    {
        return open<reports::OrderTracking>(window);
    }

    static QString focusName()
    {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    }

    // Ticks criterion `index` and makes its choice: a code for the party and the item, an
    // entry's text for the order.
    static void choose(reports::OrderTracking* f, int index, const QString& value)
    {
        f->POOpt[size_t(index)]->setChecked(true);
        if (index == 0)
            f->ACodeTxt->setText(value);
        else if (index == 1)
            f->OrderList->setEditText(value);
        else
            f->ICode->setText(value);
    }

    QString tea;
    QString rice;
    qint64 other = 0;
};

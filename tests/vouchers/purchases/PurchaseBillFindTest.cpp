// The purchase bill form's Find button: the purchase bills' find form with its criteria, and
// the bill chosen there shown in the form.

#include "PurchaseBillFixture.h"

#include "vouchers/common/FindForm.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace {

using text::Money;

class PurchaseBillFind : public PurchaseBillTest {
protected:
    struct Bill {
        qint64 docNo;
        QDate date;
        QString terms, d1, d1Date, d2, d2Date, vendorName;
        Money amount;
        bool cancelled = false;
    };
    qint64 bill(const Bill& b)
    {
        fixtures::Document d;
        d.tranType = 22;
        d.docNo = b.docNo;
        d.date = b.date;
        d.partyCode = vouchers::DefaultPurchasesAccount;
        d.partyCode2 = vendor;
        d.nature = b.terms;
        d.text1 = b.vendorName;
        d.d1 = b.d1;
        d.amount = b.amount;
        d.cancelled = b.cancelled;
        const qint64 tranNo = db.addDocument(d);
        db.conn().execute(QStringLiteral("UPDATE Transactions SET D1Date = ?, D2 = ?, D2Date = ? WHERE TranNo = ?"),
                          {b.d1Date, b.d2, b.d2Date, tranNo});
        return tranNo;
    }
    // The serials the find form lists after `run` has set its criterion.
    QStringList serials(vouchers::FindForm& find)
    {
        QStringList out;
        auto* m = find.TranGrid->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 0).data().toString();
        return out;
    }
};

TEST_F(PurchaseBillFind, EveryCriterionNarrowsTheListAndRefusesAMissingValue)
{
    bill({15, QDate(2026, 8, 15), "30", "120", "01-08-2026", "7", "02-08-2026", "Ali Brothers", Money::units(1500)});
    bill({16, QDate(2026, 8, 16), "45", "12", "03-08-2026", "8", "04-08-2026", "Karachi Traders", Money::units(900)});
    bill({17, QDate(2026, 8, 16), "30", "O'Neil 5%", "05-08-2026", "9", "06-08-2026", "Khalid & Ali",
          *Money::parse(u"1500.5"), true});
    auto* f = openForm();
    ASSERT_TRUE(f);

    struct Case {
        int criterion;
        QString value;
        QDate date;
        QStringList listed; // empty with a message: refused
        QString refusal;
    };
    const std::vector<Case> cases{
        {0, "15", {}, {"15"}, {}},
        {0, "15a", {}, {}, "Give serial no. to find."},
        {1, {}, QDate(2026, 8, 16), {"16", "17"}, {}},
        {2, "30", {}, {"15", "17"}, {}},
        {2, "", {}, {}, "Give terms of payment to find."},
        {3, "12", {}, {"16"}, {}},
        {3, "O'Neil 5%", {}, {"17"}, {}},
        {3, "%", {}, {"__none__"}, {}},
        {3, "", {}, {}, "Give vendor invoice no. to find."},
        {4, "03-08-2026", {}, {"16"}, {}},
        {4, "", {}, {}, "Give vendor invoice date to find."},
        {5, "9", {}, {"17"}, {}},
        {5, "", {}, {}, "Give purchase order no. to find."},
        {6, "02-08-2026", {}, {"15"}, {}},
        {6, "", {}, {}, "Give purchase order date to find."},
        {7, "ali", {}, {"15", "17"}, {}},
        {7, "'", {}, {"__none__"}, {}},
        {7, "", {}, {}, "Give vendor name to find."},
        {8, "1500", {}, {"15"}, {}},
        {8, "1500.50", {}, {"17"}, {}},
        {8, "1,500", {}, {"15"}, {}}, // read as the sale find form reads an amount
        {8, "15OO", {}, {}, "Give amount to find."},
    };
    QStringList captions, columns, modals;
    std::vector<QStringList> seen;
    std::vector<QString> messages;
    svc.setModalHandler([&](QDialog& d) {
        auto& find = dynamic_cast<vouchers::FindForm&>(d);
        d.show();
        captions << find.windowTitle();
        for (int c = 0; c < find.TranGrid->model()->columnCount(); ++c)
            if (!find.TranGrid->isColumnHidden(c))
                columns << find.TranGrid->model()->headerData(c, Qt::Horizontal).toString();
        seen.push_back(serials(find));
        modals = svc.modalsShown();
        for (const Case& c : cases) {
            svc.clearRecords();
            find.ColList->setCurrentIndex(c.criterion);
            find.ColList_Click();
            find.ValueBox->setText(c.value);
            if (c.date.isValid())
                find.TrDate->setDate(c.date);
            find.FindBttn_Click();
            messages.push_back(svc.messages().isEmpty() ? QString() : svc.lastMessage().title + ": " + svc.lastMessage().text);
            seen.push_back(serials(find));
        }
        d.reject();
        return int(QDialog::Rejected);
    });
    f->EditBttn->click();
    EXPECT_EQ(modals, QStringList({"FindPurchasesSimple"}));
    EXPECT_EQ(captions, QStringList({"Find Purchases"}));
    EXPECT_EQ(columns, QStringList({"Serial No.", "      Date", "Vendor Invoice No.", "Invoice Date", "        P. O. No.",
                                    "  P. O. Date", "Vendor", "     Credit Days", "        Amount", "    Status"}));
    ASSERT_EQ(seen.size(), cases.size() + 1);
    EXPECT_EQ(seen[0], QStringList({"15", "16", "17"}));
    QStringList before = seen[0];
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.criterion).arg(c.value).toStdString());
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(messages[i], QString());
            const QStringList want = c.listed == QStringList({"__none__"}) ? QStringList() : c.listed;
            EXPECT_EQ(seen[i + 1], want);
        } else {
            EXPECT_EQ(messages[i], "Cannot Find: " + c.refusal);
            EXPECT_EQ(seen[i + 1], before); // the list stays as it was
        }
        before = seen[i + 1];
    }
}

TEST_F(PurchaseBillFind, EnterOpensTheBillInTheFormAndRight59IsChecked)
{
    bill({1, QDate(2026, 8, 1), "30", "A-1", "", "", "", "Karachi Traders", Money::units(100)});
    const qint64 second = bill({2, QDate(2026, 8, 2), "30", "A-2", "", "", "", "Karachi Traders", Money::units(200)});
    auto* f = openForm();
    ASSERT_TRUE(f);
    bool closed = false;
    svc.setModalHandler([&](QDialog& d) {
        auto& find = dynamic_cast<vouchers::FindForm&>(d);
        d.show();
        find.TranGrid->setFocus();
        QTest::keyClick(find.TranGrid, Qt::Key_Down);
        QTest::keyClick(find.TranGrid, Qt::Key_Return);
        closed = !find.isVisible();
        if (!closed)
            d.reject();
        return int(d.result());
    });

    // A clerk without right 59 is refused and the dialog stays.
    const int clerk = db.addUser(QStringLiteral("clerk"));
    db.setRightWithheld(59, clerk, true);
    parent->KLVXUser = static_cast<std::uint8_t>(clerk);
    f->EditBttn->click();
    EXPECT_FALSE(closed);
    EXPECT_EQ(svc.messageTitles(), QStringList({"Not Allowed"}));
    EXPECT_TRUE(f->AddMode);

    parent->KLVXUser = 1;
    svc.clearRecords();
    f->EditBttn->click();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_FALSE(f->AddMode);
    EXPECT_EQ(f->TranNo->text(), QString::number(second));
    EXPECT_EQ(f->D1->text(), "A-2");
    EXPECT_FALSE(parent->LOpen);
}

} // namespace

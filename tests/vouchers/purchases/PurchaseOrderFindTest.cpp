// The purchase orders' find form: the year's orders of a listed location, each criterion
// narrowing the list or refusing with its message, the list kept on a refusal.

#include "PurchaseBillFixture.h"

#include "vouchers/common/FindForm.h"
#include "vouchers/purchases/PurchaseRules.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>

namespace {

using text::Money;

// Seeds orders and one bill straight into the book, opens the find form on them, and checks its
// title, columns, criteria and opening list. It then runs a table of searches through that single
// form. Since the form is never reopened, the list one search leaves is what a following refusal
// must keep, so the order of the cases matters.
TEST_F(PurchaseBillTest, PurchaseOrderFindListsTheYearsOrdersAndEachCriterionNarrows)
{
    struct Order {
        qint64 docNo;
        QDate date;
        const char* vendorName;
        Money amount;
        bool cancelled;
        int location;
    };
    const Order orders[] = {
        {3, QDate(2026, 8, 15), "Trade House", Money::units(2808), false, 1},
        {4, QDate(2026, 8, 16), "Ali Brothers", *Money::parse(u"900.25"), true, 1},
        {5, QDate(2026, 8, 16), "Karachi Traders", Money::units(500), false, 1},
        {6, QDate(2026, 8, 16), "Untraded", Money::units(500), false, 99}, // its location is gone
    };
    for (const Order& o : orders) {
        fixtures::Document d;
        d.tranType = vouchers::PurchaseOrderKind;
        d.docNo = o.docNo;
        d.date = o.date;
        // Every order has the same vendor code and differs only in text1, so a vendor search that
        // tells them apart must be matching the name stored on the order.
        d.partyCode = d.partyCode2 = vendor;
        d.text1 = QString::fromLatin1(o.vendorName);
        d.amount = o.amount;
        d.cancelled = o.cancelled;
        d.locationFrom = o.location;
        db.addDocument(d);
    }
    // A bill of the same serial is no order.
    fixtures::Document bill;
    bill.tranType = 22;
    bill.docNo = 3;
    bill.partyCode = bill.partyCode2 = vendor;
    db.addDocument(bill);

    vouchers::FindForm find(*parent, vouchers::purchaseOrderFind());
    find.show();
    // Reads the serials in the order of the rows, so each comparison checks the sorting as well as
    // which orders are listed.
    const auto listed = [&] {
        QStringList out;
        auto* m = find.TranGrid->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 0).data().toString();
        return out;
    };
    EXPECT_EQ(find.windowTitle(), "Find Purchase Orders");
    QStringList captions, criteria;
    for (int c = 0; c < find.TranGrid->model()->columnCount(); ++c)
        if (!find.TranGrid->isColumnHidden(c))
            captions << find.TranGrid->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, QStringList({"Serial No.", "        Date", "Date Required", "Vendor",
                                     "                     Credit Days", "        Amount", "    Status"}));
    for (int i = 0; i < find.ColList->count(); ++i)
        criteria << find.ColList->itemText(i);
    EXPECT_EQ(criteria, QStringList({"Serial No.", "Date", "Vendor Name", "Amount"}));
    EXPECT_EQ(listed(), QStringList({"3", "4", "5"}));
    // Row 1 is order 4: a cancelled order stays in the list and is marked in the last column,
    // which is blank for the others.
    EXPECT_EQ(find.TranGrid->model()->index(1, 6).data().toString(), "Cancelled");
    EXPECT_EQ(find.TranGrid->model()->index(0, 6).data().toString(), "");

    struct Case {
        int criterion;
        QString value;
        QDate date;
        QStringList listed; // with a refusal: the list before
        QString refusal;
    };
    // "trad" finds Trade House and Karachi Traders whatever the case, but not order 6, Untraded,
    // whose location is not listed. The quote in "o'" must be searched as plain text, giving an
    // empty list and no message. An amount must match in full: 900 does not find 900.25.
    const std::vector<Case> cases{
        {0, "4", {}, {"4"}, {}},
        {0, "", {}, {"4"}, "Give serial no. to find."},
        {1, {}, QDate(2026, 8, 16), {"4", "5"}, {}},
        {2, "trad", {}, {"3", "5"}, {}},
        {2, "o'", {}, {}, {}},
        {2, "", {}, {}, "Give vendor name to find."},
        {3, "900.25", {}, {"4"}, {}},
        {3, "900", {}, {}, {}},
        {3, "nine", {}, {}, "Give amount to find."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.criterion).arg(c.value).toStdString());
        // Without this, a message from an earlier refusal would fail the next search that expects
        // none.
        svc.clearRecords();
        find.ColList->setCurrentIndex(c.criterion);
        find.ColList_Click();
        find.ValueBox->setText(c.value);
        // Cases without a date hold a null QDate, which is invalid, so the date box is left as it
        // was.
        if (c.date.isValid())
            find.TrDate->setDate(c.date);
        find.FindBttn_Click();
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
        } else {
            EXPECT_EQ(svc.lastMessage().title, "Cannot Find");
            EXPECT_EQ(svc.lastMessage().text, c.refusal);
        }
        EXPECT_EQ(listed(), c.listed);
    }
}

} // namespace

// The find forms of the journal and the petty vouchers: what each lists, its criteria with
// their refusals, and the hand-back into the entry form under the kind's right.

#include "LedgerVoucherFixture.h"

#include "vouchers/cashbank/CashVouchers.h"
#include "vouchers/cashbank/GeneralJournal.h"
#include "vouchers/cashbank/LedgerFinds.h"
#include "vouchers/common/FindForm.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

namespace {

// Fills the book with vouchers of three kinds (41 journal, 39 receipts, 29 payments) and checks
// what the find forms make of them. The listing tests build a FindForm directly on the main window
// and read its grid as text, so neither window needs to be shown. The last test goes the whole way
// instead: the entry form's edit button opens the find form, the fixture's modalHandler plays the
// user inside it, and the chosen voucher comes back to the entry form if the user's right allows
// it. Vouchers must be added before a find form is built, as its list is read without a search.
class LedgerFindsTest : public LedgerVoucherTest {
protected:
    qint64 voucher(int kind, qint64 docNo, const QDate& date, const QString& desc, int amount, bool cancelled = false,
                   int fyid = 1)
    {
        fixtures::Document d;
        d.tranType = kind;
        d.docNo = docNo;
        d.date = date;
        d.desc = desc;
        d.amount = text::Money::units(amount);
        // A journal voucher has no received amount and no cash account, so both stay zero for kind
        // 41; the petty kinds carry the full amount and the bank's code.
        d.received = kind == 41 ? text::Money() : text::Money::units(amount);
        d.cancelled = cancelled;
        d.fyid = fyid;
        d.partyCode2 = kind == 41 ? 0 : bank;
        const qint64 tranNo = db.addDocument(d);
        // The account name shown in the lists is written separately and depends on the number: odd
        // vouchers get City Bank, even ones Cash in Hand. This lets a search by account tell
        // voucher 1 from voucher 2.
        if (kind != 41)
            db.conn().execute(QStringLiteral("UPDATE Transactions SET text2 = ? WHERE TranNo = ?"),
                              {docNo % 2 ? QStringLiteral("City Bank") : QStringLiteral("Cash in Hand"), tranNo});
        return tranNo;
    }

    // The grid's rows as shown: the cells of each row joined by "|", captions trimmed.
    static QStringList rows(vouchers::FindForm& f)
    {
        QStringList out;
        QAbstractItemModel* m = f.TranGrid->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->index(r, c).data().toString().trimmed();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    static QStringList headers(vouchers::FindForm& f)
    {
        QStringList out;
        QAbstractItemModel* m = f.TranGrid->model();
        for (int c = 0; c < m->columnCount(); ++c)
            out << m->headerData(c, Qt::Horizontal).toString().trimmed();
        return out;
    }
    // Works the form as a user would, in this order: choose the criterion, let its handler switch
    // the input boxes, enter the value, search. The handlers are called directly, so the form need
    // not be visible.
    static void find(vouchers::FindForm& f, const QString& criterion, const QString& value)
    {
        f.ColList->setCurrentIndex(f.ColList->findText(criterion));
        f.ColList_Click();
        f.ValueBox->setText(value);
        f.FindBttn_Click();
    }
};

TEST_F(LedgerFindsTest, EachFormListsItsKindOfTheYearInSerialOrder)
{
    // Voucher 2 is added before voucher 1, so the expected order can only come from sorting by
    // serial number. The third belongs to financial year 2 and must not be listed, while the
    // cancelled one is listed with its status.
    voucher(41, 2, QDate(2026, 12, 2), QStringLiteral("Shop rent"), 900);
    voucher(41, 1, QDate(2026, 12, 1), QStringLiteral("Salaries"), 1500, true);
    voucher(41, 3, QDate(2025, 12, 1), QStringLiteral("old year"), 5, false, 2);
    voucher(39, 1, QDate(2026, 12, 3), QString(), 150);
    voucher(29, 1, QDate(2026, 12, 4), QString(), 80);
    voucher(29, 2, QDate(2026, 12, 5), QString(), 45);

    struct Case {
        vouchers::FindKind kind;
        QString caption;
        QString heading;
        QStringList headers;
        QStringList rows;
    };
    // The rows follow from the data above: payment 1 is odd and shows City Bank, payment 2 is even
    // and shows Cash in Hand. An empty last field means the voucher is not cancelled.
    const Case cases[] = {
        {vouchers::findGJV(), "Find Genral Journal", "General Journal Vouchers",
         {"Serial No.", "Date", "Description", "Employee", "Amount", "Status"},
         {"1|01-12-2026|Salaries||1500.00|Cancelled", "2|02-12-2026|Shop rent||900.00|"}},
        {vouchers::findCashReceipts(), "", "Cash Receipts",
         {"Serial No.", "Date", "Cash Account", "Amount Rec.", "Status"}, {"1|03-12-2026|City Bank|150.00|"}},
        {vouchers::findCashPayments(), "Find Cash Payments", "Cash Payments",
         {"Serial No.", "Date", "Cash Account", "Amount Paid", "Status"},
         {"1|04-12-2026|City Bank|80.00|", "2|05-12-2026|Cash in Hand|45.00|"}},
    };
    for (const Case& c : cases) {
        vouchers::FindForm f(*parent, c.kind);
        EXPECT_EQ(f.windowTitle(), c.caption);
        EXPECT_EQ(headers(f), c.headers) << c.heading.toStdString();
        EXPECT_EQ(rows(f), c.rows) << c.heading.toStdString();
        EXPECT_TRUE(f.findChildren<QLabel*>().size() > 0);
        bool headingShown = false;
        // The heading is looked up by its text among all labels of the form, so the test does not
        // depend on the label's name or place.
        for (QLabel* l : f.findChildren<QLabel*>())
            headingShown = headingShown || l->text() == c.heading;
        EXPECT_TRUE(headingShown) << c.heading.toStdString();
    }
}

TEST_F(LedgerFindsTest, CriteriaNarrowTheListOrRefuse)
{
    voucher(41, 1, QDate(2026, 12, 1), QStringLiteral("Shop RENT December"), 900);
    voucher(41, 2, QDate(2026, 12, 2), QStringLiteral("Salaries"), 1500);
    voucher(41, 12, QDate(2026, 12, 2), QStringLiteral("rent advance"), 250);
    voucher(29, 1, QDate(2026, 12, 4), QString(), 80);
    voucher(29, 2, QDate(2026, 12, 5), QString(), 45);
    struct Case {
        vouchers::FindKind kind;
        QString criterion;
        QString value;
        QString refusal;  // empty: the search runs
        QStringList serials;
    };
    // A refused search leaves the full list standing, as "12a" still shows 1, 2 and 12. A valid
    // search without a match, serial 5, empties the list and gives no message. "rent" finds both
    // "Shop RENT December" and "rent advance", so case does not matter and the word may stand
    // anywhere. The receipts case has no vouchers, so only its refusal counts.
    const Case cases[] = {
        {vouchers::findGJV(), "Serial No.", "12a", "Give serial no. to find.", {"1", "2", "12"}},
        {vouchers::findGJV(), "Serial No.", "12", "", {"12"}},
        {vouchers::findGJV(), "Serial No.", "5", "", {}},
        {vouchers::findGJV(), "Remarks / Description", "rent", "", {"1", "12"}},
        {vouchers::findGJV(), "Remarks / Description", "", "Give remarks / description to find.", {"1", "2", "12"}},
        {vouchers::findGJV(), "Amount", "1500", "", {"2"}},
        {vouchers::findGJV(), "Amount", "x", "Give amount paid to find.", {"1", "2", "12"}},
        {vouchers::findCashPayments(), "Cash Account", "city", "", {"1"}},
        {vouchers::findCashPayments(), "Cash Account", "", "Give cash or bank name to find.", {"1", "2"}},
        {vouchers::findCashPayments(), "Amount Paid", "45", "", {"2"}},
        {vouchers::findCashReceipts(), "Amount Received", "", "Give amount received to find.", {}},
    };
    for (const Case& c : cases) {
        // A new form for each case starts from the full list, so no case sees the result of the
        // search before it.
        vouchers::FindForm f(*parent, c.kind);
        svc.clearRecords();
        find(f, c.criterion, c.value);
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(svc.messages().isEmpty()) << c.criterion.toStdString();
        } else {
            ASSERT_EQ(svc.messages().size(), 1) << c.criterion.toStdString();
            EXPECT_EQ(svc.lastMessage().text, c.refusal);
            EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Cannot Find"));
        }
        QStringList serials;
        // The serial number is the first field of the joined row, and comparing the lists checks
        // their order as well.
        for (const QString& r : rows(f))
            serials << r.section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(serials, c.serials) << c.criterion.toStdString() << " " << c.value.toStdString();
    }
    // The date criterion lists the vouchers of that day; the date header sorts what was found.
    vouchers::FindForm f(*parent, vouchers::findGJV());
    f.ColList->setCurrentIndex(f.ColList->findText(QStringLiteral("Date")));
    f.ColList_Click();
    // The form is never shown here, so isVisible would be false for both boxes; isVisibleTo asks
    // whether they would appear if it were.
    EXPECT_FALSE(f.ValueBox->isVisibleTo(&f));
    EXPECT_TRUE(f.TrDate->isVisibleTo(&f));
    EXPECT_EQ(f.TrDate->date(), db.today());
    f.TrDate->setDate(QDate(2026, 12, 2));
    f.FindBttn_Click();
    // Vouchers 2 and 12 are dated 2 December; voucher 1, a day earlier, drops out.
    EXPECT_EQ(rows(f).size(), 2);
}

// The same choice is made twice, first by a user whose right is withheld and then by user 1. The
// find form must stay open with a message in the first case, and close and load the voucher in the
// second.
TEST_F(LedgerFindsTest, EnterHandsTheVoucherBackUnderTheKindsRight)
{
    voucher(39, 1, QDate(2026, 12, 3), QString(), 150);
    const qint64 second = voucher(39, 2, QDate(2026, 12, 4), QString(), 60);
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    // The right is withheld and the user switched before the window is opened, so the whole first
    // half runs as the clerk.
    db.setRightWithheld(108, clerk, true);
    parent->KLVXUser = std::uint8_t(clerk);
    auto* form = openWindow<vouchers::CashVoucherForm>(QStringLiteral("CashReceipts"));
    ASSERT_NE(form, nullptr);
    bool stayed = false;
    // Runs in place of the modal loop while the edit button's click is still being handled. Row 1
    // is the second voucher. The find form is expected to remain open after Enter, so its
    // visibility is noted first and the handler then closes it itself.
    modalHandler = [&](QDialog& d) {
        auto& find = dynamic_cast<vouchers::FindForm&>(d);
        d.show();
        find.TranGrid->setFocus();
        find.TranGrid->setCurrentIndex(find.TranGrid->model()->index(1, 0));
        QTest::keyClick(find.TranGrid, Qt::Key_Return);
        stayed = find.isVisible();
        d.reject();
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(form->EditBttn, Qt::LeftButton);
    EXPECT_EQ(svc.modalsShown(), QStringList{QStringLiteral("FindCashReceipts")});
    EXPECT_TRUE(stayed);
    EXPECT_EQ(svc.messageTitles(), QStringList{QStringLiteral("Not Allowed")});
    // Still in add mode: the refused voucher was not loaded into the entry form.
    EXPECT_TRUE(form->AddMode);

    parent->KLVXUser = 1;
    svc.clearRecords();
    modalHandler = [&](QDialog& d) {
        auto& find = dynamic_cast<vouchers::FindForm&>(d);
        d.show();
        find.TranGrid->setFocus();
        find.TranGrid->setCurrentIndex(find.TranGrid->model()->index(1, 0));
        QTest::keyClick(find.TranGrid, Qt::Key_Return);
        stayed = find.isVisible();
        // Here Enter closes the find form on its own, so the handler passes on the form's own
        // result instead of rejecting it.
        return int(d.result());
    };
    QTest::mouseClick(form->EditBttn, Qt::LeftButton);
    EXPECT_FALSE(stayed);
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
    EXPECT_FALSE(form->AddMode);
    EXPECT_EQ(form->TranNo->text(), QString::number(second));
    // Voucher 2 is even, so the name written with it is Cash in Hand. City Bank in this box
    // therefore comes from the account code in partyCode2, not from that text.
    EXPECT_EQ(form->BankAcc->text(), QStringLiteral("City Bank"));
}

} // namespace

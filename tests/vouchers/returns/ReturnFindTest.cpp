// The Find buttons of the two return forms: each find form's criteria, columns and refusals,
// its header sorts, the right it asks for and the hand-over of the chosen note.

#include "ReturnFixture.h"

#include "vouchers/common/FindForm.h"

#include <QAbstractItemModel>
#include <QTableView>

#include <functional>

namespace {

using text::Money;

// Searches saved return notes through the find form behind each return form's Find button and
// checks what it lists, refuses and hands over. Notes go straight into the database, the return
// form opens from its menu, and a click on EditBttn raises the find form as a modal dialog. Work
// on that dialog happens inside the modal handler, which therefore has to be installed before the
// click. runFind only records what it sees in a Seen; expectCases and the test bodies judge it
// afterwards. The last test follows a chosen row back into its form instead.
class ReturnFind : public ReturnTest {
protected:
    // One saved document to search for. Type 35 is a sale return and 25 a purchase return; type 32
    // and fyid 2 serve for rows that must not be listed.
    struct Note {
        int tranType;
        qint64 docNo;
        QDate date;
        QString terms, d1, d1Date, d2, d2Date, party;
        Money amount;
        bool cancelled = false;
        int fyid = 1;
    };
    // Returns the TranNo, the database key, and not the serial docNo. Any type other than 35 is
    // booked to the vendor.
    qint64 note(const Note& n)
    {
        fixtures::Document d;
        d.tranType = n.tranType;
        d.docNo = n.docNo;
        d.date = n.date;
        d.partyCode2 = n.tranType == 35 ? customer : vendor;
        d.nature = n.terms;
        d.text1 = n.party;
        d.d1 = n.d1;
        d.amount = n.amount;
        d.cancelled = n.cancelled;
        d.fyid = n.fyid;
        const qint64 tranNo = db.addDocument(d);
        db.conn().execute(QStringLiteral("UPDATE Transactions SET D1Date = ?, D2 = ?, D2Date = ? WHERE TranNo = ?"),
                          {n.d1Date, n.d2, n.d2Date, tranNo});
        return tranNo;
    }
    static QStringList column(vouchers::FindForm& find, int c)
    {
        QStringList out;
        auto* m = find.TranGrid->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, c).data().toString();
        return out;
    }
    // One search: criterion is the index in ColList, value goes into the text box, and the date is
    // set only when it is valid. An empty refusal means that the search must be accepted, even if
    // it lists nothing.
    struct Case {
        int criterion;
        QString value;
        QDate date;
        QStringList listed; // with a refusal: unused
        QString refusal;
    };
    // What the handler saw, kept for the expectations that run after the find form is done. lists
    // holds one entry more than messages: lists[i + 1] and messages[i] belong to case i.
    struct Seen {
        QString caption;
        QStringList modals;
        QStringList headings;
        QStringList firstRow;
        std::vector<QStringList> lists; // the whole year, then after each case
        std::vector<QString> messages;
        QStringList sortedByDate, sortedBySerial, afterAmountHeader, afterRefresh;
    };
    // Opens the form's find form with its Find button and runs the cases in it.
    Seen runFind(vouchers::EntryForm* f, const std::vector<Case>& cases)
    {
        Seen seen;
        // Takes the place of the fixture's handler and runs during the click below, while the find
        // form is open.
        svc.setModalHandler([&](QDialog& d) {
            auto& find = dynamic_cast<vouchers::FindForm&>(d);
            d.show();
            seen.caption = find.windowTitle();
            seen.modals = svc.modalsShown();
            for (int c = 0; c < find.TranGrid->model()->columnCount(); ++c)
                if (!find.TranGrid->isColumnHidden(c)) {
                    seen.headings << find.TranGrid->model()->headerData(c, Qt::Horizontal).toString();
                    seen.firstRow << find.TranGrid->model()->index(0, c).data().toString();
                }
            seen.lists.push_back(column(find, 0));
            find.SortByHeader(1);
            seen.sortedByDate = column(find, 0);
            find.SortByHeader(0);
            seen.sortedBySerial = column(find, 0);
            for (const Case& c : cases) {
                // Drops the last case's message, so that an empty messages() below means this
                // search was accepted.
                svc.clearRecords();
                find.ColList->setCurrentIndex(c.criterion);
                find.ColList_Click();
                find.ValueBox->setText(c.value);
                if (c.date.isValid())
                    find.TrDate->setDate(c.date);
                find.FindBttn_Click();
                seen.messages.push_back(svc.messages().isEmpty() ? QString()
                                                                 : svc.lastMessage().title + ": " + svc.lastMessage().text);
                seen.lists.push_back(column(find, 0));
            }
            find.SortByHeader(6);
            seen.afterAmountHeader = column(find, 0);
            find.RefBttn_Click();
            seen.afterRefresh = column(find, 0);
            d.reject();
            return int(QDialog::Rejected);
        });
        f->EditBttn->click();
        return seen;
    }
    // Holds a refused search to the list that the search before it left. After "12" has listed
    // note 12, the refused "12a" must still show 12, not an empty grid or the whole year.
    void expectCases(const Seen& seen, const std::vector<Case>& cases)
    {
        // Stops here if the handler did not run to its end, since the loop indexes lists and
        // messages by case.
        ASSERT_EQ(seen.lists.size(), cases.size() + 1);
        QStringList before = seen.lists[0];
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(QStringLiteral("%1 '%2'").arg(c.criterion).arg(c.value).toStdString());
            if (c.refusal.isEmpty()) {
                EXPECT_EQ(seen.messages[i], QString());
                EXPECT_EQ(seen.lists[i + 1], c.listed);
            } else {
                EXPECT_EQ(seen.messages[i], "Cannot Find: " + c.refusal);
                EXPECT_EQ(seen.lists[i + 1], before);
            }
            before = seen.lists[i + 1];
        }
    }
};

// Note 18 of the other year and document 19 of type 32 share note 15's terms, invoice no. and
// amount, so a search that forgot the year or the type would list them too.
TEST_F(ReturnFind, SaleReturnsAreFoundByEveryCriterion)
{
    note({35, 15, QDate(2026, 8, 16), "30", "45", "03-11-2026", "", "", "Ali Brothers", Money::units(1500)});
    note({35, 12, QDate(2026, 8, 15), "45", "4", "01-11-2026", "", "", "Bright Stores", Money::units(900)});
    // A cancelled note is still found. The quote and percent sign in its invoice no. must be
    // searched as plain characters, and its 1500.50 must stay apart from 1500.
    note({35, 16, QDate(2026, 8, 14), "30", "O'Neil 5%", "", "", "", "Khalid & Ali", *Money::parse(u"1500.5"), true});
    note({35, 18, QDate(2025, 8, 16), "30", "45", "", "", "", "Last Year", Money::units(1500), false, 2});
    note({32, 19, QDate(2026, 8, 16), "30", "45", "", "", "", "An Invoice", Money::units(1500)});
    auto* f = openSale();
    ASSERT_TRUE(f);
    // An accepted search covers the whole year again, not the rows left by the last one: after 12
    // alone is listed, the date search lists 15. "ali" matches inside the name in either case, so
    // it finds both Ali Brothers and Khalid & Ali. A lone quote is accepted and finds nothing,
    // while 15OO has two letters O and is no amount.
    const std::vector<Case> cases{
        {0, "12", {}, {"12"}, {}},
        {0, "12a", {}, {}, "Give serial no. to find."},
        {1, {}, QDate(2026, 8, 16), {"15"}, {}},
        {2, "30", {}, {"15", "16"}, {}},
        {2, "", {}, {}, "Give terms of payment to find."},
        {3, "45", {}, {"15"}, {}},
        {3, "O'Neil 5%", {}, {"16"}, {}},
        {3, "", {}, {}, "Give invoice no. to find."},
        {4, "01-11-2026", {}, {"12"}, {}},
        {4, "", {}, {}, "Give invoice date to find."},
        {5, "ali", {}, {"15", "16"}, {}},
        {5, "'", {}, {}, {}},
        {5, "", {}, {}, "Give customer name to find."},
        {6, "1500", {}, {"15"}, {}},
        {6, "1500.50", {}, {"16"}, {}},
        {6, "15OO", {}, {}, "Give amount to find."},
    };
    const Seen seen = runFind(f, cases);
    EXPECT_EQ(seen.modals, QStringList({"FindSReturns"}));
    EXPECT_EQ(seen.caption, "Find Sale Returns");
    EXPECT_EQ(seen.headings, QStringList({"Serial No.", "      Date", "      Invoice No.", "  Invoice Date", "Customer",
                                          "              Credit Days", "        Amount", "    Status"}));
    EXPECT_EQ(seen.firstRow, QStringList({"12", "15-08-2026", "4", "01-11-2026", "Bright Stores", "45", "900.00", ""}));
    EXPECT_EQ(seen.lists[0], QStringList({"12", "15", "16"}));
    // The dates 14, 15 and 16 August belong to serials 16, 12 and 15; the serial header then
    // restores the first order.
    EXPECT_EQ(seen.sortedByDate, QStringList({"16", "12", "15"}));
    EXPECT_EQ(seen.sortedBySerial, QStringList({"12", "15", "16"}));
    expectCases(seen, cases);
    // The Amount header sorts nothing; Refresh lists the whole year again.
    EXPECT_EQ(seen.afterAmountHeader, seen.lists.back());
    EXPECT_EQ(seen.afterRefresh, QStringList({"12", "15", "16"}));
}

// On this side criteria 3 and 4 search the purchase in D2 and D2Date, not the vendor's invoice in
// D1. Searching 7 must give note 3, whose D2 is 7, although note 4 has 7 as its vendor invoice no.
TEST_F(ReturnFind, PurchaseReturnsAreFoundByPurchaseAndVendor)
{
    note({25, 3, QDate(2026, 9, 1), "30", "KT-7", "01-09-2026", "7", "02-11-2026", "Karachi Traders", Money::units(575)});
    note({25, 4, QDate(2026, 9, 2), "30", "7", "01-09-2026", "8", "03-11-2026", "Lahore Mills", Money::units(100), true});
    auto* f = openPurchase();
    ASSERT_TRUE(f);
    const std::vector<Case> cases{
        {3, "7", {}, {"3"}, {}},
        {3, "", {}, {}, "Give purchase no. to find."},
        {4, "03-11-2026", {}, {"4"}, {}},
        {4, "", {}, {}, "Give purchase date to find."},
        {5, "MILLS", {}, {"4"}, {}},
        {5, "", {}, {}, "Give vendor name to find."},
    };
    const Seen seen = runFind(f, cases);
    EXPECT_EQ(seen.modals, QStringList({"FindPReturns"}));
    EXPECT_EQ(seen.caption, "Find Purchase Returns");
    // The grid pairs the vendor's invoice no. from D1 with the purchase date from D2Date, so the
    // purchase no. that criterion 3 searches is in no visible column.
    EXPECT_EQ(seen.headings, QStringList({"Serial No.", "      Date", "Vendor Invoice No.", "Purchase Date", "Vendor",
                                          "             Credit Days", "        Amount", "    Status"}));
    EXPECT_EQ(seen.firstRow,
              QStringList({"3", "01-09-2026", "KT-7", "02-11-2026", "Karachi Traders", "30", "575.00", ""}));
    expectCases(seen, cases);
}

// Enter on a row opens the note in its form after the kind's right; a clerk without it is
// refused and the find form stays open.
TEST_F(ReturnFind, EnterHandsTheNoteToItsFormAfterTheRight)
{
    // Hides the fixture's Case inside this test. open is a function so that each form opens only
    // after its notes are saved.
    struct Case {
        const char* name;
        int tranType;
        int right;
        QString rightCaption;
        std::function<vouchers::EntryForm*()> open;
    };
    const Case cases[] = {
        {"credit note", 35, 100, "Saved Sale Returns / Credit Notes",
         [this]() -> vouchers::EntryForm* { return openSale(); }},
        {"debit note", 25, 62, "Saved Purchase Returns / Debit Notes",
         [this]() -> vouchers::EntryForm* { return openPurchase(); }},
    };
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        note({c.tranType, 1, QDate(2026, 8, 1), "30", "A-1", "", "1", "", "First", Money::units(100)});
        const qint64 second =
            note({c.tranType, 2, QDate(2026, 8, 2), "30", "A-2", "", "2", "", "Second", Money::units(200)});
        vouchers::EntryForm* f = c.open();
        ASSERT_TRUE(f);
        bool closed = false;
        // closed is read right after Enter and before the reject, which would hide the find form
        // in either case.
        svc.setModalHandler([&](QDialog& d) {
            auto& find = dynamic_cast<vouchers::FindForm&>(d);
            d.show();
            find.TranGrid->setFocus();
            // Down moves to the second row, so the chosen note can be told from the first one.
            QTest::keyClick(find.TranGrid, Qt::Key_Down);
            QTest::keyClick(find.TranGrid, Qt::Key_Return);
            closed = !find.isVisible();
            if (!closed)
                d.reject();
            return int(d.result());
        });
        db.setRightWithheld(c.right, clerk, true);
        parent->KLVXUser = std::uint8_t(clerk);
        svc.clearRecords();
        f->EditBttn->click();
        EXPECT_FALSE(closed);
        EXPECT_EQ(lastMessage(), "Not Allowed: You do not have access to " + c.rightCaption);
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
}

} // namespace

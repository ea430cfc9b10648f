// The find forms of receipts and payments: the year's documents, one criterion at a time,
// refusals, literal text, sorting, the audit line and the hand-over to the entry form.

#include "CashBankFixture.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

namespace {

using namespace vouchers;

// Seeds one small book for both tests: three receipts whose names, cheques, tax and amounts differ
// enough for each search to tell them apart, and one payment. The tests hand their checks to
// onFind, which get the find form while the click on EditBttn is still running; what the entry
// form then holds is checked after the click returns.
class CashBankFind : public CashBankTest {
protected:
    // Saved receipts: serial, date, customer's name, bank name, cheque, WHT, discount, received.
    qint64 receipt(qint64 docNo, int day, const QString& party, const QString& bankName, const QString& cheque,
                   const char* wh, const char* received, bool cancelled = false)
    {
        // All receipts share the same customer and bank codes and differ only in the name texts,
        // so a search by name can tell them apart only by the text saved with the document.
        fixtures::Document d;
        d.tranType = 38;
        d.docNo = docNo;
        d.date = QDate(2026, 11, day);
        d.partyCode = customer;
        d.partyCode2 = bank;
        d.text1 = party;
        d.d1 = cheque;
        d.received = money(received);
        d.cancelled = cancelled;
        const qint64 tranNo = db.addDocument(d);
        // The bank name and the withheld tax are written straight to the new row, found by the
        // TranNo that addDocument returned. The find form shows carriage as "W.H. Tax": 72 here
        // reads 72.00 there.
        db.conn().execute(QStringLiteral("UPDATE Transactions SET text2 = ?, carriage = ? WHERE TranNo = ?"),
                          {bankName, QVariant::fromValue(money(wh)), tranNo});
        return tranNo;
    }

    void SetUp() override
    {
        CashBankTest::SetUp();
        // Added as 12, 3, 7, which is neither the order of serials nor of dates, so a list left in
        // the order of entry fails the checks.
        receipt(12, 20, QStringLiteral("Ali Traders"), QStringLiteral("Habib Bank"), QStringLiteral("C-100"), "72",
                "2800");
        receipt(3, 25, QStringLiteral("Malik & Sons"), QStringLiteral("Cash in Hand"), QString(), "0", "500");
        receipt(7, 2, QStringLiteral("O'Brien Co"), QStringLiteral("Habib Bank"), QStringLiteral("C-1'5"), "0",
                "1000.50", true);
        // It has the number and date of receipt 7, so only the type keeps the two apart. It is
        // also the one row the payments test expects.
        db.addDocument(28, 7, QDate(2026, 11, 2)); // a payment: never in the receipts' list
    }

    // Reads the cells from top to bottom as the model now has them, so one comparison checks both
    // which documents are listed and their order.
    QStringList column(FindForm& find, int c)
    {
        QStringList out;
        QAbstractItemModel* m = find.TranGrid->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->data(m->index(r, c)).toString();
        return out;
    }
};

TEST_F(CashBankFind, CriteriaNarrowTheYearOneAtATime)
{
    CashBankForm* f = openForm();
    onFind = [&](FindForm& find) {
        EXPECT_EQ(find.windowTitle(), QStringLiteral("Find Bank Receipts"));
        // Serials sort as numbers: as text, 12 would come before 3.
        EXPECT_EQ(column(find, 0), (QStringList{QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("12")}));
        EXPECT_EQ(find.ColList->currentText(), QStringLiteral("Serial No."));
        EXPECT_EQ(find.TrDate->date(), db.today());
        QStringList heads;
        for (int c = 0; c < find.TranGrid->model()->columnCount(); ++c)
            heads << find.TranGrid->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(heads, (QStringList{QStringLiteral("Serial No."), QStringLiteral("      Date"),
                                      QStringLiteral("Customer"), QStringLiteral("Bank Account"),
                                      QStringLiteral("     Cheque No."), QStringLiteral(" Cheque Dt."),
                                      QStringLiteral("   W.H. Tax"), QStringLiteral("    Adv. Adj."),
                                      QStringLiteral("   Discount"), QStringLiteral("  Amount Rec."),
                                      QStringLiteral("   Status")}));
        EXPECT_EQ(column(find, 10), (QStringList{QString(), QStringLiteral("Cancelled"), QString()}));
        EXPECT_EQ(column(find, 6), (QStringList{QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("72.00")}));

        // Each criterion, its value, and the serials it lists ("!" + message: refused).
        const struct {
            // Place in ColList, not the grid column. The two part after the cheque number, as the
            // cheque date has a column but no criterion: the tax is 5 here and column 6 in the
            // grid.
            int index;
            const char* value;
            const char* result;
        } cases[] = {
            {0, "12a", "!Give serial no. to find."},
            {0, "12", "12"},
            {2, "", "!Give customer name to find."},
            {2, "o'b", "7"},
            {2, "ALI", "3 12"}, // "Malik" holds the letters too
            {3, "habib", "7 12"},
            {4, "1'5", "7"},
            {4, "%", ""},
            {5, "", "!Give with-holding tax amount to find."},
            {5, "72", "12"},
            {6, "0", "3 7 12"},
            {6, "5", ""},
            {7, "x", "!Give discount amount to find."},
            {8, "1000.50", "7"},
        };
        // Each search starts from the whole year, not from the last result: "o'b" finds 7 although
        // the search before it left only 12. Quotes and "%" count as plain characters, and case is
        // ignored.
        for (const auto& c : cases) {
            // Without this, a refusal from an earlier case would still be there when a later one
            // expects no message.
            svc.clearRecords();
            find.ColList->setCurrentIndex(c.index);
            find.ValueBox->setText(QString::fromLatin1(c.value));
            find.FindBttn->click();
            const QString expected = QString::fromLatin1(c.result);
            if (expected.startsWith(QLatin1Char('!'))) {
                EXPECT_EQ(lastMessage(), QStringLiteral("Cannot Find: ") + expected.mid(1)) << c.index << c.value;
            } else {
                EXPECT_TRUE(svc.messages().isEmpty()) << c.index << c.value << lastMessage().toStdString();
                EXPECT_EQ(column(find, 0).join(QLatin1Char(' ')), expected) << c.index << c.value;
            }
        }
        // The date criterion takes its value from TrDate instead of ValueBox; 25 November is the
        // date of receipt 3 alone.
        find.ColList->setCurrentIndex(1);
        EXPECT_TRUE(find.TrDate->isVisibleTo(&find));
        find.TrDate->setDate(QDate(2026, 11, 25));
        find.FindBttn->click();
        EXPECT_EQ(column(find, 0), QStringList{QStringLiteral("3")});
        // Brings back the full list after the date search, so that the sorts below have three rows
        // to order.
        find.RefBttn->click();
        // By date the days run 2, 20, 25, which gives serials 7, 12, 3.
        find.SortByHeader(1);
        EXPECT_EQ(column(find, 0), (QStringList{QStringLiteral("7"), QStringLiteral("12"), QStringLiteral("3")}));
        find.SortByHeader(3);
        EXPECT_EQ(column(find, 0), (QStringList{QStringLiteral("7"), QStringLiteral("12"), QStringLiteral("3")}));
        find.SortByHeader(0);
        EXPECT_EQ(column(find, 0), (QStringList{QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("12")}));

        // Enter opens the selected receipt, cancelled or not, and closes the find form.
        find.show();
        find.TranGrid->setFocus();
        // Row 1 is receipt 7, the cancelled one, only because the list was just put back in serial
        // order.
        find.TranGrid->setCurrentIndex(find.TranGrid->model()->index(1, 0));
        QTest::keyClick(find.TranGrid, Qt::Key_Return);
        EXPECT_FALSE(find.isVisible());
    };
    // Runs the checks above; the lines below need the receipt picked there to be loaded in the
    // entry form.
    f->EditBttn->click();
    EXPECT_FALSE(f->AddMode);
    EXPECT_EQ(f->DocNo->text(), QStringLiteral("7"));
    EXPECT_TRUE(f->CancelOption->isChecked());
    EXPECT_FALSE(parent->LOpen);
}

TEST_F(CashBankFind, PaymentsFormAndRightsWhenOpening)
{
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(66, clerk, true);
    // Set before the form opens, so that the form and its find list both run under the clerk's
    // withheld right.
    parent->KLVXUser = clerk;
    CashBankForm* p = openForm(false);
    onFind = [&](FindForm& find) {
        EXPECT_EQ(find.windowTitle(), QStringLiteral("Find Bank Payments"));
        EXPECT_EQ(find.ColList->itemText(2), QStringLiteral("Vendor Name"));
        EXPECT_EQ(find.ColList->itemText(8), QStringLiteral("Amount Paid"));
        EXPECT_EQ(find.TranGrid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Vendor"));
        EXPECT_EQ(column(find, 0), QStringList{QStringLiteral("7")});
        find.ColList->setCurrentIndex(8);
        find.ValueBox->clear();
        find.FindBttn->click();
        // The refusal names the amount as this form's criterion does, "paid" where receipts have
        // "received".
        EXPECT_EQ(lastMessage(), QStringLiteral("Cannot Find: Give amount paid to find."));
        // Searching and sorting need no right; opening does.
        find.show();
        // The signal is emitted directly, so the row needs no mouse position; it takes the
        // double-click way of opening, where the receipts test used Enter.
        emit find.TranGrid->doubleClicked(find.TranGrid->model()->index(0, 0));
        EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Not Allowed: You do not have access to ")));
        EXPECT_TRUE(find.isVisible());
        // A refused opening leaves the find form on screen, so the test has to close it itself.
        find.reject();
    };
    p->EditBttn->click();
    // Still in add mode: the refused payment was not loaded, unlike the receipt in the test above,
    // which turned it off.
    EXPECT_TRUE(p->AddMode);
}

} // namespace

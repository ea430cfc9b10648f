// The printed account opening balances, read back from the page model.

#include "YearsWindowFixture.h"

#include "platform/report/PreviewDialog.h"
#include "platform/report/ShapeSource.h"
#include "years/AccOBLayout.h"

using text::Money;
using yearstest::YearsWindowTest;

namespace {

// Posts opening lines to the year's opening entry, prints the report over them and compares the
// whole page as text. The data goes from the database through accountOpeningShape and ShapeSource
// into printReport, which joins it with the layout and captions and shows a preview dialog. A
// modal handler stands in for the user and takes the text from that dialog, so it has to be set
// before the report is printed.
class AccOBPrintTest : public YearsWindowTest {};

TEST_F(AccOBPrintTest, GroupsByMainAndSubTypeWithBalancesSidesAndUnequalTotals)
{
    const qint64 opening = entryOf(11);
    // The new account gets the next code under its sub type, printed as 12001002.
    const qint64 customer = db.addAccount(12001, QStringLiteral("City Stores"));
    db.addDebit(opening, 10001001, Money::units(1000));
    db.addDebit(opening, customer, Money::units(1234) + Money::cents(50));
    db.addCredit(opening, 21001001, Money::units(2500));
    // Equal amounts on both sides of one account print as two rows, while its groups show a
    // balance of 0.00, which is labelled Debit.
    db.addDebit(opening, 32001001, Money::units(100));
    db.addCredit(opening, 32001001, Money::units(100));
    // An account without its sub type counts in its main type only.
    db.conn().execute(QStringLiteral("INSERT INTO AccLevel3 (AccCode, AccName, Level1ID, Level2ID) "
                                     "VALUES (10099001, 'Petty Cash', 100, 10099)"));
    // These 5.00 lift main type 100 to 1,005.00, while sub type 10001 stays at 1,000.00. They have
    // no detail row and are left out of the final total: 1,000.00 + 1,234.50 + 100.00 = 2,334.50.
    db.addDebit(opening, 10099001, Money::units(5));

    report::DataMember aob;
    QString page;
    // The cast picks out the preview among the dialogs that may come up; with no preview, page
    // stays empty and the comparison below fails. The text is copied here because the dialog need
    // not outlive the call.
    svc.setModalHandler([&](QDialog& d) {
        if (auto* preview = dynamic_cast<report::PreviewDialog*>(&d))
            page = preview->document().text();
        return int(QDialog::Accepted);
    });
    report::printReport(
        aob,
        [&] {
            // The shape is opened inside the callback, so printReport decides when the data is
            // read.
            return report::ShapeSource::of(db::Shape::open(db.conn(), years::accountOpeningShape(1, opening)));
        },
        years::accOBLayout(),
        years::accOBCaptions(QStringLiteral("Voridizozova Traders"), QStringLiteral("Admin"), QDate(2026, 7, 1),
                             QStringLiteral("Rs.")));
    // printReport must leave the data member closed when it returns.
    EXPECT_FALSE(aob.isOpen());
    // Debits of 2,334.50 against credits of 2,600.00 print as they are: unequal totals do not stop
    // the report.
    EXPECT_EQ(page, QStringLiteral("--- page 1 ---\n"
                                   "Voridizozova Traders\n"
                                   "Accounts Opening Balances\n"
                                   "As On Jul 01, 2026\n"
                                   "100 | Cash | 1,005.00 | Debit\n"
                                   "10001 | Cash | 1,000.00 | Debit\n"
                                   "Acc Code | Account Name | Debit Rs. | Credit Rs.\n"
                                   "10001001 | Cash in Hand | 1,000.00\n"
                                   "120 | Customers | 1,234.50 | Debit\n"
                                   "12001 | General Customers | 1,234.50 | Debit\n"
                                   "Acc Code | Account Name | Debit Rs. | Credit Rs.\n"
                                   "12001002 | City Stores | 1,234.50\n"
                                   "210 | Suppliers | 2,500.00 | Credit\n"
                                   "21001 | General Suppliers | 2,500.00 | Credit\n"
                                   "Acc Code | Account Name | Debit Rs. | Credit Rs.\n"
                                   "21001001 | Cash Vendor | 2,500.00\n"
                                   "320 | Reserves | 0.00 | Debit\n"
                                   "32001 | Accumulated Profit & Loss | 0.00 | Debit\n"
                                   "Acc Code | Account Name | Debit Rs. | Credit Rs.\n"
                                   "32001001 | Accumulated Profit & Loss | 100.00\n"
                                   "32001001 | Accumulated Profit & Loss | 100.00\n"
                                   "Totals  Rs. | 2,334.50 | 2,600.00\n"
                                   "Printed By: Admin | Page  1  of  1 | Date 12-12-2026"));
}

} // namespace

// The printed chart of accounts: its three queries read back from the page model.

#include "ListFormFixture.h"

#include "accounts/AccListLayout.h"
#include "accounts/AccListPrint.h"
#include "platform/report/PreviewDialog.h"

namespace {

// printChart() shows its result in a modal preview. The handler installed here takes the user's
// place: it keeps the previewed document in printed and answers Accepted, so the call returns and
// the test can read the pages.
class ChartPrintTest : public ListFormTest {
protected:
    void SetUp() override
    {
        ListFormTest::SetUp();
        // Zeta is added before Alpha, so code order and name order differ and the expected pages
        // show that accounts print by code.
        const int trade = db.addSubType(120, QStringLiteral("Trade Customers")); // 12002
        db.addAccount(trade, QStringLiteral("Zeta Stores"));                      // 12002001
        db.addAccount(trade, QStringLiteral("Alpha Mart"));                       // 12002002
        svc.setModalHandler([this](QDialog& dialog) {
            auto* preview = qobject_cast<report::PreviewDialog*>(&dialog);
            EXPECT_NE(preview, nullptr);
            // Checked while the preview is up. The tests check the opposite once printChart() has
            // returned, so together they pin down when the data is released.
            EXPECT_TRUE(parent->CARst.isOpen()); // the layout holds the data while shown
            // EXPECT_NE records a failure but does not stop the handler, so a dialog of another
            // class must still be kept from the call on a null pointer.
            if (preview)
                printed.append(preview->document());
            return int(QDialog::Accepted);
        });
    }

    // Holds copies, so the pages can still be read after the preview has closed, and a second
    // print does not alter the first.
    QVector<report::Document> printed;
};

TEST_F(ChartPrintTest, OneSubTypePrintsItsMainTypeThatSubTypeAndItsAccounts)
{
    // The last two arguments are the main type and the sub type. Sub type 12001 belongs to 120 as
    // well, but must not appear.
    accounts::printChart(*parent, accounts::OneSubType, 120, 12002);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_FALSE(parent->CARst.isOpen());
    const report::Document& doc = printed.front();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pageText(0), QStringLiteral("Voridizozova Traders\n"
                                              "Chart of Accounts\n"
                                              "120 | Customers\n"
                                              "12002 | Trade Customers\n"
                                              "12002001 | Zeta Stores\n"
                                              "12002002 | Alpha Mart\n"
                                              "Printed By: Admin | Page  1  of  1 | Date 12-12-2026"));
}

TEST_F(ChartPrintTest, OneMainTypePrintsEverySubTypeWithItsAccounts)
{
    // No sub type is chosen, so the last argument is 0 and both 12001 and 12002 print, each
    // followed by its own accounts.
    accounts::printChart(*parent, accounts::OneMainType, 120, 0);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed.front().pageText(0), QStringLiteral("Voridizozova Traders\n"
                                                          "Chart of Accounts\n"
                                                          "120 | Customers\n"
                                                          "12001 | General Customers\n"
                                                          "12001001 | Walk-in Customer\n"
                                                          "12002 | Trade Customers\n"
                                                          "12002001 | Zeta Stores\n"
                                                          "12002002 | Alpha Mart\n"
                                                          "Printed By: Admin | Page  1  of  1 | Date 12-12-2026"));
}

TEST_F(ChartPrintTest, WholeChartPrintsEveryLevelInCodeOrder)
{
    accounts::printChart(*parent, accounts::WholeChart, 0, 0);
    ASSERT_EQ(printed.size(), 1);
    const report::Document& doc = printed.front();
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList lines = doc.pageText(0).split(QLatin1Char('\n'));
    // Heading, 11 main types, 10 sub types (and the one added), 19 accounts (and two added),
    // footer.
    ASSERT_EQ(lines.size(), 2 + 11 + 11 + 21 + 1);
    // Banks has no sub types in this chart, yet its line still prints, directly followed by
    // Customers. A query that dropped main types without sub types would fail here.
    EXPECT_EQ(lines.mid(2, 5), QStringList({"100 | Cash", "10001 | Cash", "10001001 | Cash in Hand",
                                            "110 | Banks", "120 | Customers"}));
    // The last four lines are one sub type, its two accounts and the footer. mid(1) removes the
    // line for 600 from the expected list before the footer is added, which makes four again.
    EXPECT_EQ(lines.mid(lines.size() - 4),
              QStringList({"600 | Selling & Distribution Expenses", "60001 | Selling Expenses",
                           "60001001 | Carriage & Freight Outwards",
                           "60001002 | Discounts Given"})
                  .mid(1)
                  << "Printed By: Admin | Page  1  of  1 | Date 12-12-2026");
}

TEST_F(ChartPrintTest, MainTypeBandIsShadedLightGreyAcrossThePage)
{
    accounts::printChart(*parent, accounts::OneSubType, 120, 12002);
    ASSERT_EQ(printed.size(), 1);
    const report::Page& page = printed.front().pages.front();
    // One main type is printed, so there is one shaded box; the sub type and account lines add
    // none.
    ASSERT_EQ(page.boxes.size(), 1);
    EXPECT_EQ(page.boxes.front().fill, QColor(224, 224, 224));
    EXPECT_EQ(page.boxes.front().rect.width(), accounts::accListLayout().reportWidth);
    EXPECT_EQ(page.lines.size(), 1); // the rule above the page footer
}

TEST_F(ChartPrintTest, SecondPrintStartsAfreshAndSeesNewAccounts)
{
    accounts::printChart(*parent, accounts::OneSubType, 120, 12002);
    // Added between the two prints, it becomes 12002003. It must show in the second document only,
    // so the queries have to run again for each print.
    db.addAccount(12002, QStringLiteral("Gamma Traders"));
    accounts::printChart(*parent, accounts::OneSubType, 120, 12002);
    ASSERT_EQ(printed.size(), 2);
    EXPECT_FALSE(printed[0].pageText(0).contains(QStringLiteral("Gamma Traders")));
    EXPECT_TRUE(printed[1].pageText(0).contains(QStringLiteral("12002003 | Gamma Traders")));
    EXPECT_FALSE(parent->CARst.isOpen());
}

TEST_F(ChartPrintTest, LongChartRunsOverPagesWithTheFooterOnEach)
{
    // The new sub type becomes 60002 and its accounts run up to 60002080. With those already under
    // 600 that is 82 accounts, too many for one page, while the 46 lines of the whole chart above
    // still fit.
    const int many = db.addSubType(600, QStringLiteral("Office Expenses"));
    for (int i = 0; i < 80; ++i)
        db.addAccount(many, QStringLiteral("Expense %1").arg(i + 1));
    accounts::printChart(*parent, accounts::OneMainType, 600, 0);
    ASSERT_EQ(printed.size(), 1);
    const report::Document& doc = printed.front();
    ASSERT_EQ(doc.pageCount(), 2);
    // The first page must already say "of 2", so the page total has to be known when its footer
    // text is settled.
    for (int p = 0; p < 2; ++p)
        EXPECT_TRUE(doc.pageText(p).endsWith(QStringLiteral("Printed By: Admin | Page  %1  of  2 | Date 12-12-2026").arg(p + 1)))
            << doc.pageText(p).toStdString();
    EXPECT_TRUE(doc.pageText(1).contains(QStringLiteral("60002080 | Expense 80"))) << doc.pageText(1).toStdString();
}

TEST_F(ChartPrintTest, QueryThatCannotBeOpenedIsReportedAndNothingIsShown)
{
    // With the table renamed, a query on AccLevel2 fails. The user gets one message, no preview
    // opens, and CARst must not be left open after the failure.
    db.conn().execute(QStringLiteral("ALTER TABLE AccLevel2 RENAME TO AccLevel2Gone"));
    accounts::printChart(*parent, accounts::WholeChart, 0, 0);
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(svc.messageTitles(), QStringList({"Chart of Accounts"}));
    EXPECT_FALSE(parent->CARst.isOpen());
}

} // namespace

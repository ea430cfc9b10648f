/*
 * Drives a DataControl with real Qt widgets over an SQLite table and checks both directions, rows
 * shown in the boxes and boxes written back to the row. The fixture makes two rows and binds the
 * widgets before a recordset exists; each test then calls open with the write mode it needs. What
 * was stored is read through conn with plain SQL, past the recordset, so a change held only in
 * memory shows as a difference between the two.
 */
#include "DbFixture.h"

#include "platform/db/DataControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>

using db::DataControl;
using db::Recordset;
using dbtest::DbFixture;

namespace {

class DataControlTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        conn.execute(QStringLiteral("ALTER TABLE Items ADD COLUMN LocationID INTEGER"));
        // Prices are stored as whole ten-thousandths: 125000 is shown as 12.50.
        addItem(QStringLiteral("A100"), QStringLiteral("Green Tea"), QStringLiteral("Lipton"), 125000, 2.5);
        // The null brand and price, and the LocationID left null, test how the boxes show a
        // missing value.
        addItem(QStringLiteral("B200"), QStringLiteral("Coffee"), QVariant(), QVariant(), 4);
        conn.execute(QStringLiteral("UPDATE Items SET LocationID = 2, Added = '2024-03-15', Inactive = 1 WHERE ItemID = 1"));

        // The second argument is the item data, which the binding matches against LocationID: 2
        // picks Shop, though its index is 1.
        location.addItem(QStringLiteral("Main store"), 1);
        location.addItem(QStringLiteral("Shop"), 2);
        brand.addItems({QStringLiteral("Lipton"), QStringLiteral("Tapal")});
        // A date edit has no empty state, so the minimum date stands for null. Qt shows the
        // special text only if it isn't empty, hence the blank.
        added.setMinimumDate(QDate(2000, 1, 1));
        added.setSpecialValueText(QStringLiteral(" "));

        // The column is Code: names are matched without regard to case.
        control.bind(&code, QStringLiteral("code"));
        control.bind(&name, QStringLiteral("Name"));
        control.bind(&price, QStringLiteral("Price"), DataControl::Format::Money);
        control.bind(&qty, QStringLiteral("Qty"), DataControl::Format::Number);
        control.bind(&brand, QStringLiteral("Brand"), DataControl::ComboValue::Text);
        control.bind(&location, QStringLiteral("LocationID"));
        control.bind(&inactive, QStringLiteral("Inactive"));
        control.bind(&added, QStringLiteral("Added"));
    }

    void open(db::WriteMode mode)
    {
        control.setRecordset(Recordset::open(conn, QStringLiteral("SELECT * FROM Items ORDER BY ItemID"), {},
                                             db::EditTarget{QStringLiteral("Items"), {QStringLiteral("ItemID")}},
                                             mode));
    }

    QLineEdit code, price, qty;
    QLabel name;
    QComboBox brand, location;
    QCheckBox inactive;
    QDateEdit added;
    // Declared after the widgets, so it is destroyed before the boxes it is bound to.
    DataControl control;
};

TEST_F(DataControlTest, WidgetsFollowTheCurrentRow)
{
    QSignalSpy moved(&control, &DataControl::currentRowChanged);
    open(db::WriteMode::Immediate);
    EXPECT_EQ(code.text(), QStringLiteral("A100"));
    EXPECT_EQ(name.text(), QStringLiteral("Green Tea"));
    EXPECT_EQ(price.text(), QStringLiteral("12.50"));
    EXPECT_EQ(qty.text(), QStringLiteral("2.5"));
    EXPECT_EQ(brand.currentText(), QStringLiteral("Lipton"));
    EXPECT_EQ(location.currentText(), QStringLiteral("Shop"));
    EXPECT_TRUE(inactive.isChecked());
    EXPECT_EQ(added.date(), QDate(2024, 3, 15));

    EXPECT_TRUE(control.next());
    EXPECT_EQ(code.text(), QStringLiteral("B200"));
    EXPECT_EQ(price.text(), QString());
    EXPECT_EQ(qty.text(), QStringLiteral("4"));
    EXPECT_EQ(brand.currentIndex(), -1);
    EXPECT_EQ(location.currentIndex(), -1);
    EXPECT_FALSE(inactive.isChecked());
    EXPECT_EQ(added.date(), added.minimumDate());

    // Past the end every box is empty.
    EXPECT_FALSE(control.next());
    EXPECT_EQ(code.text(), QString());
    EXPECT_EQ(name.text(), QString());
    EXPECT_TRUE(control.find("Code", QStringLiteral("a100")));
    EXPECT_EQ(name.text(), QStringLiteral("Green Tea"));
    // Opening, the step to B200, the step past the end and the find each count once; the spy was
    // set up before open to catch the first.
    EXPECT_EQ(moved.count(), 4);
    // A failed bind leaves the box showing its row's value.
    EXPECT_THROW(control.bind(&code, QStringLiteral("NoSuchColumn")), db::Error);
    EXPECT_EQ(code.text(), QStringLiteral("A100"));
}

TEST_F(DataControlTest, UpdateWritesTheWidgetsBack)
{
    open(db::WriteMode::Immediate);
    ASSERT_TRUE(control.last());
    code.setText(QStringLiteral("B201"));
    // The thousands comma is accepted: 1234.5 times 10000 is stored as 12345000.
    price.setText(QStringLiteral("1,234.5"));
    // An empty number box is written as null, not as 0.
    qty.setText(QString());
    brand.setCurrentIndex(1);
    location.setCurrentIndex(0);
    inactive.setChecked(true);
    added.setDate(QDate(2024, 12, 31));
    control.update();

    const db::ResultSet stored = conn.select(
        QStringLiteral("SELECT Code, Name, Price, Qty, Brand, LocationID, Inactive, Added FROM Items WHERE ItemID = 2"));
    const std::vector<QVariant>& row = stored.rows.at(0);
    EXPECT_EQ(row[0].toString(), QStringLiteral("B201"));
    EXPECT_EQ(row[1].toString(), QStringLiteral("Coffee")); // labels only show
    EXPECT_EQ(row[2].toLongLong(), 12345000);
    EXPECT_TRUE(row[3].isNull());
    EXPECT_EQ(row[4].toString(), QStringLiteral("Tapal"));
    EXPECT_EQ(row[5].toLongLong(), 1);
    EXPECT_EQ(row[6].toLongLong(), 1);
    EXPECT_EQ(row[7].toString(), QStringLiteral("2024-12-31"));
    EXPECT_EQ(control.recordset().money("Price"), text::Money::fromRaw(12345000));
    EXPECT_FALSE(control.recordset().hasPendingChanges());

    // A box that cannot be read changes nothing at all.
    code.setText(QStringLiteral("B202"));
    // Code is bound before Price, yet its new text must not reach the row either when Price fails.
    price.setText(QStringLiteral("12x"));
    EXPECT_THROW(control.update(), db::Error);
    EXPECT_EQ(control.recordset().text("Code"), QStringLiteral("B201"));
    EXPECT_FALSE(control.recordset().hasPendingChanges());
}

TEST_F(DataControlTest, InBatchModeUpdateHoldsTheChangeUntilTheBatchIsWritten)
{
    open(db::WriteMode::Batch);
    code.setText(QStringLiteral("A101"));
    control.update();
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Code FROM Items WHERE ItemID = 1")).toString(), QStringLiteral("A100"));
    // Leaving the row and coming back refills the boxes from the recordset, which shows that it
    // holds the pending A101.
    EXPECT_TRUE(control.next());
    EXPECT_TRUE(control.previous());
    EXPECT_EQ(code.text(), QStringLiteral("A101"));
    control.recordset().updateBatch();
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Code FROM Items WHERE ItemID = 1")).toString(), QStringLiteral("A101"));
    // The untouched boxes wrote nothing: the row's other columns are as they were.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Added FROM Items WHERE ItemID = 1")).toString(),
              QStringLiteral("2024-03-15"));
}

} // namespace

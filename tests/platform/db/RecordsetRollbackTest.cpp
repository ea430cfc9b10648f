// A document save writes a header row and its lines through recordsets inside one
// transaction. When the save fails and rolls back, the recordsets must be as they were
// before it: a retry writes every row exactly once, and no row keeps a key that the database
// has taken back and will hand to the next document.

#include "DbFixture.h"

#include "platform/db/Recordset.h"

#include <stdexcept>

using db::Recordset;
using db::RowStatus;
using db::WriteMode;
using dbtest::DbFixture;

namespace {

class RecordsetRollbackTest : public DbFixture {
protected:
    Recordset docs()
    {
        return Recordset::open(conn, QStringLiteral("SELECT * FROM Docs ORDER BY TranNo"), {},
                               db::EditTarget{QStringLiteral("Docs"), {QStringLiteral("TranNo")}},
                               WriteMode::Immediate);
    }
    Recordset lines()
    {
        return Recordset::open(conn, QStringLiteral("SELECT * FROM Lines ORDER BY FlowID"), {},
                               db::EditTarget{QStringLiteral("Lines"), {QStringLiteral("FlowID")}},
                               WriteMode::Batch);
    }

    // The entry grid: three lines typed before Save is pressed.
    static void typeLines(Recordset& grid, const QStringList& codes)
    {
        for (const QString& code : codes) {
            grid.addNew();
            grid.setValue("ItemCode", code);
            grid.setValue("Amount", text::Money::units(code.size()));
        }
    }

    // The save: the header row is written at once (its key is needed by the lines), then the
    // lines are numbered, tied to the header and written as one batch. `failAfter` makes the
    // save fail after everything has been written, as a later posting step would.
    void save(Recordset& header, Recordset& grid, int docNo, bool failAfter)
    {
        db::Transaction tx(conn);
        header.setValue("DocNo", docNo);
        header.update();
        const qint64 tranNo = header.integer("TranNo");
        int serial = 0;
        for (bool on = grid.first(); on; on = grid.next()) {
            if (grid.status() == RowStatus::New) {
                grid.setValue("TranNo", tranNo);
                grid.setValue("Serial", ++serial);
            }
        }
        grid.updateBatch();
        if (failAfter)
            throw std::runtime_error("posting failed");
        tx.commit();
    }

    db::ResultSet storedLines()
    {
        return conn.select(QStringLiteral("SELECT TranNo, Serial, ItemCode, Amount FROM Lines ORDER BY FlowID"));
    }
};

TEST_F(RecordsetRollbackTest, ARolledBackSaveLeavesHeaderAndLinesPendingAndTheRetryWritesEachRowOnce)
{
    Recordset header = docs();
    Recordset grid = lines();
    header.addNew(); // Add pressed
    header.setValue("Party", QStringLiteral("Ali Traders"));
    typeLines(grid, {QStringLiteral("A100"), QStringLiteral("B2"), QStringLiteral("C30")});

    EXPECT_THROW(save(header, grid, 1, true), std::runtime_error);

    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(count(QStringLiteral("Docs")), 0);
    EXPECT_EQ(count(QStringLiteral("Lines")), 0);
    // The header is the unsaved new row it was, without the key the database took back.
    ASSERT_EQ(header.count(), 1);
    ASSERT_TRUE(header.first());
    EXPECT_EQ(header.status(), RowStatus::New);
    EXPECT_TRUE(header.isNull("TranNo"));
    EXPECT_TRUE(header.isNull("DocNo"));
    EXPECT_EQ(header.text("Party"), QStringLiteral("Ali Traders"));
    // The lines are pending again, with the values typed and nothing the save set.
    EXPECT_TRUE(grid.hasPendingChanges());
    ASSERT_EQ(grid.count(), 3);
    const QStringList typed{QStringLiteral("A100"), QStringLiteral("B2"), QStringLiteral("C30")};
    int i = 0;
    for (bool on = grid.first(); on; on = grid.next(), ++i) {
        EXPECT_EQ(grid.status(), RowStatus::New);
        EXPECT_TRUE(grid.isNull("FlowID"));
        EXPECT_TRUE(grid.isNull("TranNo"));
        EXPECT_TRUE(grid.isNull("Serial"));
        EXPECT_EQ(grid.text("ItemCode"), typed[i]);
    }

    save(header, grid, 1, false);

    EXPECT_EQ(count(QStringLiteral("Docs")), 1);
    const qint64 first = conn.scalar(QStringLiteral("SELECT TranNo FROM Docs")).toLongLong();
    ASSERT_TRUE(header.first());
    EXPECT_EQ(header.integer("TranNo"), first);
    EXPECT_EQ(header.status(), RowStatus::Unchanged);
    const db::ResultSet stored = storedLines();
    ASSERT_EQ(stored.rows.size(), 3u);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(stored.rows[std::size_t(r)][0].toLongLong(), first);
        EXPECT_EQ(stored.rows[std::size_t(r)][1].toLongLong(), r + 1);
        EXPECT_EQ(stored.rows[std::size_t(r)][2].toString(), typed[r]);
        EXPECT_EQ(stored.rows[std::size_t(r)][3].toLongLong(), typed[r].size() * 10000);
    }
    EXPECT_FALSE(grid.hasPendingChanges());
}

TEST_F(RecordsetRollbackTest, TheNextDocumentGetsItsOwnKeyAndEditingTheFirstLeavesItAlone)
{
    // A row added and written inside the failed save goes away with it: had it kept the key,
    // the next document would get the same TranNo and an edit here would overwrite it.
    Recordset form = docs();
    {
        db::Transaction tx(conn);
        form.addNew();
        form.setValue("DocNo", 1);
        form.setValue("Party", QStringLiteral("first"));
        form.update();
        ASSERT_FALSE(form.isNull("TranNo"));
        tx.rollback();
    }
    EXPECT_EQ(form.count(), 0);
    EXPECT_FALSE(form.hasPendingChanges());

    // Another window saves the next document, which gets the number the failed save used.
    Recordset other = docs();
    other.addNew();
    other.setValue("DocNo", 2);
    other.setValue("Party", QStringLiteral("second"));
    other.update();
    const qint64 second = other.integer("TranNo");

    // The first window saves again: its document gets a key of its own.
    form.addNew();
    form.setValue("DocNo", 1);
    form.setValue("Party", QStringLiteral("first"));
    form.update();
    EXPECT_EQ(form.integer("TranNo"), second + 1);
    form.setValue("Party", QStringLiteral("first, edited"));
    form.update();

    const db::ResultSet stored = conn.select(QStringLiteral("SELECT TranNo, DocNo, Party FROM Docs ORDER BY TranNo"));
    ASSERT_EQ(stored.rows.size(), 2u);
    EXPECT_EQ(stored.rows[0][0].toLongLong(), second);
    EXPECT_EQ(stored.rows[0][2].toString(), QStringLiteral("second"));
    EXPECT_EQ(stored.rows[1][0].toLongLong(), second + 1);
    EXPECT_EQ(stored.rows[1][2].toString(), QStringLiteral("first, edited"));
}

TEST_F(RecordsetRollbackTest, EditsAndDeletionsOfSavedRowsComeBackWithTheirRollback)
{
    conn.execute(QStringLiteral("INSERT INTO Docs (TranNo, DocNo, Party) VALUES (1, 1, 'one'), (2, 2, 'two'), (3, 3, 'three')"));
    Recordset form = docs();
    Recordset browse = form.clone();
    ASSERT_TRUE(browse.last());
    {
        db::Transaction tx(conn);
        ASSERT_TRUE(form.first());
        form.setValue("Party", QStringLiteral("ONE"));
        form.update();
        form.remove(); // the row after it is current now: TranNo 2
        form.setValue("Party", QStringLiteral("TWO"));
        ASSERT_TRUE(form.seek(1));
        form.remove(); // TranNo 3, the row the clone stands on
        EXPECT_EQ(form.count(), 1);
        EXPECT_EQ(count(QStringLiteral("Docs")), 1);
        tx.rollback();
    }
    EXPECT_EQ(count(QStringLiteral("Docs")), 3);
    ASSERT_EQ(form.count(), 3);
    const QStringList parties{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")};
    int i = 0;
    for (bool on = form.first(); on; on = form.next(), ++i) {
        EXPECT_EQ(form.integer("TranNo"), i + 1);
        EXPECT_EQ(form.text("Party"), parties[i]);
        EXPECT_EQ(form.status(), RowStatus::Unchanged);
    }
    EXPECT_FALSE(form.hasPendingChanges());
    EXPECT_EQ(browse.count(), 3);
    EXPECT_EQ(browse.integer("TranNo"), 3);
    // An edit typed before Save stays pending through a failed save; the next save writes it.
    ASSERT_TRUE(form.first());
    form.setValue("Party", QStringLiteral("uno"));
    {
        db::Transaction tx(conn);
        form.update();
        tx.rollback();
    }
    EXPECT_EQ(form.status(), RowStatus::Modified);
    EXPECT_EQ(form.text("Party"), QStringLiteral("uno"));
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Party FROM Docs WHERE TranNo = 1")).toString(), QStringLiteral("one"));
    {
        db::Transaction tx(conn);
        form.update();
        tx.commit();
    }
    EXPECT_EQ(form.status(), RowStatus::Unchanged);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Party FROM Docs WHERE TranNo = 1")).toString(), QStringLiteral("uno"));
}

TEST_F(RecordsetRollbackTest, NestedGuardsUndoTheirOwnLevelAndAReleasedLevelGoesWithItsOuterRollback)
{
    Recordset a = docs();
    Recordset b = docs();
    db::Transaction outer(conn);
    a.addNew();
    a.setValue("DocNo", 10);
    a.update(); // written at the outer level
    {
        db::Transaction inner(conn);
        b.addNew();
        b.setValue("DocNo", 20);
        b.update();
        a.setValue("Party", QStringLiteral("changed inside"));
        a.update();
        inner.rollback();
    }
    // Only the inner level's work is undone, in the database and in memory.
    EXPECT_EQ(b.count(), 0);
    ASSERT_TRUE(a.first());
    EXPECT_EQ(a.status(), RowStatus::Unchanged);
    EXPECT_TRUE(a.isNull("Party"));
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Docs WHERE Party IS NULL")).toLongLong(), 1);
    const qint64 tranNo = a.integer("TranNo");
    {
        db::Transaction inner(conn);
        b.addNew();
        b.setValue("DocNo", 30);
        b.update();
        inner.commit(); // released into the outer guard, still undone with it
    }
    ASSERT_EQ(b.count(), 1);
    outer.rollback();

    EXPECT_EQ(count(QStringLiteral("Docs")), 0);
    EXPECT_EQ(b.count(), 0);
    ASSERT_EQ(a.count(), 0);
    // A retry writes the row once; the database hands out the number it took back, which no
    // row in memory holds any more.
    a.addNew();
    a.setValue("DocNo", 10);
    a.update();
    EXPECT_EQ(a.integer("TranNo"), tranNo);
    EXPECT_EQ(count(QStringLiteral("Docs")), 1);
}

TEST_F(RecordsetRollbackTest, ABatchCommittedOnItsOwnStaysWrittenWhenALaterSaveRollsBack)
{
    Recordset grid = lines();
    conn.execute(QStringLiteral("INSERT INTO Docs (TranNo, DocNo) VALUES (1, 1)"));
    typeLines(grid, {QStringLiteral("A100")});
    ASSERT_TRUE(grid.first());
    grid.setValue("TranNo", 1);
    grid.updateBatch(); // no transaction around it: durable at once
    const qint64 flowId = grid.integer("FlowID");
    {
        db::Transaction tx(conn);
        grid.setValue("Amount", text::Money::units(9));
        grid.updateBatch();
        tx.rollback();
    }
    ASSERT_TRUE(grid.first());
    EXPECT_EQ(grid.integer("FlowID"), flowId);
    EXPECT_EQ(grid.status(), RowStatus::Unchanged);
    EXPECT_EQ(grid.money("Amount"), text::Money::units(4));
    EXPECT_FALSE(grid.hasPendingChanges());
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Amount FROM Lines")).toLongLong(), 40000);
}

TEST_F(RecordsetRollbackTest, WhenSqliteEndsTheWholeTransactionItselfEveryLevelIsUndoneAndNoCommitClaimsSuccess)
{
    // Some failures (a full disk, a trigger's RAISE(ROLLBACK)) end the whole transaction at
    // once, savepoints included.
    conn.executeScript(QStringLiteral("CREATE TRIGGER no_bad BEFORE INSERT ON Lines WHEN NEW.ItemCode = 'BAD' "
                                      "BEGIN SELECT RAISE(ROLLBACK, 'the disk is full'); END"));
    Recordset header = docs();
    Recordset grid = lines();
    header.addNew();
    typeLines(grid, {QStringLiteral("A100"), QStringLiteral("BAD")});
    {
        db::Transaction tx(conn);
        header.setValue("DocNo", 1);
        header.update();
        for (bool on = grid.first(); on; on = grid.next())
            grid.setValue("TranNo", header.integer("TranNo"));
        try {
            grid.updateBatch();
            FAIL() << "no error";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("the disk is full"));
        }
        EXPECT_FALSE(conn.inTransaction());
        EXPECT_FALSE(tx.isActive());
        EXPECT_THROW(tx.commit(), db::Error); // a save that carried on would not be told it worked
    }
    EXPECT_EQ(conn.transactionLevel(), 0);
    EXPECT_EQ(count(QStringLiteral("Docs")), 0);
    EXPECT_EQ(count(QStringLiteral("Lines")), 0);
    ASSERT_TRUE(header.first());
    EXPECT_EQ(header.status(), RowStatus::New);
    EXPECT_TRUE(header.isNull("TranNo"));
    ASSERT_EQ(grid.count(), 2);
    for (bool on = grid.first(); on; on = grid.next()) {
        EXPECT_EQ(grid.status(), RowStatus::New);
        EXPECT_TRUE(grid.isNull("TranNo"));
    }
    // The next guard begins a transaction of its own.
    db::Transaction next(conn);
    EXPECT_EQ(next.level(), 1);
    EXPECT_TRUE(conn.inTransaction());
}

} // namespace

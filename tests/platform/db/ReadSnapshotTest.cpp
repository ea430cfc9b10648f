// A read snapshot reads the book as its owner had committed it when it was made: neither a
// write committed after it nor one still open shows in it, nothing can be written through
// it, the writer never waits for it, and once it ends the WAL can be emptied whole.

#include "platform/db/Connection.h"
#include "platform/db/ReadSnapshot.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ReadSnapshot, ReadsTheBookAsItWasCommittedWhenItWasMade)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    db::Connection book(dir.filePath(QStringLiteral("book.db")), db::Connection::OpenMode::OpenOrCreate);
    // Every wait for a lock fails at once instead.
    book.execute(QStringLiteral("PRAGMA busy_timeout = 0"));
    book.execute(QStringLiteral("CREATE TABLE T (x INTEGER)"));
    book.execute(QStringLiteral("INSERT INTO T (x) VALUES (1), (2)"));
    const auto sum = [](db::Connection& conn) { return conn.scalar(QStringLiteral("SELECT SUM(x) FROM T")).toInt(); };

    db::Transaction open(book);
    book.execute(QStringLiteral("INSERT INTO T (x) VALUES (40)"));
    // Its moment is its making, not its first read.
    auto snapshot = std::make_unique<db::ReadSnapshot>(book);
    open.commit();
    book.execute(QStringLiteral("INSERT INTO T (x) VALUES (500)"));
    book.execute(QStringLiteral("DELETE FROM T WHERE x = 1"));
    EXPECT_EQ(sum(book), 542);
    EXPECT_EQ(sum(snapshot->conn()), 3);
    EXPECT_EQ(snapshot->conn().scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);
    try {
        snapshot->conn().execute(QStringLiteral("INSERT INTO T (x) VALUES (6)"));
        ADD_FAILURE() << "a snapshot wrote";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.situation(), db::Error::Situation::ReadOnly) << e.what();
    }

    // Held, it keeps the WAL from being emptied; ended, it does not.
    const auto checkpoint = [&] {
        const db::ResultSet rs = book.select(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return rs.rows.at(0).at(0).toInt();
    };
    EXPECT_EQ(checkpoint(), 1);
    EXPECT_EQ(db::ReadSnapshot(book).conn().scalar(QStringLiteral("SELECT SUM(x) FROM T")).toInt(), 542);
    snapshot.reset();
    EXPECT_EQ(checkpoint(), 0);
    EXPECT_EQ(QFileInfo(book.path() + QStringLiteral("-wal")).size(), 0);

    book.close();
    try {
        db::ReadSnapshot closed(book);
        ADD_FAILURE() << "a snapshot of a closed book";
    } catch (const db::Error& e) {
        EXPECT_STREQ(e.what(), "database is not open");
    }
}

} // namespace

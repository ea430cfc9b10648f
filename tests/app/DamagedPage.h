#pragma once
// Damages a table of a real database file on disk, as a failing disk would.

#include "platform/db/Connection.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <random>

namespace apptest {

// Writes bytes from a fixed-seed generator over the root page of `table` in the database
// file. The page is in the main file (the log was checkpointed into it first).
inline void damageTablePage(db::Connection& conn, const QString& path, const QString& table)
{
    // A copy of the WAL the connection's copier still runs would keep this one from emptying it.
    conn.waitForWalCopy();
    conn.executeScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const qint64 pageSize = conn.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    const qint64 root =
        conn.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?"), {table})
            .toLongLong();
    ASSERT_GT(root, 1);
    QByteArray noise(int(pageSize), '\0');
    std::mt19937 random(20261212);
    for (char& c : noise)
        c = char(random() & 0xff);
    noise[0] = char(0x7f); // not one of the four page kinds, whatever the seed gives
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek((root - 1) * pageSize));
    ASSERT_EQ(file.write(noise), pageSize);
}

} // namespace apptest

/*
 * Gives each database test its own SQLite file and an open connection to it, with the tables
 * created in SetUp and no rows in them. A derived fixture that overrides SetUp has to call this
 * one first, since addItem and count work on those tables.
 */
#pragma once
// A fresh database file in a temporary folder with a small book of items and documents.

#include "platform/db/Connection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace dbtest {

class DbFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        conn.open(dir.filePath(QStringLiteral("book.db")), db::Connection::OpenMode::OpenOrCreate);
        // Desc is quoted because DESC is an SQL keyword. NOCASE makes comparisons on Code ignore
        // ASCII case.
        conn.executeScript(QStringLiteral(R"(
            CREATE TABLE Items (
                ItemID INTEGER PRIMARY KEY AUTOINCREMENT,
                Code TEXT NOT NULL COLLATE NOCASE,
                Name TEXT NOT NULL,
                Brand TEXT,
                Price INTEGER,
                Qty REAL,
                Added TEXT,
                Inactive INTEGER NOT NULL DEFAULT 0,
                "Desc" TEXT);
            CREATE TABLE Docs (
                TranNo INTEGER PRIMARY KEY AUTOINCREMENT,
                DocNo INTEGER NOT NULL,
                Party TEXT);
            CREATE TABLE Lines (
                FlowID INTEGER PRIMARY KEY AUTOINCREMENT,
                TranNo INTEGER NOT NULL REFERENCES Docs(TranNo) ON DELETE CASCADE,
                Serial INTEGER,
                ItemCode TEXT NOT NULL,
                Amount INTEGER NOT NULL DEFAULT 0);
        )"));
    }

    // Adds an item and returns its ItemID.
    qint64 addItem(const QString& code, const QString& name, const QVariant& brand = {},
                   const QVariant& price = {}, const QVariant& qty = {})
    {
        conn.execute(QStringLiteral("INSERT INTO Items (Code, Name, Brand, Price, Qty) VALUES (?,?,?,?,?)"),
                     {code, name, brand, price, qty});
        return conn.lastInsertId();
    }

    qint64 count(const QString& table)
    {
        // A placeholder can't stand for a table name, so it is joined into the statement and has
        // to be a valid SQL name.
        return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }

    // Declared before conn, so the connection is destroyed before the folder is removed.
    QTemporaryDir dir;
    db::Connection conn;
};

} // namespace dbtest

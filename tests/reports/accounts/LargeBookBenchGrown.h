#pragma once
// The large book grown as a user's grows, for the large book's bench (LargeBookBenchGrown.cpp).

#include <QString>

namespace ui {
class ScriptedService;
}

struct GrownBookTimes {
    qint64 documents = 0;
    qint64 ledgerLines = 0;
    qint64 stockLines = 0;
    double built = 0;        // ms to grow it, starts and exits included
    double binsFirst = 0;    // ms, Print of every item's bin cards for the year to the first page painted
    double dayBookFirst = 0; // ms, the first Display of the whole year's day book, to its first page painted
    double loginBare = 0;    // ms, the book without statistics opened by the program's start to the login window shown
    QString failure;         // what went wrong, when anything did
};

// Grows a book at `path` to the large book's size in steps of 1,000, 10,000, 50,000 and
// 250,000 documents, each step written and then opened and closed by the program's own start
// and exit, and times on it the rows that depend on the planner's statistics it was left with.
// A copy of it without any statistics at `barePath` is opened to the login window.
GrownBookTimes measureGrownBook(ui::ScriptedService& service, const QString& path, const QString& barePath);

namespace db {
class Connection;
}

// Four stock lines on each document after `afterTranNo` over 1,000 items at two locations, one
// item on every 40th line (the items and the second location made when missing).
void addBenchStock(db::Connection& conn, qint64 afterTranNo);

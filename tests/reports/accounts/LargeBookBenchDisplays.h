#pragma once
// The large book's bench rows of the balance windows and the bin-card store
// (LargeBookBenchDisplays.cpp).

#include "db/DocumentKinds.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace shell {
class Parent;
}
namespace ui {
class DeferredTimer;
}

// A figure of its own beside a row: what a part of the work costs alone.
struct BenchPart {
    QString what;
    double ms = 0;
};

// The Display key of a balance window until the program is idle again, its deferred work left to
// its own countdowns, in ms: the first press after the window opened, and the median of five more
// over other to-dates.
struct DisplayTimes {
    double first = 1e18;
    double median = 1e18;
    std::vector<BenchPart> parts;
    QString failure;
};

class QDateEdit;
class QPushButton;
class QWidget;

// The Display key of `window` pressed once with the to-date `to` proposed, then five times with
// the to-date a day earlier each time (each new to the book), each until the program is idle
// again (`windowWork` the window's own deferred work); a failure where the first shows no rows
// (`shownRows`).
DisplayTimes pressDisplay(shell::Parent& parent, QWidget* window, QPushButton* display, QDateEdit* to,
                          const std::function<int()>& shownRows, const std::vector<ui::DeferredTimer*>& windowWork = {});

// The trial balance window, opened from the main window's registry on `parent` (logged in on the
// large book), its to-date the day the window proposes (mid-month), six columns shown.
DisplayTimes trialBalanceDisplays(shell::Parent& parent);

// The inventory balances window the same way.
DisplayTimes inventoryBalanceDisplays(shell::Parent& parent);

namespace db {
class Connection;
}

// The bin-card store's first run after a year of entries in which every item met a line dated
// before its last stored one (a document entered late, an edit): every item's lines of the year
// read and their running quantities written again. In ms, beside plain SQL of the same running
// quantities, with the lines it wrote.
struct BinStoreTimes {
    double first = 1e18;
    double plain = 0;
    int written = 0;
    int staleItems = 0;
};
BinStoreTimes binStoreAfterAYear(db::Connection& conn, int fyid, const appdb::CountedKinds& invMove);

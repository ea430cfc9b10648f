#pragma once
// The large book's bench rows through the return windows (LargeBookBenchReturns.cpp).

#include <QString>

namespace shell {
class Parent;
}
namespace ui {
class ScriptedService;
}

// A note saved from its window, Ctrl+S until the program is idle again (the time it worked,
// its deferred work run on its own countdowns), the first of five saves and the median of all
// five, and its posting alone, median of five, in ms; the message of a save the window refused
// (nothing measured then).
struct ReturnSave {
    double first = 1e18;
    double window = 1e18;
    double posting = 1e18;
    QString refusal;
};

struct ReturnTimes {
    ReturnSave credit;
    ReturnSave debit;
    double partyKey = 1e18;      // the slowest key of a customer's code typed into the credit note, until idle
    double partyKeyPlain = 1e18; // the list's rows for that code and its balance, read plainly
    QString failure;             // what went wrong before anything could be timed
};

// Opens the two return windows on `parent` (logged in on the large book) and times them.
ReturnTimes timesThroughReturnWindows(shell::Parent& parent, ui::ScriptedService& service, qint64 customer,
                                      qint64 vendor);

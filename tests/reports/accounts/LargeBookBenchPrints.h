#pragma once
// The long prints measured for the large book's bench (LargeBookBenchPrints.cpp).

namespace report {
class PreviewDialog;
}
namespace shell {
class Parent;
}
namespace ui {
class ScriptedService;
}

// One print's preview, as a user meets it.
struct LongPrint {
    double first = 0;   // ms, the Print key to the first page painted (median of three)
    double counted = 0; // ms, the rest laid out between events until the page count is known
    double end = 0;     // ms, Ctrl+End once counted, to the last page painted
    int pages = 0;
    int laidOutAgain = 0; // pages laid out again by that Ctrl+End
    int lastShown = 0;    // the page most in view after it
    double beforeMb = 0;  // resident before the print
    double peakMb = 0;    // the peak resident from the print command to the preview closed
    double afterMb = 0;   // resident once it closed
};

struct LongPrints {
    LongPrint ledgers; // Print Accounts Ledger as it opens: All Accounts, no period
    LongPrint bins;    // Print Inventory Ledgers: every item, the whole year
    LongPrint dayBook; // Journal Report: the whole year
};

LongPrints measureLongPrints(shell::Parent& parent, ui::ScriptedService& service);

// The rest of a preview shown laid out between events until its page count is known: the ms
// it took.
double layOutRest(report::PreviewDialog& preview);

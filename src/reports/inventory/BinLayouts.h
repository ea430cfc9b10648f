#pragma once
// The printed bin cards: StockBinRpt (the one item's ledger the ledger window has just run,
// its brought-forward line repeated under the headings of every page) and StockBinRptMulti
// (one group per item of the many-bin dialog, from the stored running quantities).

#include "platform/report/HandOver.h"
#include "platform/report/Layout.h"

#include <QDate>
#include <QString>

#include <optional>

namespace reports {

report::Layout stockBinRptLayout();

// What StockBinRpt prints from its window's last run, as plain values.
struct StockBinTexts {
    QString itemCode;
    QString itemName;
    QString period;                // ledgerPeriodLine()
    std::optional<QString> location; // the location's name; none: all locations
    std::optional<double> opening;   // brought forward; none: the opening line stays empty
    double closing = 0;
};
report::HeaderCaptions stockBinRptCaptions(const QString& bizName, const QString& userName, const StockBinTexts& texts);

// Without a period the brought-forward line is hidden; with `newPage` every item's footer
// ends its page.
report::Layout stockBinRptMultiLayout(bool period, bool newPage);
report::HeaderCaptions stockBinRptMultiCaptions(const QString& bizName, const QString& userName, const QString& period);

} // namespace reports

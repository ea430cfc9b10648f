/*
 * Registers a factory under each window name, so a window is built when its factory runs and not
 * at registration. Modal factories are handed an owner, child factories are not. They hold the
 * main window by reference, so it must outlive them.
 */
#include "years/YearWindows.h"

#include "shell/Parent.h"
#include "years/ClearTransactions.h"
#include "years/FinancialYears.h"
#include "years/OpeningBalancesAcc.h"
#include "years/OpeningBalancesInv.h"

namespace years {

void registerYearWindows(shell::Parent& parent)
{
    // One line per window.
    parent.registerModal(QStringLiteral("FinancialYears"),
                         [&parent](QWidget* owner) { return new FinancialYears(parent, owner); });
    parent.registerModal(QStringLiteral("ClearTransactions"),
                         [&parent](QWidget* owner) { return new ClearTransactions(parent, owner); });
    parent.registerChild(QString::fromLatin1(OpeningBalancesAccWindow), [&parent] { return new OpeningBalancesAcc(parent); });
    parent.registerChild(QString::fromLatin1(OpeningBalancesInvWindow), [&parent] { return new OpeningBalancesInv(parent); });
}

} // namespace years

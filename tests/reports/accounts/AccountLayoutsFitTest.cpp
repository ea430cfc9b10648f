// Every printed layout of the account reports, over the widest names and amounts: no text
// covers another or runs off the sheet, no amount loses a digit, and a landscape one spans its
// page.

#include "fixtures/LandscapeSpan.h"
#include "fixtures/LayoutFit.h"
#include "reports/accounts/BalanceListLayout.h"
#include "reports/accounts/BalanceLists.h"
#include "reports/accounts/GJLayout.h"
#include "reports/accounts/LedgerLayouts.h"
#include "reports/accounts/StatementLayouts.h"
#include "reports/accounts/TrialBalanceLayouts.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using fixtures::longCompanyName;
using fixtures::longCurrencySymbol;
using fixtures::longText;
using fixtures::longUserName;
using fixtures::widestAmountText;

const QDate From(2026, 7, 1);
const QDate To(2027, 6, 30);

struct LayoutCase {
    const char* name;
    std::function<QString()> faults;
};

TEST(AccountLayoutsFitTest, NoTextCoversAnotherOrRunsOffThePage)
{
    using namespace reports;
    const LayoutCase cases[] = {
        {"AccBalRpt", [] {
             return fixtures::layoutFitFaults(trialBalanceLayout(true, true),
                                              trialBalanceCaptions(true, true, true, longCompanyName(), longUserName(),
                                                                   longCurrencySymbol(), From, To, widestAmountText(),
                                                                   widestAmountText()));
         }},
        {"AccBalRpt2", [] {
             return fixtures::layoutFitFaults(trialBalanceLayout(false, true),
                                              trialBalanceCaptions(false, true, true, longCompanyName(), longUserName(),
                                                                   longCurrencySymbol(), From, To, widestAmountText(),
                                                                   widestAmountText()));
         }},
        {"AccBalRptRange", [] {
             return fixtures::layoutFitFaults(trialBalanceLayout(true, false),
                                              trialBalanceCaptions(true, false, true, longCompanyName(), longUserName(),
                                                                   longCurrencySymbol(), From, To, widestAmountText(),
                                                                   widestAmountText()));
         }},
        {"AccBalRptRange2", [] {
             return fixtures::layoutFitFaults(trialBalanceLayout(false, false),
                                              trialBalanceCaptions(false, false, true, longCompanyName(), longUserName(),
                                                                   longCurrencySymbol(), From, To, widestAmountText(),
                                                                   widestAmountText()));
         }},
        {"AccBalRptCus", [] {
             return fixtures::layoutFitFaults(balanceListLayout(BalanceListKind::Customers),
                                              balanceListCaptions(longCompanyName(), longUserName(), longCurrencySymbol(),
                                                                  From, To, widestAmountText(), widestAmountText()));
         }},
        {"AccBalRptSup", [] {
             return fixtures::layoutFitFaults(balanceListLayout(BalanceListKind::Vendors),
                                              balanceListCaptions(longCompanyName(), longUserName(), longCurrencySymbol(),
                                                                  From, To, widestAmountText(), widestAmountText()));
         }},
        {"AccBalRptCash", [] {
             return fixtures::layoutFitFaults(balanceListLayout(BalanceListKind::CashAndBank),
                                              balanceListCaptions(longCompanyName(), longUserName(), longCurrencySymbol(),
                                                                  From, To, widestAmountText(), widestAmountText()));
         }},
        {"IncStatement", [] {
             return fixtures::layoutFitFaults(incStatementLayout(),
                                              incStatementCaptions(longCompanyName(), longUserName(), longCurrencySymbol(),
                                                                   longText(60)));
         }},
        {"BalSheet", [] {
             return fixtures::layoutFitFaults(balSheetLayout(), balSheetCaptions(longCompanyName(), longUserName(),
                                                                                 longCurrencySymbol(), longText(60)));
         }},
        {"GJ", [] {
             // Landscape, it prints across its page.
             return fixtures::layoutFitFaults(gjLayout(), gjCaptions(longCompanyName(), longUserName(),
                                                                     longCurrencySymbol(), From, To))
                    + fixtures::landscapeSpanFaults(gjLayout());
         }},
        {"AccLedger", [] {
             AccLedgerTexts texts{QStringLiteral("10101001"), longText(255), longText(60), longText(40),
                                  widestAmountText(), QStringLiteral("Dr"), widestAmountText(), QStringLiteral("Dr")};
             return fixtures::layoutFitFaults(accLedgerLayout(), accLedgerCaptions(longCompanyName(), longUserName(),
                                                                                   longCurrencySymbol(), texts));
         }},
        {"AccLedgerMulti", [] {
             return fixtures::layoutFitFaults(accLedgerMultiLayout(true, false),
                                              accLedgerMultiCaptions(longCompanyName(), longUserName(),
                                                                     longCurrencySymbol(), longText(60)));
         }},
        {"AccLedgerMulti without a period, a page to each account", [] {
             return fixtures::layoutFitFaults(accLedgerMultiLayout(false, true),
                                              accLedgerMultiCaptions(longCompanyName(), longUserName(),
                                                                     longCurrencySymbol(), QString()));
         }},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.faults().toStdString(), std::string());
    }
}

} // namespace

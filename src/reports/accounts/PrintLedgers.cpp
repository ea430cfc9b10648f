/*
 * Lets the user choose accounts and dates, then prints the ledgers of every account chosen. The
 * constructor fills the controls and hands the balance refresh to storeFirst, because the printed
 * closing balances are read from stored ones. A press of the print button passes through the
 * refresh and check(), after which request() turns the controls into a MultiLedgerRequest.
 * printReport is given a callback that has multiLedgerSource build the queries and read them from
 * one snapshot. The connection and the financial year come from the shared parent throughout.
 */
#include "reports/accounts/PrintLedgers.h"

#include "platform/db/Connection.h"
#include "platform/text/Clock.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/PickList.h"
#include "platform/ui/TabOrder.h"
#include "reports/accounts/BalanceRules.h"
#include "reports/accounts/LedgerLayouts.h"
#include "reports/common/ReportCriteria.h"
#include "reports/common/ReportForm.h"
#include "shell/Parent.h"
#include "vouchers/common/LookupList.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <tuple>

namespace reports {

std::shared_ptr<const report::DataSource> multiLedgerSource(db::Connection& conn, const MultiLedgerRequest& request)
{
    // Laid out as the preview shows it, while other windows may save: read from one moment,
    // the whole year's dates too.
    auto snapshot = std::make_unique<db::ReadSnapshot>(conn);
    // A copy, because the year's dates are filled in here and the caller's request is const. With
    // a period they stay invalid, since from..to already bounds the lines.
    MultiLedgerRequest r = request;
    if (!r.period)
        std::tie(r.yearFirst, r.yearLast) = yearDocumentDates(snapshot->conn(), r.fyid);
    const MultiLedgerQueries q = multiLedgerQueries(r);
    // The snapshot is given away here and the local pointer is null afterwards, so anything that
    // must be read through it has to come before this call.
    return steppedPrint(std::move(snapshot), q.count, q.accounts, QStringLiteral("ChildCmd"), q.lines,
                        QStringLiteral("AccNo"), q.counted, q.told);
}

PrintLedgers::PrintLedgers(shell::Parent& parent, QWidget* owner)
    : QDialog(owner), m_parent(parent)
{
    setObjectName(QStringLiteral("PrintLedgers"));
    setWindowTitle(QStringLiteral("Print Accounts Ledgers"));
    buildPanel(*this, {windowTitle(),
                       {QStringLiteral("All Accounts"), QStringLiteral("Main Account Type"), QStringLiteral("Range")},
                       QStringLiteral("Sub Type"),
                       8,
                       false,
                       QStringLiteral("account balances"),
                       QStringLiteral("ledgers")});
    MainList->setMinimumWidth(300);

    fillCriteriaList(parent.KLVXconn, {MainList, mainTypeListQuery(), {}});
    ui::fillPickList(SubList, {});
    m_lookup = new vouchers::SharedListLookup(*this, parent.KLVXconn, parent.AccListRst, QStringLiteral("AccCodeList"),
                                              QStringLiteral("ACodeTxt"),
                                              {{CodeFrom, AccFrom, {}, 6480, {}}, {CodeTo, AccTo, {}, 6480, {}}});
    const ReportPeriod p = defaultPeriod(text::Clock::today(), parent.FYStart, parent.FYEnd);
    LedgerDt[0]->setDate(p.from);
    LedgerDt[1]->setDate(p.to);
    LedgerOpt[0]->setChecked(true);
    LedgerOpt_Click();
    // Connected after the main list is filled, so that first filling does not run the cascade; the
    // sub list starts empty and is filled from the main type chosen.
    connect(MainList, &QComboBox::currentTextChanged, this,
            [this] { CategoryListCascade(m_parent.KLVXconn, MainList, SubList); });
    connect(PrintBttn, &QPushButton::clicked, this, &PrintLedgers::PrintBttn_Click);
    // Year and connection are read when the refresh runs, not when it is handed over.
    storeFirst([this] { LedgerBalanceRefresh(m_parent.KLVXconn, m_parent.FYID); });
    ui::tabOrderFromScreen(this);
}

// Only the rules of the chosen option are added, so printing all accounts has nothing to fail
// here. For a range the name boxes are tested, but the focus goes to the code boxes, which
// request() reads.
bool PrintLedgers::check()
{
    ReportCriteria c;
    if (LedgerOpt[1]->isChecked() && SubTypeOpt->isChecked())
        c.add({.valid = pickListChosen(SubList), .message = QStringLiteral("Select correct sub account type to print ledgers."),
               .title = QStringLiteral("Select Account Type"), .focus = nullptr});
    if (LedgerOpt[1]->isChecked() && !SubTypeOpt->isChecked())
        c.add({.valid = pickListChosen(MainList), .message = QStringLiteral("Select correct main account type to print ledgers."),
               .title = QStringLiteral("Select Account Type"), .focus = nullptr});
    if (LedgerOpt[2]->isChecked()) {
        c.add({.valid = nameFilled(AccFrom), .message = QStringLiteral("Select account code to start from."),
               .title = QStringLiteral("Select Account Code"), .focus = CodeFrom});
        c.add({.valid = nameFilled(AccTo), .message = QStringLiteral("Select account code to end at."),
               .title = QStringLiteral("Select Account Code"), .focus = CodeTo});
    }
    return c.check();
}

MultiLedgerRequest PrintLedgers::request() const
{
    // Filled by position, so the values must follow the member order of MultiLedgerRequest. The
    // condition and its values stay empty for all accounts, and multiLedgerSource sets the two
    // year dates later.
    MultiLedgerRequest r{m_parent.FYID, PeriodOpt->isChecked(), LedgerDt[0]->date(), LedgerDt[1]->date(), {}, {}, {}, {}};
    if (LedgerOpt[1]->isChecked()) {
        if (SubTypeOpt->isChecked()) {
            // Each ? needs its value in params, in the same order. check() has already required a
            // choice in this list, so the 0 is only a fallback.
            r.accountWhere = QStringLiteral(" AND a.Level2ID = ?");
            r.params = {QVariant::fromValue<qlonglong>(ui::pickListValue(SubList).value_or(0))};
        } else {
            r.accountWhere = QStringLiteral(" AND a.Level1ID = ?");
            r.params = {QVariant::fromValue<qlonglong>(ui::pickListValue(MainList).value_or(0))};
        }
    } else if (LedgerOpt[2]->isChecked()) {
        // Both ends are included: codes 1001 and 1005 give the values {1001, 1005} and select 1001
        // to 1005 themselves too.
        r.accountWhere = QStringLiteral(" AND a.AccCode >= ? AND a.AccCode <= ?");
        r.params = {CodeFrom->text().trimmed().toLongLong(), CodeTo->text().trimmed().toLongLong()};
    }
    return r;
}

void PrintLedgers::PrintBttn_Click()
{
    // A press before the opening's refresh has run brings the balances up to date first.
    if (!storedForPrint() || !check())
        return;
    // Read once and captured by value, so the lines, the layout and the period caption all follow
    // the same request.
    const MultiLedgerRequest r = request();
    report::printReport(
        MultiLedgersQry, [this, r] { return multiLedgerSource(m_parent.KLVXconn, r); },
        accLedgerMultiLayout(r.period, NewPageOpt->isChecked()),
        accLedgerMultiCaptions(m_parent.BizName, m_parent.UName, m_parent.CurrencySymbol,
                               ledgerPeriodLine(r.period, r.from, r.to, text::Clock::today())),
        report::Release::CloseMember, this);
}

} // namespace reports

#pragma once
// The two statement dialogs. "View" refreshes the weighted-average costs, then (Timer1) posts
// the closing stock (the balance sheet also refills TempBS), then (Timer2) opens the
// three-level data and shows the printed statement; View is back once the preview closes.

#include "platform/report/HandOver.h"
#include "platform/ui/DeferredTimer.h"
#include "platform/ui/FormWidgets.h"
#include "reports/accounts/StatementRules.h"

#include <QDialog>

#include <array>

class QDateEdit;
class QPushButton;
class QRadioButton;

namespace shell {
class Parent;
}

namespace reports {

inline constexpr char BalanceSheetWindow[] = "BalanceSheet";
inline constexpr char IncomeStatementWindow[] = "IncomeStatement";

class BalanceSheet : public QDialog {
    Q_OBJECT
public:
    explicit BalanceSheet(shell::Parent& parent, QWidget* owner = nullptr);

    std::array<QRadioButton*, 2> Period{}; // 0 "&To date", 1 "On &Date"
    QDateEdit* DateOn = nullptr;
    QPushButton* PreviewBttn = nullptr;
    ui::WorkingButtons m_working; // PreviewBttn
    ui::DeferredTimer Timer1; // 800 ms: posting and TempBS
    ui::DeferredTimer Timer2; // 1500 ms: report data and layout

    QString BalOnDate;
    report::DataMember BSRptRst;

public slots:
    void PreviewBttn_Click();

private:
    BalanceSheetRequest request() const;
    void Timer1_Timer();
    void Timer2_Timer();

    shell::Parent& m_parent;
};

class IncomeStatement : public QDialog {
    Q_OBJECT
public:
    explicit IncomeStatement(shell::Parent& parent, QWidget* owner = nullptr);

    std::array<QRadioButton*, 3> Period{}; // 0 "To &date", 1 "&Upto", 2 "For Period &From"
    QDateEdit* DateUpto = nullptr;
    QDateEdit* DateFrom = nullptr;
    QDateEdit* DateTo = nullptr;
    QPushButton* PreviewBttn = nullptr;
    ui::WorkingButtons m_working; // PreviewBttn
    ui::DeferredTimer Timer1; // 800 ms: posting
    ui::DeferredTimer Timer2; // 800 ms: report data and layout

    QString PLSPeriod;
    report::DataMember PLSRst;

public slots:
    void PreviewBttn_Click();

private:
    IncomeStatementRequest request() const;
    void Timer1_Timer();
    void Timer2_Timer();

    shell::Parent& m_parent;
};

} // namespace reports

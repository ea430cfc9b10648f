#pragma once
// The criteria panel that the invoice-wise and party-wise activity reports and the receipts and
// payments reports share: box 0 a party (code box with its lookup and name box), box 1 an
// employee, box 2 a party type, box 3 a period. The boxes enable their controls; Display and
// Print refuse a ticked box without a valid choice in the order 2, 0, 1, each with its own
// wording, title and focus.

#include "reports/common/ReportCriteria.h"
#include "reports/receivables/ReceivableRules.h"

#include <QObject>
#include <QSize>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace shell {
class Parent;
}

namespace vouchers {
class OneBoxLookup;
}

namespace reports {

class PartyCriteriaPanel : public QObject {
    Q_OBJECT
public:
    // Builds the controls on `form` into `grid` (two rows), for the side's parties, with the
    // form's "Display" and "Print" buttons.
    PartyCriteriaPanel(shell::Parent& parent, QWidget& form, Side side, QGridLayout* grid);

    std::array<QCheckBox*, 4> SelectionOpt{};
    QLineEdit* ACodeTxt = nullptr;
    QLineEdit* Acc = nullptr;
    QComboBox* EmployeeList = nullptr;
    QComboBox* SubList = nullptr;
    QDateEdit* DateFrom = nullptr;
    QDateEdit* DateTo = nullptr;
    QLabel* EndLbl = nullptr;
    // "Display" and "Print", at the right end of the two rows.
    QPushButton* ViewBttn = nullptr;
    QPushButton* PrintBttn = nullptr;
    vouchers::OneBoxLookup* Lookup = nullptr;

    // ReportFormLoad with the panel's two lists and today's period (the whole year when today
    // lies outside it); `totalsLabels` read "Totals " and the currency symbol; the window opens
    // at `size` where the client area holds it.
    void load(const std::vector<QLabel*>& totalsLabels, QSize size);
    // CriteriaCheck with the wording of "Display" or "Print".
    bool check(bool printing) const;
    // The ticked criteria's values.
    ActivityCriteria criteria() const;
    bool periodTicked() const;

private:
    void addCriteria(ReportCriteria& table, bool printing);

    shell::Parent& m_parent;
    QWidget& m_form;
    Side m_side;
    ReportCriteria m_view;
    ReportCriteria m_print;
};

} // namespace reports

#include "reports/accounts/PrintLedgers.h"

#include "platform/report/ShapeSource.h"
#include "platform/text/Clock.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/PickList.h"
#include "platform/ui/Service.h"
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

#include <exception>

namespace reports {

PrintLedgers::PrintLedgers(shell::Parent& parent, QWidget* owner)
    : QDialog(owner), Timer1(200), m_parent(parent)
{
    setObjectName(QStringLiteral("PrintLedgers"));
    setWindowTitle(QStringLiteral("Print Accounts Ledgers"));
    auto* box = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Print Accounts Ledgers"), this);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    title->setFont(big);
    box->addWidget(title);
    WaitLbl = new QLabel(QStringLiteral("Updating Ledgers, Please Wait ......"), this);
    WaitLbl2 = new QLabel(QStringLiteral("(This may take a few minutes.)"), this);
    box->addWidget(WaitLbl);
    box->addWidget(WaitLbl2);

    LFrame = new QWidget(this);
    auto* grid = new QGridLayout(LFrame);
    const char* options[] = {"All Accounts", "Main Account Type", "Range"};
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        LedgerOpt[size_t(i)] = new QRadioButton(QString::fromLatin1(options[i]), LFrame);
        LedgerOpt[size_t(i)]->setObjectName(QStringLiteral("LedgerOpt%1").arg(i));
        group->addButton(LedgerOpt[size_t(i)], i);
    }
    MainList = new QComboBox(LFrame);
    MainList->setObjectName(QStringLiteral("MainList"));
    MainList->setMinimumWidth(300);
    SubTypeOpt = new QCheckBox(QStringLiteral("Sub Type"), LFrame);
    SubList = new QComboBox(LFrame);
    SubList->setObjectName(QStringLiteral("SubList"));
    ui::makePickList(SubList);
    CodeFrom = new QLineEdit(LFrame);
    CodeFrom->setObjectName(QStringLiteral("CodeFrom"));
    CodeFrom->setMaxLength(8);
    AccFrom = new QLineEdit(LFrame);
    AccFrom->setReadOnly(true);
    AccFrom->setFocusPolicy(Qt::NoFocus);
    CodeTo = new QLineEdit(LFrame);
    CodeTo->setObjectName(QStringLiteral("CodeTo"));
    CodeTo->setMaxLength(8);
    AccTo = new QLineEdit(LFrame);
    AccTo->setReadOnly(true);
    AccTo->setFocusPolicy(Qt::NoFocus);
    PeriodOpt = new QCheckBox(QStringLiteral("For Period From"), LFrame);
    for (int i = 0; i < 2; ++i) {
        LedgerDt[size_t(i)] = new QDateEdit(LFrame);
        LedgerDt[size_t(i)]->setObjectName(QStringLiteral("LedgerDt%1").arg(i));
        LedgerDt[size_t(i)]->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        LedgerDt[size_t(i)]->setCalendarPopup(true);
    }
    NewPageOpt = new QCheckBox(QStringLiteral("Start Printing of Every Ledger on New Page"), LFrame);
    grid->addWidget(LedgerOpt[0], 0, 0);
    grid->addWidget(LedgerOpt[1], 1, 0);
    grid->addWidget(MainList, 1, 1, 1, 3);
    grid->addWidget(SubTypeOpt, 2, 0);
    grid->addWidget(SubList, 2, 1, 1, 3);
    grid->addWidget(LedgerOpt[2], 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("From"), LFrame), 3, 1);
    grid->addWidget(CodeFrom, 3, 2);
    grid->addWidget(AccFrom, 3, 3);
    grid->addWidget(new QLabel(QStringLiteral("To"), LFrame), 4, 1);
    grid->addWidget(CodeTo, 4, 2);
    grid->addWidget(AccTo, 4, 3);
    grid->addWidget(PeriodOpt, 5, 0);
    grid->addWidget(LedgerDt[0], 5, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("To"), LFrame), 5, 3);
    grid->addWidget(LedgerDt[1], 5, 4);
    grid->addWidget(NewPageOpt, 6, 0, 1, 4);
    box->addWidget(LFrame);
    LFrame->hide();
    PrintBttn = ui::formButton(QStringLiteral("Print"), QStringLiteral("PrintBttn"), this);
    PrintBttn->setToolTip(QStringLiteral("Print Ledger"));
    box->addWidget(PrintBttn, 0, Qt::AlignRight);

    fillCriteriaList(parent.KLVXconn, {MainList, mainTypeListQuery(), {}});
    ui::fillPickList(SubList, {});
    m_lookup = new vouchers::SharedListLookup(*this, parent.KLVXconn, parent.AccListRst, QStringLiteral("AccCodeList"),
                                              QStringLiteral("ACodeTxt"),
                                              {{CodeFrom, AccFrom, {}, 6480, {}}, {CodeTo, AccTo, {}, 6480, {}}});
    const ReportPeriod p = defaultPeriod(text::Clock::today(), parent.FYStart, parent.FYEnd);
    LedgerDt[0]->setDate(p.from);
    LedgerDt[1]->setDate(p.to);
    LedgerOpt[0]->setChecked(true);
    optionClicked();
    for (QRadioButton* b : LedgerOpt)
        connect(b, &QRadioButton::clicked, this, &PrintLedgers::optionClicked);
    connect(SubTypeOpt, &QCheckBox::toggled, SubList, &QWidget::setEnabled);
    connect(PeriodOpt, &QCheckBox::toggled, this, [this](bool on) {
        LedgerDt[0]->setEnabled(on);
        LedgerDt[1]->setEnabled(on);
    });
    connect(MainList, &QComboBox::currentTextChanged, this,
            [this] { CategoryListCascade(m_parent.KLVXconn, MainList, SubList); });
    connect(PrintBttn, &QPushButton::clicked, this, &PrintLedgers::PrintBttn_Click);
    Timer1.setWork([this] { refresh(); });
    Timer1.arm();
    ui::tabOrderFromScreen(this);
}

void PrintLedgers::refresh()
{
    try {
        LedgerBalanceRefresh(m_parent.KLVXconn, m_parent.FYID);
    } catch (const std::exception& e) {
        // Nothing was stored; the printed ledgers would show stale balances, so say so.
        ui::messageBox(QString::fromUtf8(e.what()), windowTitle(), ui::Icon::Critical);
    }
    WaitLbl->hide();
    WaitLbl2->hide();
    LFrame->show();
}

void PrintLedgers::optionClicked()
{
    const bool main = LedgerOpt[1]->isChecked();
    const bool range = LedgerOpt[2]->isChecked();
    MainList->setEnabled(main);
    if (!main) {
        MainList->setEditText(QString());
        SubTypeOpt->setChecked(false);
        SubList->setEditText(QString());
    }
    SubTypeOpt->setEnabled(main);
    SubList->setEnabled(main && SubTypeOpt->isChecked());
    for (QLineEdit* e : {CodeFrom, AccFrom, CodeTo, AccTo})
        e->setEnabled(range);
}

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
    MultiLedgerRequest r{m_parent.FYID, PeriodOpt->isChecked(), LedgerDt[0]->date(), LedgerDt[1]->date(), {}, {}};
    if (LedgerOpt[1]->isChecked()) {
        if (SubTypeOpt->isChecked()) {
            r.accountWhere = QStringLiteral(" AND a.Level2ID = ?");
            r.params = {QVariant::fromValue<qlonglong>(ui::pickListValue(SubList).value_or(0))};
        } else {
            r.accountWhere = QStringLiteral(" AND a.Level1ID = ?");
            r.params = {QVariant::fromValue<qlonglong>(ui::pickListValue(MainList).value_or(0))};
        }
    } else if (LedgerOpt[2]->isChecked()) {
        r.accountWhere = QStringLiteral(" AND a.AccCode >= ? AND a.AccCode <= ?");
        r.params = {CodeFrom->text().trimmed().toLongLong(), CodeTo->text().trimmed().toLongLong()};
    }
    return r;
}

void PrintLedgers::PrintBttn_Click()
{
    if (!check())
        return;
    const MultiLedgerRequest r = request();
    report::printReport(
        MultiLedgersQry, [this, r] { return report::ShapeSource::of(db::Shape::open(m_parent.KLVXconn, multiLedgerShape(r))); },
        accLedgerMultiLayout(r.period, NewPageOpt->isChecked()),
        accLedgerMultiCaptions(m_parent.BizName, m_parent.UName, m_parent.CurrencySymbol,
                               ledgerPeriodLine(r.period, r.from, r.to, text::Clock::today())),
        report::Release::CloseMember, this);
}

} // namespace reports

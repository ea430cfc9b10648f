#include "reports/inventory/PrintBins.h"

#include "platform/report/ShapeSource.h"
#include "platform/text/Clock.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/PickList.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "reports/common/ItemCodeLookup.h"
#include "reports/common/ReportCriteria.h"
#include "reports/common/ReportForm.h"
#include "reports/inventory/BinLayouts.h"
#include "shell/Parent.h"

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

namespace {

const QString Caption = QStringLiteral("Print Inventory Ledgers");

QComboBox* pickList(const QString& name, QWidget* owner)
{
    auto* list = new QComboBox(owner);
    list->setObjectName(name);
    list->setMinimumWidth(260);
    ui::makePickList(list);
    return list;
}

QLineEdit* nameBox(QWidget* owner)
{
    auto* box = new QLineEdit(owner);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setMinimumWidth(260);
    return box;
}

} // namespace

PrintBins::PrintBins(shell::Parent& parent, QWidget* owner) : QDialog(owner), Timer1(200), m_parent(parent)
{
    setObjectName(QStringLiteral("PrintBins"));
    setWindowTitle(Caption);
    auto* box = new QVBoxLayout(this);
    Label1 = new QLabel(Caption, this);
    QFont big = Label1->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    Label1->setFont(big);
    box->addWidget(Label1);
    WaitLbl = new QLabel(QStringLiteral("Updating Ledgers, Please Wait ......"), this);
    WaitLbl2 = new QLabel(QStringLiteral("(This may take a few minutes.)"), this);
    box->addWidget(WaitLbl);
    box->addWidget(WaitLbl2);

    LFrame = new QWidget(this);
    LFrame->setObjectName(QStringLiteral("LFrame"));
    auto* grid = new QGridLayout(LFrame);
    const char* options[] = {"All Inventory Items", "Inventory Category", "Range"};
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        LedgerOpt[size_t(i)] = new QRadioButton(QString::fromLatin1(options[i]), LFrame);
        LedgerOpt[size_t(i)]->setObjectName(QStringLiteral("LedgerOpt%1").arg(i));
        group->addButton(LedgerOpt[size_t(i)], i);
    }
    MainList = pickList(QStringLiteral("MainList"), LFrame);
    SubTypeOpt = new QCheckBox(QStringLiteral("Sub Category"), LFrame);
    SubTypeOpt->setObjectName(QStringLiteral("SubTypeOpt"));
    SubList = pickList(QStringLiteral("SubList"), LFrame);
    CodeFrom = new QLineEdit(LFrame);
    CodeFrom->setObjectName(QStringLiteral("CodeFrom"));
    CodeFrom->setMaxLength(25);
    AccFrom = nameBox(LFrame);
    AccFrom->setObjectName(QStringLiteral("AccFrom"));
    CodeTo = new QLineEdit(LFrame);
    CodeTo->setObjectName(QStringLiteral("CodeTo"));
    CodeTo->setMaxLength(25);
    AccTo = nameBox(LFrame);
    AccTo->setObjectName(QStringLiteral("AccTo"));
    PeriodOpt = new QCheckBox(QStringLiteral("For Period From"), LFrame);
    PeriodOpt->setObjectName(QStringLiteral("PeriodOpt"));
    for (int i = 0; i < 2; ++i) {
        LedgerDt[size_t(i)] = new QDateEdit(LFrame);
        LedgerDt[size_t(i)]->setObjectName(QStringLiteral("LedgerDt%1").arg(i));
        LedgerDt[size_t(i)]->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        LedgerDt[size_t(i)]->setCalendarPopup(true);
        LedgerDt[size_t(i)]->setEnabled(false);
    }
    NewPageOpt = new QCheckBox(QStringLiteral("Start Printing of Every Ledger on New Page"), LFrame);
    NewPageOpt->setObjectName(QStringLiteral("NewPageOpt"));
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
    box->addStretch(1);
    LFrame->hide();
    PrintBttn = ui::formButton(QStringLiteral("Print"), QStringLiteral("PrintBttn"), this);
    PrintBttn->setToolTip(QStringLiteral("Print Ledger"));
    box->addWidget(PrintBttn, 0, Qt::AlignRight);

    try {
        fillCodeList(parent.KLVXconn, MainList,
                     QStringLiteral("SELECT CatID, CatName FROM StockLevel1 WHERE CatID <> 'Service' ORDER BY CatName"));
    } catch (const std::exception&) {
        MainList->clear();
    }
    MainList->setEditText(QString());
    ui::fillPickList(SubList, {});
    m_lookup = new ItemCodeLookup(*this, parent.KLVXconn, parent.InvListRst, {{CodeFrom, AccFrom}, {CodeTo, AccTo}},
                                  QStringLiteral("InvCodeList"), QStringLiteral("ICodeTxt"), QSize(6480, 1800));

    const ReportPeriod p = defaultPeriod(text::Clock::today(), parent.FYStart, parent.FYEnd);
    LedgerDt[0]->setDate(p.from);
    LedgerDt[1]->setDate(p.to);
    LedgerOpt[0]->setChecked(true);
    LedgerOpt_Click();
    for (QRadioButton* b : LedgerOpt)
        connect(b, &QRadioButton::clicked, this, &PrintBins::LedgerOpt_Click);
    connect(SubTypeOpt, &QCheckBox::toggled, SubList, &QWidget::setEnabled);
    connect(PeriodOpt, &QCheckBox::toggled, this, [this](bool on) {
        LedgerDt[0]->setEnabled(on);
        LedgerDt[1]->setEnabled(on);
    });
    connect(MainList, &QComboBox::currentTextChanged, this,
            [this] { ItemCategoryListCascade(m_parent.KLVXconn, MainList, SubList); });
    connect(PrintBttn, &QPushButton::clicked, this, &PrintBins::PrintBttn_Click);
    Timer1.setWork([this] { Timer1_Timer(); });
    Timer1.arm();
    ui::tabOrderFromScreen(this);
    // Room under the range's last code box for the item list.
    setMinimumSize(760, 480);
}

void PrintBins::Timer1_Timer()
{
    // Once per opening, also when the store fails and a message box runs its own event loop.
    Timer1.disarm();
    try {
        BinBalanceRefresh(m_parent.KLVXconn, m_parent.FYID, m_parent.InvMove);
    } catch (const std::exception& e) {
        // Nothing was stored; the printed cards would show stale quantities, so say so.
        ui::messageBox(QString::fromUtf8(e.what()), Caption, ui::Icon::Critical);
    }
    WaitLbl->hide();
    WaitLbl2->hide();
    LFrame->show();
}

void PrintBins::LedgerOpt_Click()
{
    const bool category = LedgerOpt[1]->isChecked();
    const bool range = LedgerOpt[2]->isChecked();
    MainList->setEnabled(category);
    if (!category) {
        MainList->setEditText(QString());
        SubTypeOpt->setChecked(false);
        SubList->setEditText(QString());
    }
    SubTypeOpt->setEnabled(category);
    SubList->setEnabled(category && SubTypeOpt->isChecked());
    for (QLineEdit* e : {CodeFrom, AccFrom, CodeTo, AccTo})
        e->setEnabled(range);
}

bool PrintBins::check()
{
    ReportCriteria c;
    const QString category = QStringLiteral("Select Category");
    if (LedgerOpt[1]->isChecked() && SubTypeOpt->isChecked())
        c.add({.valid = listCodeChosen(SubList),
               .message = QStringLiteral("Select correct sub inventory category to print ledgers."),
               .title = category,
               .focus = nullptr});
    if (LedgerOpt[1]->isChecked() && !SubTypeOpt->isChecked())
        c.add({.valid = listCodeChosen(MainList),
               .message = QStringLiteral("Select correct main inventory category to print ledgers."),
               .title = category,
               .focus = nullptr});
    if (LedgerOpt[2]->isChecked()) {
        c.add({.valid = nameFilled(AccFrom), .message = QStringLiteral("Select item code to start from."),
               .title = QStringLiteral("Select Item Code"), .focus = CodeFrom, .focusBeforeMessage = false});
        c.add({.valid = nameFilled(AccTo), .message = QStringLiteral("Select item code to end at."),
               .title = QStringLiteral("Select Item Code"), .focus = CodeTo, .focusBeforeMessage = false});
    }
    return c.check();
}

MultiBinRequest PrintBins::request() const
{
    MultiBinRequest r;
    r.fyid = m_parent.FYID;
    r.invMove = m_parent.InvMove;
    r.period = PeriodOpt->isChecked();
    r.from = LedgerDt[0]->date();
    r.to = LedgerDt[1]->date();
    if (LedgerOpt[1]->isChecked()) {
        const bool sub = SubTypeOpt->isChecked();
        r.items = sub ? MultiBinRequest::Items::SubCategory : MultiBinRequest::Items::Category;
        r.code = listCodeValue(sub ? SubList : MainList).value_or(QString());
    } else if (LedgerOpt[2]->isChecked()) {
        r.items = MultiBinRequest::Items::Range;
        r.code = CodeFrom->text();
        r.codeTo = CodeTo->text();
    }
    return r;
}

void PrintBins::PrintBttn_Click()
{
    if (!check())
        return;
    const MultiBinRequest r = request();
    report::printReport(
        MultiBinQry, [this, r] { return report::ShapeSource::of(db::Shape::open(m_parent.KLVXconn, multiBinShape(r))); },
        stockBinRptMultiLayout(r.period, NewPageOpt->isChecked()),
        stockBinRptMultiCaptions(m_parent.BizName, m_parent.UName,
                                 ledgerPeriodLine(r.period, r.from, r.to, text::Clock::today())),
        report::Release::CloseMember, this);
}

} // namespace reports

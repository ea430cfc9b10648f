/*
 * Builds the dialog that prints bin cards one after another, and the data source its preview
 * reads. Opening it hands the store of the year's running quantities to the panel, and a press on
 * Print goes on only once storedForPrint() agrees, because the cards' balances are read back from
 * that store. The criteria are then checked, copied into a MultiBinRequest and given to
 * printReport with a callable that takes the read snapshot, so the snapshot is newer than the
 * store.
 */
#include "reports/inventory/PrintBins.h"
#include "reports/inventory/Log.h"

#include "platform/db/Connection.h"
#include "platform/text/Clock.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/PickList.h"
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
#include <tuple>

namespace reports {

namespace {

const QString Caption = QStringLiteral("Print Inventory Ledgers");

} // namespace

std::shared_ptr<const report::DataSource> multiBinSource(db::Connection& conn, const MultiBinRequest& request)
{
    // Laid out as the preview shows it, while other windows may save: read from one moment,
    // the whole year's dates too.
    auto snapshot = std::make_unique<db::ReadSnapshot>(conn);
    // A copy, because the year's dates are filled in here and the caller's request is const.
    MultiBinRequest r = request;
    // With a period, from and to already bound the lines, so the year's dates are left invalid.
    if (!r.period)
        std::tie(r.yearFirst, r.yearLast) = yearDocumentDates(snapshot->conn(), r.fyid);
    // Ownership of the snapshot passes to the source here, so anything else read through it has to
    // come before this call.
    return steppedPrint(std::move(snapshot), multiBinCountQuery(r), multiBinItemsQuery(r), QStringLiteral("ChildCmd"),
                        multiBinLinesQuery(r), QStringLiteral("ItemNo"), multiBinLinesCounted(r), multiBinTold(r));
}

PrintBins::PrintBins(shell::Parent& parent, QWidget* owner) : QDialog(owner), m_parent(parent)
{
    setObjectName(QStringLiteral("PrintBins"));
    setWindowTitle(Caption);
    // The panel's widgets are made by this call; the lines below name and fill them, so it has to
    // stay ahead of them.
    buildPanel(*this, {Caption,
                       {QStringLiteral("All Inventory Items"), QStringLiteral("Inventory Category"), QStringLiteral("Range")},
                       QStringLiteral("Sub Category"),
                       25,
                       true,
                       QStringLiteral("bin card balances"),
                       QStringLiteral("bin cards")});
    LFrame->setObjectName(QStringLiteral("LFrame"));
    SubTypeOpt->setObjectName(QStringLiteral("SubTypeOpt"));
    AccFrom->setObjectName(QStringLiteral("AccFrom"));
    AccTo->setObjectName(QStringLiteral("AccTo"));
    PeriodOpt->setObjectName(QStringLiteral("PeriodOpt"));
    NewPageOpt->setObjectName(QStringLiteral("NewPageOpt"));
    ui::makePickList(MainList);
    for (QWidget* w : std::initializer_list<QWidget*>{MainList, SubList, AccFrom, AccTo})
        w->setMinimumWidth(260);
    // The dates start disabled, but request() reads them in any state: `from` also bounds the
    // brought-forward quantity when no period is ticked.
    for (QDateEdit* d : LedgerDt)
        d->setEnabled(false);

    // A category list that cannot be read is logged and left empty, and the dialog still opens:
    // all items or a range can be printed without it.
    try {
        fillCodeList(parent.KLVXconn, MainList,
                     QStringLiteral("SELECT CatID, CatName FROM StockLevel1 WHERE CatID <> 'Service' ORDER BY CatName"));
    } catch (const std::exception& e) {
        qCWarning(inventoryReportsLog).noquote() << "The category list could not be read:" << e.what();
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
    // setChecked() emits no clicked signal, so the option's handler is called by hand to bring the
    // controls into line with the first option.
    LedgerOpt_Click();
    // Connected after the list is filled and its text cleared, so those changes do not each run
    // the sub category query while the dialog is being built.
    connect(MainList, &QComboBox::currentTextChanged, this,
            [this] { ItemCategoryListCascade(m_parent.KLVXconn, MainList, SubList); });
    connect(PrintBttn, &QPushButton::clicked, this, &PrintBins::PrintBttn_Click);
    storeFirst([this] { BinBalanceRefresh(m_parent.KLVXconn, m_parent.FYID, m_parent.InvMove); });
    ui::tabOrderFromScreen(this);
    // Room under the range's last code box for the item list.
    setMinimumSize(760, 480);
}

// The table is built anew at each press and holds just the rules of the chosen option. All items
// adds none; a category asks for a choice in one list, the sub category's when its box is ticked,
// else the main one.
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
        // The name box is what is tested, while the focus goes to the code box beside it, where
        // the user types.
        c.add({.valid = nameFilled(AccFrom), .message = QStringLiteral("Select item code to start from."),
               .title = QStringLiteral("Select Item Code"), .focus = CodeFrom, .focusBeforeMessage = false});
        c.add({.valid = nameFilled(AccTo), .message = QStringLiteral("Select item code to end at."),
               .title = QStringLiteral("Select Item Code"), .focus = CodeTo, .focusBeforeMessage = false});
    }
    return c.check();
}

// Turns the controls into plain values, so the print no longer depends on the dialog's widgets.
// With the first option neither branch runs, and items stays All with empty codes.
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
        // check() has made sure of a choice before a print, but request() is public and may be
        // called without it; the code is then empty.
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
    // A press before the opening's store has run stores the quantities first.
    if (!storedForPrint() || !check())
        return;
    // Captured by copy below, so the source is made from the criteria as they were at the press,
    // whenever the callable is run.
    const MultiBinRequest r = request();
    report::printReport(
        MultiBinQry, [this, r] { return multiBinSource(m_parent.KLVXconn, r); },
        stockBinRptMultiLayout(r.period, NewPageOpt->isChecked()),
        stockBinRptMultiCaptions(m_parent.BizName, m_parent.UName,
                                 ledgerPeriodLine(r.period, r.from, r.to, text::Clock::today())),
        report::Release::CloseMember, this);
}

} // namespace reports

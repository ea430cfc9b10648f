/*
 * Builds the criteria for printing many ledgers and keeps them hidden until a store has run.
 * buildPanel must come first, as the other methods use its widgets, dialog and texts. storeFirst
 * then arms Timer1, whose work runs the store and shows the criteria whether it succeeded or threw
 * a standard exception. storedForPrint settles a store still waiting and refuses after a failed
 * one.
 */
#include "reports/common/ManyLedgersPanel.h"

#include "platform/db/Connection.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/PickList.h"
#include "platform/ui/Service.h"
#include "reports/common/ReportCriteria.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>

namespace reports {

void ManyLedgersPanel::buildPanel(QDialog& dialog, const ManyLedgersText& text)
{
    // The dialog is kept as a plain pointer for the title and parent of later messages, so it must
    // outlive the timer's work.
    m_dialog = &dialog;
    m_balances = text.balances;
    m_printed = text.printed;
    auto* box = new QVBoxLayout(&dialog);
    Label1 = reportHeading(text.title, &dialog, 1.4);
    box->addWidget(Label1);
    WaitLbl = new QLabel(QStringLiteral("Updating Ledgers, Please Wait ......"), &dialog);
    WaitLbl2 = new QLabel(QStringLiteral("(This may take a few minutes.)"), &dialog);
    box->addWidget(WaitLbl);
    box->addWidget(WaitLbl2);

    // Qt's default Tab order follows construction, so creating these widgets in another order
    // changes how Tab walks through the panel, whatever their grid cells.
    LFrame = new QWidget(&dialog);
    auto* grid = new QGridLayout(LFrame);
    auto* group = new QButtonGroup(&dialog);
    for (int i = 0; i < 3; ++i) {
        LedgerOpt[size_t(i)] = new QRadioButton(text.options[size_t(i)], LFrame);
        LedgerOpt[size_t(i)]->setObjectName(QStringLiteral("LedgerOpt%1").arg(i));
        group->addButton(LedgerOpt[size_t(i)], i);
    }
    MainList = new QComboBox(LFrame);
    MainList->setObjectName(QStringLiteral("MainList"));
    SubTypeOpt = new QCheckBox(text.subType, LFrame);
    SubList = new QComboBox(LFrame);
    SubList->setObjectName(QStringLiteral("SubList"));
    ui::makePickList(SubList);
    CodeFrom = new QLineEdit(LFrame);
    CodeFrom->setObjectName(QStringLiteral("CodeFrom"));
    CodeFrom->setMaxLength(text.codeLength);
    AccFrom = new QLineEdit(LFrame);
    AccFrom->setReadOnly(true);
    AccFrom->setFocusPolicy(Qt::NoFocus);
    CodeTo = new QLineEdit(LFrame);
    CodeTo->setObjectName(QStringLiteral("CodeTo"));
    CodeTo->setMaxLength(text.codeLength);
    AccTo = new QLineEdit(LFrame);
    AccTo->setReadOnly(true);
    AccTo->setFocusPolicy(Qt::NoFocus);
    PeriodOpt = new QCheckBox(QStringLiteral("For Period From"), LFrame);
    for (int i = 0; i < 2; ++i) {
        LedgerDt[size_t(i)] = new ui::DateBox(QStringLiteral("LedgerDt%1").arg(i), LFrame);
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
    // The period's "To" stands between its two dates, not in the wide name column.
    auto* period = new QHBoxLayout;
    period->addWidget(LedgerDt[0]);
    period->addWidget(new QLabel(QStringLiteral("To"), LFrame));
    period->addWidget(LedgerDt[1]);
    period->addStretch(1);
    grid->addLayout(period, 5, 1, 1, 3);
    grid->addWidget(NewPageOpt, 6, 0, 1, 4);
    box->addWidget(LFrame);
    if (text.roomAbovePrint)
        box->addStretch(1);
    // Only the criteria are hidden. The Print button belongs to the dialog itself and can be
    // pressed while the store is still waiting, which is the case storedForPrint settles.
    LFrame->hide();
    PrintBttn = ui::formButton(QStringLiteral("Print"), QStringLiteral("PrintBttn"), &dialog);
    PrintBttn->setToolTip(QStringLiteral("Print Ledger"));
    box->addWidget(PrintBttn, 0, Qt::AlignRight);

    // clicked does not fire for setChecked(), so code that selects an option itself must call
    // LedgerOpt_Click() to bring the other fields into line.
    for (QRadioButton* b : LedgerOpt)
        QObject::connect(b, &QRadioButton::clicked, &dialog, [this] { LedgerOpt_Click(); });
    // toggled fires for setChecked() as well as for the user, but only on a change, never for the
    // unchecked state a box starts in.
    QObject::connect(SubTypeOpt, &QCheckBox::toggled, SubList, &QWidget::setEnabled);
    QObject::connect(PeriodOpt, &QCheckBox::toggled, &dialog, [this](bool on) {
        LedgerDt[0]->setEnabled(on);
        LedgerDt[1]->setEnabled(on);
    });
}

void ManyLedgersPanel::LedgerOpt_Click()
{
    const bool main = LedgerOpt[1]->isChecked();
    const bool range = LedgerOpt[2]->isChecked();
    MainList->setEnabled(main);
    // Leaving option 1 also drops the sub type, so no choice from it lingers behind disabled
    // fields.
    if (!main) {
        MainList->setEditText(QString());
        SubTypeOpt->setChecked(false);
        SubList->setEditText(QString());
    }
    SubTypeOpt->setEnabled(main);
    // Set here as well, because toggled stays silent when SubTypeOpt was already unchecked.
    // Choosing option 1 with the box unchecked leaves SubList disabled; with it ticked, SubList is
    // enabled.
    SubList->setEnabled(main && SubTypeOpt->isChecked());
    for (QLineEdit* e : {CodeFrom, AccFrom, CodeTo, AccTo})
        e->setEnabled(range);
}

void ManyLedgersPanel::storeFirst(std::function<void()> store)
{
    // The store runs from the timer and not within this call, so whatever it captures must still
    // be alive then.
    m_store = std::move(store);
    Timer1.setWork([this] { runStore(); });
    Timer1.arm();
}

void ManyLedgersPanel::runStore()
{
    // Once per opening, also when the store fails and a message box runs its own event loop.
    Timer1.disarm();
    try {
        m_store();
        // Reached only when the store did not throw. An empty text is what storedForPrint takes as
        // success.
        m_storeFailure.clear();
    } catch (const std::exception& e) {
        // Nothing was stored: the balances on hand are stale.
        m_storeFailure = db::failureText(
            QStringLiteral("The %1 could not be brought up to date, so the %2 cannot be printed. Close this window "
                           "and open it again to retry.")
                .arg(m_balances, m_printed),
            e);
        // The failure is recorded before the box opens, so a print requested while the box runs
        // its event loop already finds it.
        ui::messageBox(m_storeFailure, m_dialog->windowTitle(), ui::Icon::Critical);
    }
    // After a failure the criteria appear too, but storedForPrint goes on refusing.
    showCriteria();
}

bool ManyLedgersPanel::storedForPrint()
{
    // Read before settle(), because runStore disarms the timer and the answer would be lost.
    const bool storing = Timer1.isArmed();
    if (!Timer1.settle())
        return false;
    if (m_storeFailure.isEmpty())
        return true;
    // If the store was still waiting, runStore has just shown its failure, and a second box would
    // repeat it. On a later press nothing was waiting, so the message is shown here.
    if (!storing)
        ui::messageBox(m_storeFailure, m_dialog->windowTitle(), ui::Icon::Critical);
    return false;
}

void ManyLedgersPanel::showCriteria()
{
    WaitLbl->hide();
    WaitLbl2->hide();
    LFrame->show();
}

} // namespace reports

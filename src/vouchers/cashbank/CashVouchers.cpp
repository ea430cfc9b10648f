/*
 * Builds the petty receipt and petty payment forms on LedgerVoucherForm, one class steered by the
 * document kind. The constructor adds the account and cheque boxes and runs Form_Load once they
 * exist. A change of the account code shows the account's name and then its balance, in that
 * order, because the balance depends on the name box. For a save, gatherEntry adds these boxes to
 * the base form's entry, and validate and posting hand the entry to the petty rules with the
 * session's values.
 */
#include "vouchers/cashbank/CashVouchers.h"

#include "platform/text/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/FormWidgets.h"
#include "shell/Parent.h"
#include "vouchers/cashbank/LedgerFinds.h"
#include "vouchers/cashbank/RecPayPetty.h"
#include "vouchers/common/AccountLineGrid.h"
#include "vouchers/common/BalancePanels.h"
#include "vouchers/common/DocumentTotals.h"
#include "vouchers/common/LookupList.h"
#include "vouchers/common/PrintHandOver.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vouchers {

namespace {

// The cash and bank main types the account box offers.
const QList<int> CashAndBanks{100, 110};

// The spec holds a pointer to `kind`, not a copy, so the kind must outlive the form. A kind with
// any number but the petty payment's gets the receipt texts and find form.
LedgerFormSpec pettySpec(const DocumentKind& kind)
{
    const bool payment = kind.tranType == pettyPaymentKind().tranType;
    LedgerFormSpec s;
    s.kind = &kind;
    s.windowName = QString::fromLatin1(payment ? CashPaymentsWindow : CashReceiptsWindow);
    s.caption = payment ? QStringLiteral("Petty Payments") : QStringLiteral("Petty Receipts");
    s.heading = payment ? QStringLiteral("PETTY PAYMENTS") : QStringLiteral("PETTY RECEIPTS");
    s.descCaption = QStringLiteral("Remarks");
    s.grid = pettyGridSpec(kind);
    s.listSizeTwips = QSize(7680, 2985);
    s.find = payment ? findCashPayments : findCashReceipts;
    s.findFormName = payment ? QStringLiteral("FindCashPayments") : QStringLiteral("FindCashReceipts");
    s.printCaptions = {QStringLiteral("Print"), QStringLiteral("Voucher")};
    return s;
}

QLineEdit* lockedBox(const QString& name, QWidget* owner)
{
    auto* box = new QLineEdit(owner);
    box->setObjectName(name);
    // Read-only boxes take no Tab stop (the window's Tab order sees to it); a click still
    // reaches them, to copy the text.
    box->setReadOnly(true);
    return box;
}

} // namespace

CashVoucherForm::CashVoucherForm(shell::Parent& parent, const DocumentKind& kind, QWidget* owner)
    : LedgerVoucherForm(parent, pettySpec(kind), owner)
{
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("AccountFrame"));
    frame->setFrameShape(QFrame::StyledPanel);
    ownBlock->addWidget(frame);
    // Two rows: the account with its name and balance, then the cheque details.
    auto* rows = new QVBoxLayout(frame);
    auto* first = new QHBoxLayout;
    auto* second = new QHBoxLayout;
    rows->addLayout(first);
    rows->addLayout(second);
    first->addWidget(new QLabel(isPayment() ? QStringLiteral("Paid From Account") : QStringLiteral("Receipt Account"),
                                frame));
    BankCode = ui::textBox(QStringLiteral("BankCode"), 8, frame);
    BankCode->setMaximumWidth(110);
    first->addWidget(BankCode);
    BankAcc = lockedBox(QStringLiteral("BankAcc"), frame);
    first->addWidget(BankAcc, 1);
    BalLbl = new QLabel(QStringLiteral("Balance "), frame);
    BalLbl->setObjectName(QStringLiteral("BalLbl"));
    first->addWidget(BalLbl);
    CBBalance = lockedBox(QStringLiteral("CBBalance"), frame);
    CBBalance->setAlignment(Qt::AlignRight);
    CBBalance->setMaximumWidth(140);
    QPalette red = CBBalance->palette();
    red.setColor(QPalette::Text, QColor(0xC0, 0, 0));
    CBBalance->setPalette(red);
    first->addWidget(CBBalance);
    second->addWidget(new QLabel(QStringLiteral("Cheque No. "), frame));
    ChqNo = ui::textBox(QStringLiteral("ChqNo"), 20, frame);
    second->addWidget(ChqNo);
    // On payments ChqBank stays null, so the methods that clear, show or gather the boxes test it
    // first.
    if (!isPayment()) {
        second->addWidget(new QLabel(QStringLiteral("Drawn On Bank "), frame));
        ChqBank = ui::textBox(QStringLiteral("ChqBank"), 100, frame);
        second->addWidget(ChqBank, 1);
    }
    second->addWidget(new QLabel(QStringLiteral("Cheque Date "), frame));
    ChqDt = ui::textBox(QStringLiteral("ChqDt"), 20, frame);
    second->addWidget(ChqDt);

    TAmt = ui::totalBox(QStringLiteral("TAmt"), sumsRow);
    keepTotalsUnderColumns({{TAmt, AccAmountCol}});

    // The box offers the cash and bank accounts; any account of the chart typed in it stays.
    BankList = new OneBoxLookup(*this, m_parent.KLVXconn, m_parent.AccListRst, QStringLiteral("BankList"),
                                QStringLiteral("BankCodeTxt"), QSize(7680, 2985),
                                AccountBox{BankCode, BankAcc, CashAndBanks, 7680, [this] { BankCode_Change(); }});
    // The list drops down under the box whenever the box is entered.
    BankCode->installEventFilter(this);
    // A user without right 242 sees no cash and bank balances.
    if (m_parent.KLVXUser > 1 && !m_parent.rightAllowed(242)) {
        // User numbers of 1 or less skip the right check. The boxes are hidden, not removed, so
        // ShowAccountBalance can go on filling CBBalance.
        BalLbl->hide();
        CBBalance->hide();
    }
    // Comes last because clearOwnBoxes and showOwnBoxes use the account boxes without a null test.
    // It also belongs in this constructor: during the base one, virtual calls would not reach this
    // class's overrides.
    Form_Load();
}

// Returns the base's answer and not true after placing the list, so that this override does not
// itself swallow the focus event. The filter is installed after BankList is made, so the list
// exists when BankCode gains the focus.
bool CashVoucherForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == BankCode && event->type() == QEvent::FocusIn)
        BankList->lookup().placeUnder(BankCode);
    return LedgerVoucherForm::eventFilter(watched, event);
}

// Compares the kind's number, not its address, so a copy of the kind answers the same.
bool CashVoucherForm::isPayment() const
{
    return kind().tranType == pettyPaymentKind().tranType;
}

// The name must come first: ShowAccountBalance takes an empty BankAcc to mean that there is no
// account.
void CashVoucherForm::BankCode_Change()
{
    BankList->showName(0);
    ShowAccountBalance();
}

// Without an account name it shows 0.00 and does not query the book.
void CashVoucherForm::ShowAccountBalance()
{
    text::Money unused;
    if (BankAcc->text().isEmpty()) {
        CBBalance->setText(QStringLiteral("0.00"));
        return;
    }
    // The qualified name is needed: inside the class, the member of the same name hides the free
    // function. The amount it also hands back is not used, as the box is all that is wanted here.
    vouchers::ShowAccountBalance(m_parent.KLVXconn, m_parent.FYID, BankCode, CBBalance, unused);
}

// Does nothing until the constructor has made TAmt; after that the box and the words under the
// grid come from the same total, so they agree.
void CashVoucherForm::TotalValue()
{
    if (!TAmt)
        return;
    const text::Money total = pettyTotal(Lines->lines(), Lines->spec());
    TAmt->setText(text::formatNumber(total, u"0.00"));
    AmtWords->setText(amountInWordsCaption(m_parent.CurrencyName, total));
}

void CashVoucherForm::clearOwnBoxes()
{
    BankCode->clear();
    BankAcc->clear();
    // The cheque boxes belong to the voucher: a new one starts without them.
    for (QLineEdit* b : {ChqNo, ChqBank, ChqDt})
        if (b)
            b->clear();
    // BankAcc is empty by now, so this sets the balance to 0.00 and no figure of the previous
    // account stays.
    ShowAccountBalance();
}

// The header keeps the cash or bank account in partyCode2, where 0 stands for none and is shown as
// an empty box, the cheque's number and date in d1 and d1Date, and the bank drawn on in texts[3].
void CashVoucherForm::showOwnBoxes(const DocumentHeader& h)
{
    BankCode->setText(h.partyCode2 == 0 ? QString() : QString::number(h.partyCode2));
    ChqNo->setText(h.d1);
    ChqDt->setText(h.d1Date);
    if (ChqBank)
        ChqBank->setText(h.texts[3]);
    // A box given the text it already holds signals no change, so the balance is asked for here in
    // any case.
    ShowAccountBalance();
}

// The boxes go in as typed, with nothing parsed or checked; on payments the cheque's bank is an
// empty text.
LedgerVoucherEntry CashVoucherForm::gatherEntry() const
{
    LedgerVoucherEntry e = LedgerVoucherForm::gatherEntry();
    e.bankCode = BankCode->text();
    e.bankName = BankAcc->text();
    e.chqNo = ChqNo->text();
    e.chqDate = ChqDt->text();
    e.chqBank = ChqBank ? ChqBank->text() : QString();
    return e;
}

// Sends the focus for a refusal about the account to BankCode; the base form finds the box of
// every other field.
QWidget* CashVoucherForm::fieldBox(Validation::Field field) const
{
    return field == Validation::Field::Account ? BankCode : LedgerVoucherForm::fieldBox(field);
}

Validation CashVoucherForm::validate(const LedgerVoucherEntry& entry, std::optional<qint64> savedDocNo)
{
    // These values are matched by position, so their order must follow the members of
    // SessionValues.
    SessionValues session{m_parent.FYID, m_parent.FYStart, m_parent.FYEnd, m_parent.KLVXUser, m_parent.CurrencySymbol};
    return validatePetty(m_parent.KLVXconn, kind(), session, entry, savedDocNo);
}

// Takes the time at the moment of the call, so each posting carries its own.
LedgerVoucher CashVoucherForm::posting(const LedgerVoucherEntry& entry)
{
    SessionValues session{m_parent.FYID, m_parent.FYStart, m_parent.FYEnd, m_parent.KLVXUser, m_parent.CurrencySymbol};
    return pettyPosting(kind(), session, entry, text::Clock::now());
}

// Mode 1 prints the petty note, any other mode the accounting voucher. The note's query is passed
// as a function that captures `tranNo` by reference, so it must be called before this method
// returns.
void CashVoucherForm::printVoucher(int saveMode, qint64 tranNo)
{
    if (saveMode == 1)
        printRecPayPetty(
            m_parent, kind().tranType, [&] { return pettyNoteQuery(tranNo, isPayment(), m_parent.CurrencyName); }, this);
    else
        printAccountingVoucher(m_parent, tranNo, kind().tranType, this);
}

} // namespace vouchers

/*
 * Builds the general journal form on LedgerVoucherForm, with a total for the debit column, one for
 * the credit column and a line telling their difference. The constructor makes these before it
 * runs Form_Load, and TotalValue fills them from the grid's lines. For a save, validate and
 * posting pass the entry and the session's values to the journal rules.
 */
#include "vouchers/cashbank/GeneralJournal.h"

#include "platform/text/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/FormWidgets.h"
#include "shell/Parent.h"
#include "vouchers/cashbank/LedgerFinds.h"
#include "vouchers/common/AccountLineGrid.h"
#include "vouchers/common/DocumentTotals.h"
#include "vouchers/common/PrintHandOver.h"

#include <QLabel>
#include <QLineEdit>

namespace vouchers {

namespace {

LedgerFormSpec journalSpec()
{
    LedgerFormSpec s;
    s.kind = &generalJournalKind();
    s.windowName = QString::fromLatin1(GeneralJournalWindow);
    s.caption = QStringLiteral("General Journal Voucher");
    s.heading = QStringLiteral("GENERAL JOURNAL VOUCHER");
    s.descCaption = QStringLiteral("Description");
    s.grid = journalGridSpec();
    s.listSizeTwips = QSize(7680, 3660);
    s.find = findGJV;
    s.findFormName = QStringLiteral("FindGJV");
    s.printCaptions = {QStringLiteral("Voucher")};
    return s;
}

} // namespace

GeneralJournal::GeneralJournal(shell::Parent& parent, QWidget* owner)
    : LedgerVoucherForm(parent, journalSpec(), owner)
{
    DiffLbl = new QLabel(sumsRow);
    DiffLbl->setObjectName(QStringLiteral("DiffLbl"));
    DTot = ui::totalBox(QStringLiteral("DTot"), sumsRow);
    CTot = ui::totalBox(QStringLiteral("CTot"), sumsRow);
    keepTotalsUnderColumns({{DTot, AccAmountCol}, {CTot, AccCreditCol}}, DiffLbl);
    Form_Load();
}

// Does nothing until DTot exists. Debits of 500.00 against credits of 450.00 give a difference of
// 50.00, and so do the same sums swapped, since the sign is dropped. The difference is only shown
// here; nothing is refused.
void GeneralJournal::TotalValue()
{
    if (!DTot)
        return;
    const AccountLineTotals t = accountLineTotals(Lines->lines());
    DTot->setText(text::formatNumber(t.debit, u"0.00"));
    CTot->setText(text::formatNumber(t.credit, u"0.00"));
    // The words follow the debit total, which equals the credit total once the voucher balances.
    AmtWords->setText(amountInWordsCaption(m_parent.CurrencyName, t.debit));
    // The currency word of this message is fixed.
    DiffLbl->setText(t.debit == t.credit ? QString()
                                         : QStringLiteral("There is a difference of Rs. ") +
                                               text::formatNumber((t.debit - t.credit).abs(), u"0.00") +
                                               QStringLiteral(" in totals."));
}

Validation GeneralJournal::validate(const LedgerVoucherEntry& entry, std::optional<qint64> savedDocNo)
{
    SessionValues session{m_parent.FYID, m_parent.FYStart, m_parent.FYEnd, m_parent.KLVXUser, m_parent.CurrencySymbol};
    return validateJournal(m_parent.KLVXconn, session, entry, savedDocNo);
}

// Builds the voucher from the entry alone, stamped with the time of the call.
LedgerVoucher GeneralJournal::posting(const LedgerVoucherEntry& entry)
{
    SessionValues session{m_parent.FYID, m_parent.FYStart, m_parent.FYEnd, m_parent.KLVXUser, m_parent.CurrencySymbol};
    return journalPosting(session, entry, text::Clock::now());
}

// The mode is ignored: the journal has one print caption and one printed form.
void GeneralJournal::printVoucher(int, qint64 tranNo)
{
    printAccountingVoucher(m_parent, tranNo, kind().tranType, this);
}

} // namespace vouchers

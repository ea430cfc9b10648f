#pragma once
// A journal of two lines saved through the posting service, as the journal window saves it:
// `amount` debited to `debitAccount` and credited to `creditAccount` on `date`, both lines
// described `desc`. Returns its TranNo.

#include "platform/db/Connection.h"
#include "platform/text/Money.h"
#include "vouchers/common/Posting.h"

#include <QDate>
#include <QDateTime>
#include <QString>

inline qint64 saveJournal(db::Connection& conn, qint64 docNo, const QDate& date, qint64 debitAccount,
                          qint64 creditAccount, text::Money amount, const QString& desc)
{
    vouchers::LedgerVoucher v;
    v.header.docNo = docNo;
    v.header.tranDate = date;
    v.header.dueDate = date;
    v.header.tranType = 41;
    v.header.fyid = 1;
    v.header.user = 1;
    v.header.desc = desc;
    v.header.time = QDateTime(date, QTime(10, 0));
    v.lines = {{0, debitAccount, QStringLiteral("Debited"), desc, amount, std::nullopt},
               {0, creditAccount, QStringLiteral("Credited"), desc, std::nullopt, amount}};
    return vouchers::postLedgerVoucher(conn, v);
}

#pragma once
// The accounts' opening balances: the ledger lines of the year's opening entry, read for the
// account grid and written back from it in one batch, their totals, and their deletion with
// the entry's opening invoices and bills.

#include "platform/text/Money.h"

#include <QString>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace years {

struct AccountOpeningLine {
    qint64 serial = 0;  // the stored line; 0 for a new one
    qint64 accCode = 0; // 0: no account (the row is never stored)
    QString accName;
    QString desc;
    std::optional<text::Money> debit;
    std::optional<text::Money> credit;
};

// Accounts that have a main type: the base of the grid's blank rows.
int accountCount(db::Connection& conn);

// The lines of entry `tranNo`, by Serial.
std::vector<AccountOpeningLine> readAccountOpening(db::Connection& conn, qint64 tranNo);

// Writes the grid's lines in one batch: a line without an account is not stored (a stored one
// is deleted, as is a stored line no longer in the grid); every other line is written on
// `tranNo` with the description "Balance Brought Forward" and its amounts as they are (a line
// may have neither; unequal totals are stored). The entry's header is not touched. A party
// left without any line loses its opening invoices and bills with it (deleteOpeningInvoices:
// refused, nothing written, while documents not cancelled settle one). One transaction.
void saveAccountOpening(db::Connection& conn, qint64 tranNo, const std::vector<AccountOpeningLine>& lines);

// Deletes the entry's lines and its opening invoices and bills (AgingDr, AgingCr), in one
// transaction; the entry's header stays. While documents not cancelled settle some of its
// invoices or bills, nothing is deleted: vouchers::PostingRefused names each of them.
void deleteAccountOpening(db::Connection& conn, qint64 tranNo);

struct OpeningTotals {
    QString debit;  // DTot: "0.00"
    QString credit; // CTot
    QString difference; // DiffLbl: empty when the shown totals agree
};
OpeningTotals openingTotals(const std::vector<AccountOpeningLine>& lines);

} // namespace years

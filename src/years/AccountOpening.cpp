/*
 * Moves the opening entry's ledger lines between SubTransactions and the account grid. Reading
 * gives lines whose serial ties them to their stored rows, and saving relies on that serial to
 * tell a changed line from a new or dropped one. Saving and deleting each hold one transaction and
 * deal with the opening invoices and bills before the ledger lines, so a refusal there comes
 * before any line is touched. The totals are worked out from the lines in memory, without the
 * database.
 */
#include "years/AccountOpening.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Value.h"
#include "platform/text/Format.h"
#include "years/OpeningInvoices.h"

#include <QSet>

namespace years {

namespace {
const QString BroughtForward = QStringLiteral("Balance Brought Forward");

// An empty amount becomes a null value, not 0, so a side left blank stays blank in the table;
// otherwise the raw integer of the money is stored.
QVariant amountValue(const std::optional<text::Money>& m)
{
    return m ? QVariant::fromValue<qlonglong>(m->raw()) : QVariant();
}
} // namespace

// The inner join leaves out accounts whose Level1ID matches no main type.
int accountCount(db::Connection& conn)
{
    return int(db::value::toInteger(conn.scalar(QStringLiteral(
        "SELECT COUNT(AccLevel3.AccCode) FROM AccLevel1 INNER JOIN AccLevel3 ON AccLevel1.TypeID = AccLevel3.Level1ID"))));
}

std::vector<AccountOpeningLine> readAccountOpening(db::Connection& conn, qint64 tranNo)
{
    const db::ResultSet rs = conn.select(QStringLiteral("SELECT Serial, AccCode, AccName, \"Desc\", Debit, Credit "
                                                        "FROM SubTransactions WHERE TranNo = ? ORDER BY Serial"),
                                         {tranNo});
    std::vector<AccountOpeningLine> out;
    out.reserve(rs.rows.size());
    for (const auto& r : rs.rows) {
        AccountOpeningLine l;
        l.serial = db::value::toInteger(r[0]);
        l.accCode = db::value::toInteger(r[1]);
        l.accName = db::value::toText(r[2]);
        l.desc = db::value::toText(r[3]);
        // A null column leaves the amount unset, which keeps it distinct from a stored 0 when the
        // line is saved again.
        if (!db::value::isNull(r[4]))
            l.debit = db::value::toMoney(r[4]);
        if (!db::value::isNull(r[5]))
            l.credit = db::value::toMoney(r[5]);
        out.push_back(l);
    }
    return out;
}

void saveAccountOpening(db::Connection& conn, qint64 tranNo, const std::vector<AccountOpeningLine>& lines)
{
    db::Transaction tx(conn);
    // A party's opening invoices and bills make up its line's amount: when no line of the
    // party stays, they go with it, or the save is refused while documents settle them.
    QSet<qint64> staying;
    for (const AccountOpeningLine& l : lines)
        if (l.accCode != 0)
            staying.insert(l.accCode);
    std::vector<qint64> gone;
    // UNION names a party once even when it has both invoices and bills in the entry.
    for (const auto& r : conn.select(QStringLiteral("SELECT PartyCode FROM AgingDr WHERE TranNo = ? "
                                                    "UNION SELECT PartyCode FROM AgingCr WHERE TranNo = ?"),
                                     {tranNo, tranNo})
                             .rows)
        if (!staying.contains(db::value::toInteger(r.at(0))))
            gone.push_back(db::value::toInteger(r.at(0)));
    if (!gone.empty())
        deleteOpeningInvoices(conn, tranNo, gone);

    db::Recordset rs = db::Recordset::open(
        conn, QStringLiteral("SELECT * FROM SubTransactions WHERE TranNo = ? ORDER BY Serial"), {tranNo},
        db::EditTarget{QStringLiteral("SubTransactions"), {QStringLiteral("Serial")}}, db::WriteMode::Batch);
    // A stored line whose account was cleared in the grid is not kept, so the loop below removes
    // it.
    QSet<qint64> kept;
    for (const AccountOpeningLine& l : lines)
        if (l.accCode != 0 && l.serial != 0)
            kept.insert(l.serial);
    // Removing a row already brings up the following one, so next() is called only after a kept
    // row; calling it after both would skip rows unchecked.
    for (bool more = rs.first(); more;) {
        if (!kept.contains(db::value::toInteger(rs.value("Serial")))) {
            rs.remove();
            more = !rs.isEof();
        } else {
            more = rs.next();
        }
    }
    QSet<qint64> written;
    for (const AccountOpeningLine& l : lines) {
        if (l.accCode == 0)
            continue;
        // Each stored row is taken by one line at most: if two lines carry serial 5, the first
        // updates row 5 and the second is added as a new row, as is a line whose serial is no
        // longer found.
        if (l.serial != 0 && !written.contains(l.serial) && rs.find("Serial", l.serial, db::Recordset::FindFrom::First)) {
            written.insert(l.serial);
            // A line as stored is left as it is: only what was typed is written.
            const auto same = [&](const char* column, const QVariant& v) {
                // Nulls are compared apart from the text, so a blank amount and a 0 count as
                // different.
                return rs.value(column).isNull() == v.isNull() && db::value::toText(rs.value(column)) == db::value::toText(v);
            };
            if (same("AccCode", l.accCode) && same("AccName", l.accName) && same("Desc", BroughtForward)
                && same("Debit", amountValue(l.debit)) && same("Credit", amountValue(l.credit)))
                continue;
        } else {
            rs.addNew();
        }
        rs.setValue("TranNo", tranNo);
        rs.setValue("AccCode", l.accCode);
        rs.setValue("AccName", l.accName);
        rs.setValue("Desc", BroughtForward);
        rs.setValue("Debit", amountValue(l.debit));
        rs.setValue("Credit", amountValue(l.credit));
        rs.update();
    }
    // The batch has to be sent before the commit, or the edits gathered above would not be part of
    // the transaction.
    rs.updateBatch();
    tx.commit();
}

void deleteAccountOpening(db::Connection& conn, qint64 tranNo)
{
    db::Transaction tx(conn);
    deleteOpeningInvoices(conn, tranNo);
    conn.execute(QStringLiteral("DELETE FROM SubTransactions WHERE TranNo = ?"), {tranNo});
    tx.commit();
}

OpeningTotals openingTotals(const std::vector<AccountOpeningLine>& lines)
{
    text::Money debit;
    text::Money credit;
    for (const AccountOpeningLine& l : lines) {
        if (l.debit)
            debit += *l.debit;
        if (l.credit)
            credit += *l.credit;
    }
    OpeningTotals t;
    t.debit = text::formatNumber(debit, u"0.00");
    t.credit = text::formatNumber(credit, u"0.00");
    // The totals are compared as shown: 10.006 against 10.004 reads 10.01 and 10.00, a difference
    // of 0.01, where the unrounded 0.002 would print as 0.00.
    if (t.debit != t.credit) {
        // The difference of the totals as shown, to the cent.
        const text::Money shownDebit = debit.rounded(2, text::Rounding::HalfAwayFromZero);
        const text::Money shownCredit = credit.rounded(2, text::Rounding::HalfAwayFromZero);
        t.difference = QStringLiteral("There is a difference of Rs. ")
            + text::formatNumber((shownDebit - shownCredit).abs(), u"0.00") + QStringLiteral(" in totals.");
    }
    return t;
}

} // namespace years

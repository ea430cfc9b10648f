#include "years/OpeningInvoices.h"

#include "db/Database.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/text/AmountInput.h"

#include <QSet>
#include <QStringList>

namespace years {

namespace {

QString tableOf(OpeningSide side)
{
    return side == OpeningSide::Payables ? QStringLiteral("AgingCr") : QStringLiteral("AgingDr");
}

bool filled(const OpeningInvoice& r)
{
    return !r.number.isEmpty() && r.date.isValid();
}

} // namespace

std::vector<OpeningInvoice> readOpeningInvoices(db::Connection& conn, OpeningSide side, qint64 tranNo,
                                                qint64 partyCode)
{
    const QString number = side == OpeningSide::Payables ? QStringLiteral("VendorInvNo") : QStringLiteral("DocNo");
    const db::ResultSet rs = conn.select(
        QStringLiteral("SELECT Serial, %1, TranDate, TrAmount FROM %2 WHERE TranNo = ? AND PartyCode = ? ORDER BY Serial")
            .arg(number, tableOf(side)),
        {tranNo, partyCode});
    std::vector<OpeningInvoice> out;
    for (const auto& r : rs.rows)
        out.push_back({db::value::toInteger(r[0]), db::value::toText(r[1]), db::value::toDate(r[2]),
                       db::value::toMoney(r[3])});
    return out;
}

bool validInvoiceNumber(OpeningSide side, const QString& text)
{
    if (side == OpeningSide::Payables)
        return text.size() <= 250;
    const auto v = text::numericValue(text);
    return v && *v <= 99999999;
}

std::optional<QDate> invoiceDate(const QString& text)
{
    for (const char* f : {"dd-MM-yyyy", "d-M-yyyy", "yyyy-MM-dd", "dd/MM/yyyy", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(text.trimmed(), QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

bool validInvoiceAmount(const QString& text)
{
    const auto v = text::numericAmount(text);
    return v && *v <= text::Money::units(99999999);
}

SavedOpeningInvoices saveOpeningInvoices(db::Connection& conn, OpeningSide side, qint64 tranNo, int fyid,
                                         const PartyLine& line, const std::vector<OpeningInvoice>& rows)
{
    const bool payables = side == OpeningSide::Payables;
    const QString table = tableOf(side);
    db::Transaction tx(conn);
    QSet<qint64> kept;
    for (const OpeningInvoice& r : rows)
        if (filled(r) && r.serial != 0)
            kept.insert(r.serial);
    for (const auto& stored : conn.select(QStringLiteral("SELECT Serial FROM %1 WHERE TranNo = ? AND PartyCode = ?")
                                              .arg(table),
                                          {tranNo, line.accCode}).rows) {
        const qint64 serial = db::value::toInteger(stored[0]);
        if (!kept.contains(serial))
            conn.execute(QStringLiteral("DELETE FROM %1 WHERE Serial = ?").arg(table), {serial});
    }
    SavedOpeningInvoices saved;
    for (const OpeningInvoice& r : rows) {
        if (!filled(r))
            continue;
        const text::Money amount = r.amount.value_or(text::Money());
        saved.total += amount;
        const QVariant docNo = payables ? QVariant(1) : QVariant(qint64(text::numericValue(r.number).value_or(0)));
        db::Params values{tranNo, docNo, docNo, r.date, r.date, line.accCode, QVariant::fromValue(amount), fyid};
        QStringList columns{QStringLiteral("TranNo"), QStringLiteral("DocNo"), QStringLiteral("DocNo2"),
                            QStringLiteral("TranDate"), QStringLiteral("TranDate2"), QStringLiteral("PartyCode"),
                            QStringLiteral("TrAmount"), QStringLiteral("FYID")};
        if (payables) {
            columns << QStringLiteral("VendorInvNo");
            values << r.number;
        }
        // The opening entry's kind with every settlement column at 0.
        const QString fixed = QStringLiteral("TranType = %1, \"Return\" = 0, Payment = 0, WHTaxRt = 0, WHTax = 0, "
                                             "AdvAdj = 0, Discount = 0, TotPayment = 0")
                                  .arg(int(appdb::YearEntryKind::Opening));
        if (kept.contains(r.serial)) {
            QStringList sets;
            for (const QString& c : columns)
                sets << c + QStringLiteral(" = ?");
            values << r.serial;
            conn.execute(QStringLiteral("UPDATE %1 SET %2, %3 WHERE Serial = ?")
                             .arg(table, sets.join(QStringLiteral(", ")), fixed),
                         values);
            kept.remove(r.serial); // a row shown twice is written once
        } else {
            conn.execute(QStringLiteral("INSERT INTO %1 (%2, TranType, \"Return\", Payment, WHTaxRt, WHTax, AdvAdj, "
                                        "Discount, TotPayment) VALUES (%3, %4, 0, 0, 0, 0, 0, 0, 0)")
                             .arg(table, columns.join(QStringLiteral(", ")),
                                  QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")),
                                  QString::number(int(appdb::YearEntryKind::Opening))),
                         values);
        }
    }
    // The party's own opening line carries the total, so no aging row is stored without it.
    const QString side2 = payables ? QStringLiteral("Credit") : QStringLiteral("Debit");
    const int updated = line.serial == 0
        ? 0
        : conn.execute(QStringLiteral("UPDATE SubTransactions SET %1 = ? WHERE Serial = ? AND TranNo = ?").arg(side2),
                       {QVariant::fromValue(saved.total), line.serial, tranNo});
    if (updated == 1) {
        saved.lineSerial = line.serial;
    } else {
        conn.execute(QStringLiteral("INSERT INTO SubTransactions (TranNo, AccCode, AccName, \"Desc\", %1) "
                                    "VALUES (?, ?, ?, 'Balance Brought Forward', ?)").arg(side2),
                     {tranNo, line.accCode, line.accName, QVariant::fromValue(saved.total)});
        saved.lineSerial = conn.lastInsertId();
    }
    tx.commit();
    return saved;
}

} // namespace years

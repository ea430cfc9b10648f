// Saving settling documents on the large book beside 20,000 open invoices carried into the
// year's opening entry (numbers shared among customers, as last year's are): what a receipt's
// rows and a credit note name is judged inside the save's transaction against every party's
// invoices, so its cost must not grow with the carried ones.

#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "vouchers/cashbank/CashBankRules.h"
#include "vouchers/common/DocumentKind.h"
#include "vouchers/common/Posting.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int Carried = 20000;
constexpr int Rows = 50;

// The year's opening entry with the carried invoices, written once (a reused book keeps them):
// 50 consecutive rows a customer, serials 1 to 2,500 again and again (each held by eight
// customers), a serial's date the same for every customer that holds it.
void carryInvoices(db::Connection& conn, int fyid)
{
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM AgingDr WHERE FYID = ? AND TranType = 11"), {fyid}).toLongLong() >=
        Carried)
        return;
    db::Transaction tx(conn);
    QVariant opening =
        conn.scalar(QStringLiteral("SELECT TranNo FROM Transactions WHERE fyid = ? AND TranType = 11 LIMIT 1"), {fyid});
    if (opening.isNull()) {
        conn.execute(QStringLiteral("INSERT INTO Transactions (DocNo, TranDate, TranType, fyid) VALUES (1, '2026-06-30', 11, ?)"),
                     {fyid});
        opening = conn.lastInsertId();
    }
    conn.execute(
        QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < ?1 - 1), "
                       "p(n) AS (SELECT COUNT(*) FROM AccLevel3 WHERE AccCode BETWEEN 12001002 AND 12001999) "
                       "INSERT INTO AgingDr (TranNo, DocNo, TranDate, DocNo2, TranDate2, PartyCode, TranType, TrAmount, FYID) "
                       "SELECT ?2, 1 + i % 2500, date('2026-06-30', '-' || ((1 + i % 2500) % 300) || ' days'), "
                       "1 + i % 2500, date('2026-06-30', '-' || ((1 + i % 2500) % 300) || ' days'), "
                       "12001002 + (i / ?3) % n, 11, 50000000, ?4 FROM s, p"),
        {Carried, opening, Rows, fyid});
    tx.commit();
}

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Best of five saves of a new document each.
template <typename Make>
double bestSave(db::Connection& conn, const vouchers::DocumentKind& kind, Make make)
{
    double best = 1e18;
    for (int run = 0; run < 5; ++run) {
        const vouchers::PostedDocument doc = make();
        QElapsedTimer t;
        t.start();
        vouchers::postDocument(conn, kind, doc);
        best = std::min(best, ms(t));
    }
    return best;
}

// A settling row of document `docNo` of `kind` naming the carried invoice `named` (serial, date).
vouchers::AgingLine rowNaming(const std::vector<QVariant>& named, const vouchers::DocumentKind& kind, qint64 docNo,
                              qint64 customer, int fyid, const QDate& today)
{
    vouchers::AgingLine a;
    a.docNo = db::value::toInteger(named.at(0));
    a.tranDate = db::value::toDate(named.at(1));
    a.docNo2 = docNo;
    a.tranDate2 = today;
    a.partyCode = customer;
    a.tranType = kind.tranType;
    a.fyid = fyid;
    return a;
}

vouchers::DocumentHeader headerOf(int tranType, qint64 docNo, qint64 party, int fyid, const QDate& today)
{
    vouchers::DocumentHeader h;
    h.docNo = docNo;
    h.tranDate = h.dueDate = today;
    h.tranType = tranType;
    h.partyCode = h.partyCode2 = party;
    h.locationFrom = h.locationTo = 1;
    h.fyid = fyid;
    h.user = 1;
    h.time = QDateTime(today, QTime(12, 0));
    return h;
}

} // namespace

// The best of five saves of a 50-row receipt and of a 50-line credit note of `customer`, each
// naming its carried invoices, in ms.
std::pair<double, double> savingBesideCarriedInvoices(db::Connection& conn, int fyid, qint64 customer,
                                                      const QDate& today)
{
    carryInvoices(conn, fyid);
    const db::ResultSet named = conn.select(
        QStringLiteral("SELECT DocNo, TranDate FROM AgingDr WHERE FYID = ? AND TranType = 11 AND PartyCode = ? "
                       "ORDER BY Serial LIMIT ?"),
        {fyid, customer, Rows});
    const text::Money each = text::Money::units(10);
    const vouchers::DocumentKind& receiptKind = *vouchers::customerReceipts().kind;
    int docNo = 900000;
    const double receipt = bestSave(conn, receiptKind, [&] {
        vouchers::PostedDocument d;
        d.header = headerOf(receiptKind.tranType, ++docNo, customer, fyid, today);
        text::Money total;
        for (const auto& r : named.rows) {
            vouchers::AgingLine a = rowNaming(r, receiptKind, docNo, customer, fyid, today);
            a.payment = a.totPayment = each;
            d.aging.push_back(a);
            total += each;
        }
        d.header.trAmount = total;
        d.ledger = {{10001001, QStringLiteral("Cash"), QStringLiteral("Receipt"), true, total},
                    {customer, QStringLiteral("Customer"), QStringLiteral("Receipt"), false, total}};
        return d;
    });
    const vouchers::DocumentKind& noteKind = vouchers::saleReturnKind();
    const double note = bestSave(conn, noteKind, [&] {
        vouchers::PostedDocument d;
        d.header = headerOf(noteKind.tranType, ++docNo, customer, fyid, today);
        text::Money total;
        for (int i = 0; i < Rows; ++i) {
            vouchers::StockLine l;
            l.itemCode = QStringLiteral("B%1").arg(i * 17 + 2, 4, 10, QLatin1Char('0'));
            l.itemName = QStringLiteral("Bench item");
            l.quantity = l.crtn = 1;
            l.unit = QStringLiteral("Crtns");
            l.rate = l.grossAmt = l.itemValue = text::Money::units(2);
            l.packPcs = 12;
            total += l.itemValue;
            d.lines.push_back(l);
        }
        d.header.trAmount = d.header.balance = total;
        const auto& first = named.rows.front();
        d.header.d1 = QString::number(db::value::toInteger(first.at(0)));
        vouchers::AgingLine a = rowNaming(first, noteKind, docNo, customer, fyid, today);
        a.returned = a.totPayment = total;
        d.aging.push_back(a);
        d.ledger = {{vouchers::DefaultSalesAccount, QStringLiteral("Sale returns"), QStringLiteral("Return"), true, total},
                    {customer, QStringLiteral("Customer"), QStringLiteral("Return"), false, total}};
        return d;
    });
    return {receipt, note};
}

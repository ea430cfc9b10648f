// Saving settling documents on the large book beside 20,000 open invoices carried into the
// year's opening entry (numbers shared among customers, as last year's are): what a receipt's
// rows and a credit note name is judged inside the save's transaction against every party's
// invoices, so its cost must not grow with the carried ones.

#include "LargeBookBenchIdle.h"
#include "fixtures/BenchTimes.h"

#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "shell/Parent.h"
#include "vouchers/cashbank/AgingGrid.h"
#include "vouchers/cashbank/BankReceipts.h"
#include "vouchers/cashbank/CashBankRules.h"
#include "vouchers/common/OpenDocuments.h"
#include "vouchers/common/DocumentKind.h"
#include "vouchers/common/Posting.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using fixtures::ms;

constexpr int Carried = 20000;
constexpr int Rows = 50;

// The year's opening entry, written once with what `insert` carries into `table` (a reused book
// keeps it): `insert` the rest of an INSERT statement of Carried rows, ?1 their count, ?2 the
// opening entry's TranNo, ?3 the rows a party, ?4 the year.
void carryIntoOpening(db::Connection& conn, int fyid, const QString& table, const QString& insert)
{
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE FYID = ? AND TranType = 11"),
                    {fyid})
            .toLongLong() >= Carried)
        return;
    db::Transaction tx(conn);
    QVariant opening =
        conn.scalar(QStringLiteral("SELECT TranNo FROM Transactions WHERE fyid = ? AND TranType = 11 LIMIT 1"), {fyid});
    if (opening.isNull()) {
        conn.execute(QStringLiteral("INSERT INTO Transactions (DocNo, TranDate, TranType, fyid) VALUES (1, '2026-06-30', 11, ?)"),
                     {fyid});
        opening = conn.lastInsertId();
    }
    conn.execute(QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < ?1 - 1) ") +
                     insert,
                 {Carried, opening, Rows, fyid});
    tx.commit();
}

// The carried invoices: 50 consecutive rows a customer, serials 1 to 2,500 again and again (each
// held by eight customers), a serial's date the same for every customer that holds it.
void carryInvoices(db::Connection& conn, int fyid)
{
    carryIntoOpening(
        conn, fyid, QStringLiteral("AgingDr"),
        QStringLiteral(", p(n) AS (SELECT COUNT(*) FROM AccLevel3 WHERE AccCode BETWEEN 12001002 AND 12001999) "
                       "INSERT INTO AgingDr (TranNo, DocNo, TranDate, DocNo2, TranDate2, PartyCode, TranType, TrAmount, FYID) "
                       "SELECT ?2, 1 + i % 2500, date('2026-06-30', '-' || ((1 + i % 2500) % 300) || ' days'), "
                       "1 + i % 2500, date('2026-06-30', '-' || ((1 + i % 2500) % 300) || ' days'), "
                       "12001002 + (i / ?3) % n, 11, 50000000, ?4 FROM s, p"));
}

// Every supplier's carried bills: 50 a supplier, every one No. 1 of 30-06-2026 (as Vendor
// Pending Bills carries them), told apart by their vendor invoice numbers.
void carryBillsNo1(db::Connection& conn, int fyid)
{
    carryIntoOpening(
        conn, fyid, QStringLiteral("AgingCr"),
        QStringLiteral(", p(n) AS (SELECT COUNT(*) FROM AccLevel3 WHERE AccCode BETWEEN 21001002 AND 21001999) "
                       "INSERT INTO AgingCr (TranNo, DocNo, TranDate, DocNo2, TranDate2, PartyCode, TranType, TrAmount, "
                       "FYID, VendorInvNo) "
                       "SELECT ?2, 1, '2026-06-30', 1, '2026-06-30', 21001002 + (i / ?3) % n, 11, 50000000, ?4, "
                       "'VI-' || i FROM s, p"));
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


// A key typed into whatever has the keyboard, as a user types.
void typeKeys(const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

// A cell of the payment's settlement grid typed as a user types it: reached by Enter from the
// cell before, opened by F2, its text selected and typed over key by key, Enter; the program's
// deferred work left to its own countdowns.
bool typePaymentCell(vouchers::CashBankForm& form, int row, int column, const QString& text)
{
    if (!bench::enterTo(form.Grid, row, column))
        return false;
    QTest::keyClick(form.Grid, Qt::Key_F2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    typeKeys(text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    return true;
}

// Five saves through the vendor payment window of a 50-row payment of `vendor` settling its 50
// carried bills, all No. 1 of one day: the bank and the vendor typed, each row's vendor invoice
// number and total typed into the grid by keys (not timed), then Ctrl+S and the time the program
// worked until it was idle again, its deferred work on its own countdowns: the slower of the
// first save and the median of the five; beside plain SQL reading those bills once. In ms.
std::pair<double, double> savingPaymentOnBillsNo1(shell::Parent& parent, db::Connection& conn, int fyid, qint64 vendor)
{
    carryBillsNo1(conn, fyid);
    // The code boxes find their accounts in the shared list, read now as the main window reads it.
    parent.AccTimer.arm();
    parent.AccTimer.fireNow();
    vouchers::CashBankForm form(parent, vouchers::vendorPayments());
    form.show();
    QApplication::setActiveWindow(&form);
    const std::vector<ui::DeferredTimer*> work{&parent.AccTimer, &parent.InvTimer, &parent.CostTimer};
    bench::untilSettled([] {}, work);
    std::vector<double> saves;
    for (int run = 0; run < 5; ++run) {
        std::vector<QString> bills;
        for (const vouchers::AgingBalance& bill :
             vouchers::openDocuments(conn, vouchers::AgingLedger::Payables, fyid, vendor))
            if (bill.docNo == 1 && bills.size() < std::size_t(Rows))
                bills.push_back(bill.vendorInvNo);
        for (auto [box, text] : {std::pair{form.BankCode, QStringLiteral("10001001")},
                                 std::pair{form.PartyCode, QString::number(vendor)}}) {
            box->setFocus();
            box->selectAll();
            typeKeys(text);
            bench::untilSettled([] {}, work);
        }
        // A click on the first row's cell, then every row typed through by Enter.
        form.Grid->setFocus();
        QTest::mouseClick(form.Grid->viewport(), Qt::LeftButton, {},
                          form.Grid->visualRect(form.settlement()->index(0, vouchers::AgingDocNoCol)).center());
        for (int i = 0; i < int(bills.size()); ++i) {
            if (!typePaymentCell(form, i, vouchers::AgingDocNoCol, bills[std::size_t(i)])
                || !typePaymentCell(form, i, vouchers::AgingTotalCol, QStringLiteral("10")))
                break;
        }
        int typed = 0;
        for (const vouchers::SettlementRow& r : form.settlement()->rows())
            typed += r.payment == text::Money::units(10) ? 1 : 0;
        const qint64 before = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 28")).toLongLong();
        // The user's pause before Ctrl+S: what the typing armed runs on its own.
        bench::untilSettled([] {}, work);
        // The time the program worked from Ctrl+S until idle, its deferred work on its own
        // countdowns; the first save counts as any other.
        saves.push_back(bench::untilSettled(
            [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier); }, work).busy);
        if (typed != Rows ||
            conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 28")).toLongLong() != before + 1) {
            std::printf("the 50-row payment was not saved (%d rows typed)\n", typed);
            return {1e18, 0};
        }
    }
    const double window = std::max(saves.front(), bench::median(saves));
    std::printf("(the five saves, ms:");
    for (double s : saves)
        std::printf(" %.1f", s);
    std::printf(")\n");
    double plain = 1e18;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        conn.forEachRow(QStringLiteral("SELECT VendorInvNo, TrAmount FROM AgingCr WHERE PartyCode = ? AND DocNo = 1 "
                                       "AND TranDate = '2026-06-30' AND FYID = ?"),
                        {vendor, fyid}, [](const std::vector<QVariant>&) { return true; });
        plain = std::min(plain, ms(t));
    }
    return {window, plain};
}

// `count` payments of `vendor` saved as the window saves them (through the posting, each in its
// own transaction), each settling ten on every one of its 50 carried bills No. 1, as the timed
// ones do: the vendor's history of payments on them, grown.
void addPaymentsOnBillsNo1(db::Connection& conn, int fyid, qint64 vendor, int count, const QDate& today)
{
    carryBillsNo1(conn, fyid);
    std::vector<QString> bills;
    for (const auto& r : conn.select(QStringLiteral("SELECT VendorInvNo FROM AgingCr WHERE PartyCode = ? AND DocNo = 1 "
                                                    "AND FYID = ? AND TranType = 11 ORDER BY Serial LIMIT ?"),
                                     {vendor, fyid, Rows})
                             .rows)
        bills.push_back(db::value::toText(r.at(0)));
    const vouchers::DocumentKind& kind = *vouchers::vendorPayments().kind;
    qint64 docNo = conn.scalar(QStringLiteral("SELECT IFNULL(MAX(DocNo), 0) FROM Transactions WHERE TranType = ? AND fyid = ?"),
                               {kind.tranType, fyid})
                       .toLongLong();
    const text::Money each = text::Money::units(10);
    for (int p = 0; p < count; ++p) {
        vouchers::PostedDocument d;
        d.header = headerOf(kind.tranType, ++docNo, vendor, fyid, today);
        text::Money total;
        for (const QString& bill : bills) {
            vouchers::AgingLine a;
            a.docNo = 1;
            a.tranDate = QDate(2026, 6, 30);
            a.vendorInvNo = bill;
            a.docNo2 = docNo;
            a.tranDate2 = today;
            a.partyCode = vendor;
            a.tranType = kind.tranType;
            a.fyid = fyid;
            a.payment = a.totPayment = each;
            d.aging.push_back(a);
            total += each;
        }
        d.header.trAmount = total;
        d.ledger = {{vendor, QStringLiteral("Vendor"), QStringLiteral("Payment"), true, total},
                    {10001001, QStringLiteral("Cash"), QStringLiteral("Payment"), false, total}};
        vouchers::postDocument(conn, kind, d);
    }
}

/*
 * Gives each test a database of its own with a few parties already in it, and turns short calls
 * into documents with matching aging rows. invoice() and bill() write what is owed; settle()
 * writes what was paid against it, tied to the invoice by number, date and party and not by
 * TranNo. Nothing checks that the invoice exists, so a test must pass the same values to both
 * calls. rows() and plan() then run a report statement on that database and turn the result into
 * text lines that can be compared whole.
 */
#pragma once
// A small book of customers, vendors and employees, with helpers that write invoices, bills and
// their settlements as the entry forms write their documents and aging rows. Today is the
// fixture's (12 December 2026), financial year 1 (1 July 2026 to 30 June 2027).

#include "fixtures/TestDatabase.h"
#include "platform/db/Value.h"
#include "platform/text/Format.h"
#include "reports/receivables/ReceivableRules.h"

#include <QStringList>

#include <gtest/gtest.h>

class ReceivablesBook {
public:
    using Money = text::Money;

    // The parsed result is dereferenced straight away, so the text must be a valid amount.
    static Money amount(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

    // Order matters: an account needs the code of its sub type, and an employee must exist before
    // an account can name one. Bilal and both vendors are left without an employee, which tests
    // rely on to see a dash or 0.
    ReceivablesBook()
    {
        local = db.addSubType(120, QStringLiteral("Local Customers"));
        exporters = db.addSubType(120, QStringLiteral("Export Customers"));
        ahmed = db.addAccount(local, QStringLiteral("Ahmed Traders"));
        bilal = db.addAccount(local, QStringLiteral("Bilal Stores"));
        crescent = db.addAccount(exporters, QStringLiteral("Crescent Exports"));
        suppliers = db.addSubType(210, QStringLiteral("Local Vendors"));
        zeta = db.addAccount(suppliers, QStringLiteral("Zeta Supplies"));
        omega = db.addAccount(suppliers, QStringLiteral("Omega Mills"));
        kamran = addEmployee(QStringLiteral("Kamran"));
        nadia = addEmployee(QStringLiteral("Nadia"));
        setAccountEmployee(ahmed, kamran);
        setAccountEmployee(crescent, nadia);
    }

    qint64 addEmployee(const QString& name)
    {
        db.conn().execute(QStringLiteral("INSERT INTO Employees (EmpName) VALUES (?)"), {name});
        // Must directly follow the insert on the same connection, as another insert in between
        // would change the id.
        return db.conn().lastInsertId();
    }

    // Sets the employee of the account, which is separate from the employee a document carries.
    // Some statements read one and some the other, so a test has to set the one it means to check.
    void setAccountEmployee(qint64 account, qint64 emp)
    {
        db.conn().execute(QStringLiteral("UPDATE AccLevel3 SET EmpID = ? WHERE AccCode = ?"), {emp, account});
    }

    // An invoice (kind 32, or 11/31) or a bill (22, or 11/21) and its own aging row.
    qint64 invoice(int kind, qint64 docNo, qint64 party, const QDate& date, const QDate& due, Money total,
                   Money paid = {}, qint64 emp = 0, int fyid = 1)
    {
        fixtures::Document d;
        d.tranType = kind;
        d.docNo = docNo;
        d.date = date;
        d.dueDate = due;
        d.partyCode = party;
        d.amount = total;
        d.received = paid;
        d.empId = int(emp);
        d.fyid = fyid;
        // The document goes first because its aging row needs the TranNo it is given.
        const qint64 tranNo = db.addDocument(d);
        fixtures::AgingRow r;
        r.tranNo = tranNo;
        r.docNo = docNo;
        r.tranDate = date;
        r.partyCode = party;
        r.tranType = kind;
        r.trAmount = total;
        // Money paid at the sale goes into the invoice's own aging row, in the payment and in the
        // total settled, with no separate settlement row. An invoice of 500.00 with 500.00 paid
        // has nothing left to collect.
        r.payment = paid;
        r.totPayment = paid;
        r.fyid = fyid;
        db.addAgingDr(r);
        return tranNo;
    }

    qint64 bill(int kind, qint64 docNo, const QString& vendorInvNo, qint64 party, const QDate& date, const QDate& due,
                Money total, qint64 emp = 0)
    {
        fixtures::Document d;
        d.tranType = kind;
        d.docNo = docNo;
        d.date = date;
        d.dueDate = due;
        d.partyCode = party;
        d.amount = total;
        d.empId = int(emp);
        const qint64 tranNo = db.addDocument(d);
        // The bill's aging row goes to AgingCr and carries the vendor's invoice number, which the
        // document itself is not given here.
        db.addAgingCr(tranNo, party, kind, docNo, vendorInvNo, date, total);
        return tranNo;
    }

    // Tests fill this by position and all fields have one type, so a changed order would still
    // compile and book amounts under the wrong kind.
    struct Settlement {
        Money payment{};
        Money returned{};
        Money whTax{};
        Money advAdj{};
        Money discount{};
    };

    // A receipt (38), return (35), payment (28) or purchase return (25) settling one invoice:
    // its document and its aging row (in AgingCr for kinds 25 and 28).
    qint64 settle(int kind, qint64 docNo, const QDate& date, qint64 party, qint64 invoiceNo, const QDate& invoiceDate,
                  const Settlement& s, bool cancelled = false, qint64 emp = 0, const QString& vendorInvNo = {},
                  int fyid = 1)
    {
        fixtures::Document d;
        d.tranType = kind;
        d.docNo = docNo;
        d.date = date;
        d.partyCode = party;
        // The document holds only the money that changed hands. Returns, tax, advances and
        // discounts are recorded in the aging row alone.
        d.amount = s.payment;
        d.received = s.payment;
        d.cancelled = cancelled;
        d.empId = int(emp);
        d.fyid = fyid;
        const qint64 tranNo = db.addDocument(d);
        fixtures::AgingRow r;
        r.tranNo = tranNo;
        // DocNo and TranDate are those of the invoice being settled, while DocNo2 and TranDate2
        // are the settlement's own. Swapping the pairs would detach the settlement from its
        // invoice.
        r.docNo = invoiceNo;
        r.tranDate = invoiceDate;
        r.docNo2 = docNo;
        r.tranDate2 = date;
        r.partyCode = party;
        r.tranType = kind;
        r.payment = s.payment;
        r.returned = s.returned;
        r.whTax = s.whTax;
        r.advAdj = s.advAdj;
        r.discount = s.discount;
        // All five kinds reduce the balance. In the worked example this is 1200.00 + 60.00 + 40.00
        // = 1300.00.
        r.totPayment = s.payment + s.returned + s.whTax + s.advAdj + s.discount;
        r.vendorInvNo = vendorInvNo;
        r.fyid = fyid;
        if (kind == 25 || kind == 28)
            db.addAgingCr(r);
        else
            db.addAgingDr(r);
        return tranNo;
    }

    // The worked example: invoice 1 of Ahmed Traders for 3000.00 dated 7 November and due 25
    // days before today; receipt 1 settles 1200.00 with 60.00 withholding tax and 40.00
    // discount; receipt 2 of 500.00 is cancelled.
    void writeWorkedExample()
    {
        invoiceTranNo = invoice(32, 1, ahmed, QDate(2026, 11, 7), QDate(2026, 11, 17), amount("3000"));
        receiptTranNo = settle(38, 1, QDate(2026, 12, 1), ahmed, 1, QDate(2026, 11, 7),
                               {amount("1200"), {}, amount("60"), {}, amount("40")});
        settle(38, 2, QDate(2026, 12, 5), ahmed, 1, QDate(2026, 11, 7), {amount("500")}, true);
    }

    // The rows of a statement, each as the named columns' texts joined by " | ": amounts (of
    // `moneyColumns`) in "0.00;(0.00)", a NULL as "-".
    QStringList rows(const reports::ReportQuery& q, const QStringList& columns,
                     const QStringList& moneyColumns = {})
    {
        const db::ResultSet rs = db.conn().select(q.sql, q.params);
        QStringList out;
        for (const auto& row : rs.rows) {
            QStringList cells;
            for (const QString& name : columns) {
                const int i = int(rs.columns.indexOf(name));
                // A column the statement doesn't return fails the test but doesn't stop it; its
                // cell is skipped so that the row is not indexed with -1.
                EXPECT_GE(i, 0) << name.toStdString();
                if (i < 0)
                    continue;
                const QVariant& v = row[size_t(i)];
                // NULL is tested before the money format, so a missing amount shows as a dash and
                // stays distinct from 0.00.
                if (db::value::isNull(v))
                    cells << QStringLiteral("-");
                else if (moneyColumns.contains(name))
                    cells << text::formatNumber(db::value::toMoney(v), u"0.00;(0.00)");
                else
                    cells << db::value::toText(v);
            }
            out << cells.join(QStringLiteral(" | "));
        }
        return out;
    }

    // The query plan, one detail per line.
    QStringList plan(const reports::ReportQuery& q)
    {
        // Explains the statement with its own parameters and without running it. SQLite puts the
        // readable detail in the last column of each plan row.
        const db::ResultSet rs = db.conn().select(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql, q.params);
        QStringList lines;
        for (const auto& row : rs.rows)
            lines << row.back().toString();
        return lines;
    }

    fixtures::TestDatabase db;
    int local = 0;
    int exporters = 0;
    int suppliers = 0;
    qint64 ahmed = 0;
    qint64 bilal = 0;
    qint64 crescent = 0;
    qint64 zeta = 0;
    qint64 omega = 0;
    qint64 kamran = 0;
    qint64 nadia = 0;
    // These two stay 0 until writeWorkedExample() has run.
    qint64 invoiceTranNo = 0;
    qint64 receiptTranNo = 0;
};

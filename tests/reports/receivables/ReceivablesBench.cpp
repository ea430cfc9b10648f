// Times the receivable and payable report windows on a large book: the large book of the
// fixtures (about a million ledger lines) with its sale invoices, receipts and purchase bills
// given parties, due dates and aging rows, then each window opened as the menu opens it (its
// first query) and shown. Run by scripts/bench.sh; not a test.

#include "fixtures/BenchProgram.h"
#include "fixtures/BenchTimes.h"
#include "db/Database.h"
#include "fixtures/LargeBook.h"
#include "platform/db/Connection.h"
#include "platform/text/Clock.h"
#include "platform/ui/ScriptedService.h"
#include "reports/receivables/ReceivableWindows.h"
#include "shell/Parent.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using fixtures::ms;

// Parties, due dates and aging rows for the book's invoices (32), receipts (38) and bills
// (22): each receipt settles half of the invoice written three documents before it.
void addAging(db::Connection& conn, const fixtures::LargeBook& book)
{
    db::Transaction t(conn);
    const qint64 customers = book.lastCustomer - book.firstCustomer + 1;
    conn.execute(QStringLiteral("UPDATE Transactions SET partycode = ? + (DocNo / 6) % ?, "
                                "DueDate = date(TranDate, '+30 days') WHERE TranType IN (32, 38)"),
                 {book.firstCustomer, customers});
    conn.execute(QStringLiteral("UPDATE Transactions SET partycode = 21001002 + (DocNo / 6) % 400, "
                                "DueDate = date(TranDate, '+45 days') WHERE TranType = 22"));
    conn.execute(QStringLiteral(
        "INSERT INTO AgingDr (TranNo, DocNo, TranDate, DocNo2, TranDate2, PartyCode, TranType, TrAmount, FYID) "
        "SELECT TranNo, DocNo, TranDate, DocNo, TranDate, partycode, 32, ((DocNo * 7) % 900 + 100) * 10000, fyid "
        "FROM Transactions WHERE TranType = 32"));
    conn.execute(QStringLiteral(
        "INSERT INTO AgingDr (TranNo, DocNo, TranDate, DocNo2, TranDate2, PartyCode, TranType, Payment, TotPayment, "
        "FYID) SELECT r.TranNo, i.DocNo, i.TranDate, r.DocNo, r.TranDate, r.partycode, 38, "
        "((i.DocNo * 7) % 900 + 100) * 5000, ((i.DocNo * 7) % 900 + 100) * 5000, r.fyid "
        "FROM Transactions AS r INNER JOIN Transactions AS i ON i.TranNo = r.TranNo - 3 "
        "WHERE r.TranType = 38 AND i.TranType = 32"));
    conn.execute(QStringLiteral(
        "INSERT INTO AgingCr (TranNo, DocNo, VendorInvNo, TranDate, DocNo2, TranDate2, PartyCode, TranType, TrAmount, "
        "FYID) SELECT TranNo, DocNo, 'V-' || DocNo, TranDate, DocNo, TranDate, partycode, 22, "
        "((DocNo * 11) % 900 + 100) * 10000, fyid FROM Transactions WHERE TranType = 22"));
    t.commit();
}

} // namespace

int main(int argc, char** argv)
{
    fixtures::BenchProgram program(argc, argv);
    QTemporaryDir dir;
    const QString path = appdb::databasePath(dir.path());
    text::Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(12, 0)));
    {
        QElapsedTimer t;
        t.start();
        const fixtures::LargeBook book = fixtures::buildLargeBook(path);
        db::Connection conn(path);
        addAging(conn, book);
        std::printf("book: %lld ledger lines, %lld receivable and %lld payable aging rows, built in %.0f ms\n",
                    book.lines, conn.scalar(QStringLiteral("SELECT COUNT(*) FROM AgingDr")).toLongLong(),
                    conn.scalar(QStringLiteral("SELECT COUNT(*) FROM AgingCr")).toLongLong(), ms(t));
    }

    shell::Parent parent(path);
    parent.KLVXUser = 1;
    parent.FYID = 1;
    parent.FYStart = QDate(2026, 7, 1);
    parent.FYEnd = QDate(2027, 6, 30);
    parent.MDIForm_Load();
    reports::registerReceivableWindows(parent);
    parent.show();
    const char* windows[] = {"AgingDebtors", "AgingCreditors", "SaleActivityReportInvoice",
                             "PurchaseActivityReportInvoice", "SaleActivityReportParty", "PurchaseActivityReportParty",
                             "ReceiptReport", "PaymentReport"};
    for (const char* name : windows) {
        QElapsedTimer t;
        t.start();
        QWidget* form = parent.openWindow(QString::fromLatin1(name));
        QApplication::processEvents(); // the first page painted
        const auto* grid = form ? form->findChild<QTableView*>() : nullptr;
        std::printf("%-30s opened with %7d rows in %8.1f ms\n", name, grid ? grid->model()->rowCount() : -1, ms(t));
    }
    return 0;
}

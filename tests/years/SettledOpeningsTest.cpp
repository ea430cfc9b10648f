// Opening invoices and bills that documents of the year settle, changed through the accounts
// opening balances window: a new number, date or amount; one invoice on two rows; the row
// deleted; the party's line deleted; the opening balances deleted; the balances imported again. Settlements name an invoice by its number, date,
// party and year, so each change either takes them along or is refused, naming them; after
// every case each party's aging agrees with its ledger in both years.

#include "YearsWindowFixture.h"

#include "fixtures/AgingAgreement.h"
#include "platform/db/Value.h"
#include "platform/text/AmountInput.h"
#include "vouchers/common/AccountLineGrid.h"
#include "vouchers/common/AgingBalance.h"
#include "years/OBInvoices.h"
#include "years/OpeningBalancesAcc.h"
#include "years/OpeningFYInv.h"
#include "years/YearEntries.h"

#include <QComboBox>
#include <QPushButton>

using text::Money;
using yearstest::YearsWindowTest;

namespace {

enum class Side { Customers, Vendors };
enum class Change {
    AsIs,
    Rename,
    Redate,
    Amount,
    RenameOntoAnother,
    TypedTwice,
    RenameOntoMoved,
    DeleteRow,
    DeleteLine,
    DeleteOpening,
    ImportAgain,
    SavedThenImported,
    SavedThenRelettered,
    ImportedAgainThenSaved,
    TypedOnTwoLines,
    RenameOntoADocument,
    StoredTwiceThenDeleteOpening
};

struct Case {
    const char* name;
    Side side;
    bool settled; // documents of the year settle the first invoice or bill (and part of the second)
    Change change;
    const char* message; // the refusal shown; empty when the change is taken
    QStringList aging;   // the side's invoices afterwards: "serial|vendor no.|date|amount|settled|balance"
    int focusedRow = -1; // the dialog's row with the focus after its refusal; -1: not looked at
    QStringList lines{}; // the party's opening lines afterwards, in the grid and as stored: "debit|credit";
                         // empty: not looked at
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// Year 2025-26 ends with two open invoices of City Stores, 23 (105,000.00) and 24 (109,500.00),
// and two open bills of Hill Mills, B-23 (70,000.00) and B-24 (30,000.00); they are imported
// into the logged-in year 2026-27 through the window. A cancelled receipt and a cancelled
// payment of 1,000.00 name the first of each, and settle nothing.
class SettledOpenings : public YearsWindowTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        YearsWindowTest::SetUp();
        opening = entryOf(11);
        customer = db.addAccount(12001, QStringLiteral("City Stores"));
        vendor = db.addAccount(21001, QStringLiteral("Hill Mills"));
        years::saveFinancialYear(db.conn(), {2, QDate(2025, 7, 1), QDate(2026, 6, 30)}, true, 1,
                                 QDateTime(db.today(), QTime(9, 0)));
        invoice(true, 23, {}, QDate(2026, 5, 10), Money::units(105000));
        invoice(true, 24, {}, QDate(2026, 6, 12), Money::units(109500));
        invoice(false, 23, QStringLiteral("B-23"), QDate(2026, 5, 11), Money::units(70000));
        invoice(false, 24, QStringLiteral("B-24"), QDate(2026, 6, 13), Money::units(30000));
        parent->AccTimer.arm();
        parent->AccTimer.fireNow();

        form = open();
        ASSERT_TRUE(form);
        importBalances();
        ASSERT_EQ(svc.unansweredQuestions(), 0);

        const Case& c = GetParam();
        const bool customers = c.side == Side::Customers;
        settle(customers, 4, true, {{23, Money::units(1000), {}}});
        if (c.settled && customers) {
            settle(true, 3, false, {{23, Money::units(100000), {}}, {24, Money::units(50000), {}}});
            settle(true, 2, false, {{23, {}, Money::units(5000)}});
        }
        if (c.settled && !customers) {
            settle(false, 3, false, {{23, Money::units(65000), {}}, {24, Money::units(20000), {}}});
            settle(false, 2, false, {{23, {}, Money::units(5000)}});
        }
        svc.clearRecords();
    }

    // A sale invoice of City Stores or a bill of Hill Mills (`vendorNumber`) in 2025-26.
    void invoice(bool customers, qint64 number, const QString& vendorNumber, const QDate& date, Money amount)
    {
        fixtures::Document d;
        d.tranType = customers ? 32 : 22;
        d.docNo = number;
        d.date = date;
        d.partyCode = customers ? customer : vendor;
        d.fyid = 2;
        const qint64 tranNo = db.addDocument(d);
        db.addDebit(tranNo, customers ? customer : 60001001, amount);
        db.addCredit(tranNo, customers ? 40001001 : vendor, amount);
        fixtures::AgingRow r;
        r.tranNo = tranNo;
        r.docNo = number;
        r.tranDate = date;
        r.partyCode = d.partyCode;
        r.tranType = d.tranType;
        r.trAmount = amount;
        r.fyid = 2;
        r.vendorInvNo = vendorNumber;
        if (customers)
            db.addAgingDr(r);
        else
            db.addAgingCr(r);
    }

    // A receipt (or vendor payment), or with only returns a sale (purchase) return, numbered
    // `docNo`, settling the carried invoices (bills) by their numbers as imported.
    struct Settled {
        qint64 invoice;
        Money paid;
        Money returned;
    };
    void settle(bool customers, qint64 docNo, bool cancelled, const std::vector<Settled>& lines)
    {
        const bool isReturn = lines.front().paid.isZero();
        fixtures::Document d;
        d.tranType = customers ? (isReturn ? 35 : 38) : (isReturn ? 25 : 28);
        d.docNo = docNo;
        d.date = QDate(2026, 8, 1).addDays(int(docNo));
        d.partyCode = customers ? customer : vendor;
        d.cancelled = cancelled;
        const qint64 tranNo = db.addDocument(d);
        if (isReturn) { // the header names the first invoice or bill, as the return's window saves it
            const qint64 named = lines.front().invoice;
            const QString date = (customers ? (named == 23 ? QDate(2026, 5, 10) : QDate(2026, 6, 12))
                                            : (named == 23 ? QDate(2026, 5, 11) : QDate(2026, 6, 13)))
                                     .toString(QStringLiteral("dd-MM-yyyy"));
            if (customers)
                db.conn().execute(QStringLiteral("UPDATE Transactions SET D1 = ?, D1Date = ? WHERE TranNo = ?"),
                                  {QString::number(named), date, tranNo});
            else
                db.conn().execute(QStringLiteral("UPDATE Transactions SET D2 = ?, D2Date = ?, D1 = ? WHERE TranNo = ?"),
                                  {QString::number(named), date, QStringLiteral("B-%1").arg(named), tranNo});
        }
        const qint64 other = isReturn ? (customers ? 40001001 : 60001001) : 10001001;
        for (const Settled& l : lines) {
            const Money amount = l.paid + l.returned;
            if (customers) {
                db.addDebit(tranNo, other, amount);
                db.addCredit(tranNo, customer, amount);
            } else {
                db.addDebit(tranNo, vendor, amount);
                db.addCredit(tranNo, other, amount);
            }
            fixtures::AgingRow r;
            r.tranNo = tranNo;
            r.docNo = l.invoice;
            r.tranDate = customers ? (l.invoice == 23 ? QDate(2026, 5, 10) : QDate(2026, 6, 12))
                                   : (l.invoice == 23 ? QDate(2026, 5, 11) : QDate(2026, 6, 13));
            r.docNo2 = docNo;
            r.tranDate2 = d.date;
            r.partyCode = customers ? customer : vendor;
            r.tranType = d.tranType;
            r.payment = l.paid;
            r.returned = l.returned;
            r.totPayment = amount;
            if (customers) {
                db.addAgingDr(r);
            } else {
                r.vendorInvNo = l.invoice == 23 ? QStringLiteral("B-23") : QStringLiteral("B-24");
                db.addAgingCr(r);
            }
        }
    }

    years::OpeningBalancesAcc* open()
    {
        parent->menuClick(QStringLiteral("Maintain"), 20);
        auto* f = qobject_cast<years::OpeningBalancesAcc*>(parent->windows().find(QStringLiteral("OpeningBalancesAcc")));
        parent->show();
        QApplication::processEvents();
        return f;
    }

    void importBalances()
    {
        svc.setModalHandler([this](QDialog& d) {
            auto& dialog = dynamic_cast<years::OpeningFYAcc&>(d);
            dialog.FinYearList->setCurrentText(QStringLiteral("2025-26"));
            svc.queueAnswer(ui::Button::Yes);
            dialog.ImportBttn_Click();
            EXPECT_TRUE(dialog.OBTimer.fireNow());
            return dialog.result();
        });
        QTest::mouseClick(form->ImportBal, Qt::LeftButton);
    }

    // The grid rows of the party's opening lines.
    std::vector<int> partyRows(bool customers)
    {
        const QString code = QString::number(customers ? customer : vendor);
        std::vector<int> out;
        for (int row = 0; row < form->Lines->Lines->rowCount(); ++row)
            if (form->Lines->Lines->line(row).code == code)
                out.push_back(row);
        return out;
    }

    // The party's pending invoices or bills from its `nth` line in the grid: `edit` works in
    // the dialog, then Save. A refused save leaves the dialog open; it is then cancelled.
    void pendingInvoices(bool customers, const std::function<void(years::OpeningInvoicesDialog&)>& edit,
                         std::size_t nth = 0)
    {
        const std::vector<int> rows = partyRows(customers);
        ASSERT_LT(nth, rows.size());
        form->Grid->setCurrentIndex(form->Lines->Lines->index(rows[nth], 0));
        svc.setModalHandler([&](QDialog& d) {
            auto& dialog = dynamic_cast<years::OpeningInvoicesDialog&>(d);
            dialog.show();
            edit(dialog);
            QTest::mouseClick(dialog.SaveBttn, Qt::LeftButton);
            if (dialog.isVisible()) {
                refusedDialogStayedOpen = true;
                focusedRow = dialog.focusWidget() == dialog.InvoicesGrid ? dialog.InvoicesGrid->currentRow() : -1;
                QTest::mouseClick(dialog.CancelBttn, Qt::LeftButton);
            }
            return dialog.result();
        });
        QTest::mouseClick(customers ? form->PInvoices : form->PBills, Qt::LeftButton);
    }

    static bool typeCell(years::OpeningInvoicesDialog& d, int row, int column, const QString& text)
    {
        return yearstest::typeCell(d.InvoicesGrid, d.InvoicesGrid->model(), row, column, text);
    }

    QStringList agingOf(bool customers)
    {
        vouchers::AgingQuery q;
        q.ledger = customers ? vouchers::AgingLedger::Receivables : vouchers::AgingLedger::Payables;
        q.fyid = 1;
        q.partyCode = customers ? customer : vendor;
        q.openOnly = false;
        QStringList out;
        for (const vouchers::AgingBalance& b : vouchers::agingBalances(db.conn(), q))
            out << QStringList{QString::number(b.docNo), b.vendorInvNo, b.tranDate.toString(Qt::ISODate),
                               b.trAmounts.toPlainString(2), b.settled.toPlainString(2), b.balance.toPlainString(2)}
                       .join(QLatin1Char('|'));
        return out;
    }

    // The party's opening lines, "debit|credit": as the grid shows them, and as stored.
    static QString amountText(const QString& typed)
    {
        return typed.isEmpty() ? QString() : text::numericAmount(typed).value_or(Money()).toPlainString(2);
    }
    QStringList gridLines(bool customers)
    {
        QStringList out;
        for (const int row : partyRows(customers)) {
            const vouchers::AccountLine l = form->Lines->Lines->line(row);
            out << amountText(l.debit) + QLatin1Char('|') + amountText(l.credit);
        }
        return out;
    }
    QStringList storedLines(bool customers)
    {
        QStringList out;
        for (const auto& r : db.conn()
                                 .select(QStringLiteral("SELECT Debit, Credit FROM SubTransactions WHERE TranNo = ? "
                                                        "AND AccCode = ? ORDER BY Serial"),
                                         {opening, customers ? customer : vendor})
                                 .rows)
            out << (db::value::isNull(r[0]) ? QString() : db::value::toMoney(r[0]).toPlainString(2)) + QLatin1Char('|') +
                       (db::value::isNull(r[1]) ? QString() : db::value::toMoney(r[1]).toPlainString(2));
        return out;
    }

    // The opening entry's ledger lines and aging rows, as stored.
    QStringList openingEntry()
    {
        QStringList out;
        for (const QString& sql :
             {QStringLiteral("SELECT AccCode, Debit, Credit, NULL, NULL FROM SubTransactions WHERE TranNo = ? ORDER BY Serial"),
              QStringLiteral("SELECT DocNo, TranDate, PartyCode, TrAmount, NULL FROM AgingDr WHERE TranNo = ? ORDER BY Serial"),
              QStringLiteral("SELECT DocNo, TranDate, PartyCode, TrAmount, VendorInvNo FROM AgingCr WHERE TranNo = ? "
                             "ORDER BY Serial")})
            for (const auto& r : db.conn().select(sql, {opening}).rows) {
                QStringList cells;
                for (const QVariant& v : r)
                    cells << v.toString();
                out << cells.join(QLatin1Char('|'));
            }
        return out;
    }

    years::OpeningBalancesAcc* form = nullptr;
    qint64 opening = 0;
    qint64 customer = 0;
    qint64 vendor = 0;
    bool refusedDialogStayedOpen = false;
    int focusedRow = -1;
};

TEST_P(SettledOpenings, ChangedThroughTheWindow)
{
    const Case& c = GetParam();
    const bool customers = c.side == Side::Customers;
    const QString first = customers ? QStringLiteral("23") : QStringLiteral("B-23");
    const QStringList entryBefore = openingEntry();

    switch (c.change) {
    case Change::AsIs:
        pendingInvoices(customers, [](years::OpeningInvoicesDialog&) {});
        break;
    case Change::Rename:
        pendingInvoices(customers, [&](years::OpeningInvoicesDialog& d) {
            EXPECT_TRUE(typeCell(d, 0, 0, customers ? QStringLiteral("230") : QStringLiteral("B-230")));
        });
        break;
    case Change::Redate:
        pendingInvoices(customers, [&](years::OpeningInvoicesDialog& d) {
            EXPECT_TRUE(typeCell(d, 0, 1, QStringLiteral("15-05-2026")));
        });
        break;
    case Change::Amount:
        pendingInvoices(customers, [&](years::OpeningInvoicesDialog& d) {
            EXPECT_TRUE(typeCell(d, 0, 2, customers ? QStringLiteral("100000") : QStringLiteral("60000")));
        });
        break;
    case Change::RenameOntoAnother: // the second invoice's number and date
        pendingInvoices(customers, [&](years::OpeningInvoicesDialog& d) {
            EXPECT_TRUE(typeCell(d, 0, 0, customers ? QStringLiteral("24") : QStringLiteral("B-24")));
            EXPECT_TRUE(typeCell(d, 0, 1, customers ? QStringLiteral("12-06-2026") : QStringLiteral("13-06-2026")));
        });
        break;
    case Change::TypedTwice: // the second invoice again, on a new row; a supplier's number in other letters
        pendingInvoices(customers, [&](years::OpeningInvoicesDialog& d) {
            EXPECT_TRUE(typeCell(d, 2, 0, customers ? QStringLiteral("24") : QStringLiteral("b-24")));
            EXPECT_TRUE(typeCell(d, 2, 1, customers ? QStringLiteral("12-06-2026") : QStringLiteral("13-06-2026")));
            EXPECT_TRUE(typeCell(d, 2, 2, QStringLiteral("1000")));
        });
        break;
    case Change::RenameOntoMoved: // onto the second invoice's number and date, the second renamed 25
        pendingInvoices(customers, [&](years::OpeningInvoicesDialog& d) {
            EXPECT_TRUE(typeCell(d, 0, 0, customers ? QStringLiteral("24") : QStringLiteral("B-24")));
            EXPECT_TRUE(typeCell(d, 0, 1, customers ? QStringLiteral("12-06-2026") : QStringLiteral("13-06-2026")));
            EXPECT_TRUE(typeCell(d, 1, 0, customers ? QStringLiteral("25") : QStringLiteral("B-25")));
        });
        break;
    case Change::DeleteRow:
        pendingInvoices(customers, [&](years::OpeningInvoicesDialog& d) {
            ASSERT_EQ(d.InvoicesGrid->item(0, 0)->text(), first);
            d.InvoicesGrid->setFocus();
            d.InvoicesGrid->setCurrentCell(0, 0);
            QTest::keyClick(d.InvoicesGrid, Qt::Key_Delete);
            EXPECT_EQ(d.InvoicesGrid->item(0, 0)->text(), customers ? QStringLiteral("24") : QStringLiteral("B-24"));
        });
        break;
    case Change::DeleteLine: {
        const QString code = QString::number(customers ? customer : vendor);
        int row = 0;
        while (row < form->Lines->Lines->rowCount() && form->Lines->Lines->line(row).code != code)
            ++row;
        ASSERT_LT(row, form->Lines->Lines->rowCount());
        form->Grid->setFocus();
        form->Grid->setCurrentIndex(form->Lines->Lines->index(row, 0));
        QTest::keyClick(form->Grid, Qt::Key_Delete);
        EXPECT_NE(form->Lines->Lines->line(row).code, code);
        QTest::mouseClick(form->SaveBttn, Qt::LeftButton);
        break;
    }
    case Change::DeleteOpening:
        // A settled invoice is refused before the question is asked.
        if (*c.message == '\0')
            svc.queueAnswer(ui::Button::Yes);
        QTest::mouseClick(form->DelBttn, Qt::LeftButton);
        break;
    case Change::ImportAgain:
        importBalances();
        break;
    case Change::SavedThenRelettered: // the same supplier's number in other letters
        pendingInvoices(customers, [](years::OpeningInvoicesDialog&) {});
        pendingInvoices(customers, [&](years::OpeningInvoicesDialog& d) {
            EXPECT_TRUE(typeCell(d, 0, 0, QStringLiteral("b-23")));
        });
        break;
    case Change::SavedThenImported:
        pendingInvoices(customers, [](years::OpeningInvoicesDialog&) {});
        importBalances();
        break;
    case Change::ImportedAgainThenSaved: // saved as it stands from the party's one line
        importBalances();
        ASSERT_EQ(partyRows(customers).size(), 1u);
        pendingInvoices(customers, [](years::OpeningInvoicesDialog&) {});
        QTest::mouseClick(form->SaveBttn, Qt::LeftButton);
        break;
    case Change::TypedOnTwoLines: { // a second line of the party, with a debit of 1,000.00, saved
        QTest::mouseClick(form->SaveBttn, Qt::LeftButton); // brings the blank rows back
        int blank = 0;
        while (blank < form->Lines->Lines->rowCount() && !form->Lines->Lines->line(blank).isBlank())
            ++blank;
        ASSERT_LT(blank, form->Lines->Lines->rowCount());
        ASSERT_TRUE(yearstest::typeCell(form->Grid, form->Lines->Lines, blank, vouchers::AccCodeCol,
                                        QString::number(customers ? customer : vendor)));
        ASSERT_TRUE(yearstest::typeCell(form->Grid, form->Lines->Lines, blank, vouchers::AccAmountCol,
                                        QStringLiteral("1000")));
        QTest::mouseClick(form->SaveBttn, Qt::LeftButton);
        // Customers: from the typed line; vendors: from the imported one.
        pendingInvoices(customers, [](years::OpeningInvoicesDialog&) {}, customers ? 1 : 0);
        QTest::mouseClick(form->SaveBttn, Qt::LeftButton);
        break;
    }
    case Change::RenameOntoADocument: { // onto sale invoice 30 of 03-08-2026, saved in the year
        fixtures::Document d;
        d.tranType = 32;
        d.docNo = 30;
        d.date = QDate(2026, 8, 3);
        d.partyCode = customer;
        const qint64 sale = db.addDocument(d);
        db.addDebit(sale, customer, Money::units(1000));
        db.addCredit(sale, 40001001, Money::units(1000));
        db.addAgingDr(sale, customer, 32, 30, d.date, Money::units(1000));
        pendingInvoices(customers, [&](years::OpeningInvoicesDialog& d) {
            EXPECT_TRUE(typeCell(d, 0, 0, QStringLiteral("30")));
            EXPECT_TRUE(typeCell(d, 0, 1, QStringLiteral("03-08-2026")));
        });
        break;
    }
    case Change::StoredTwiceThenDeleteOpening: // an older book's second row of the first invoice, without amount
        db.conn().execute(QStringLiteral("INSERT INTO %1 (TranNo, DocNo, DocNo2, TranDate, TranDate2, PartyCode, "
                                         "TranType, TrAmount, FYID%2) SELECT TranNo, DocNo, DocNo2, TranDate, TranDate2, "
                                         "PartyCode, TranType, 0, FYID%2 FROM %1 WHERE TranNo = ? AND PartyCode = ? "
                                         "ORDER BY Serial LIMIT 1")
                              .arg(customers ? QStringLiteral("AgingDr") : QStringLiteral("AgingCr"),
                                   customers ? QString() : QStringLiteral(", VendorInvNo")),
                          {opening, customers ? customer : vendor});
        if (*c.message == '\0')
            svc.queueAnswer(ui::Button::Yes);
        QTest::mouseClick(form->DelBttn, Qt::LeftButton);
        break;
    }

    EXPECT_EQ(svc.unansweredQuestions(), 0);
    const bool refused = *c.message != '\0';
    const bool deletingOpening =
        c.change == Change::DeleteOpening || c.change == Change::StoredTwiceThenDeleteOpening;
    const bool inDialog = !deletingOpening && c.change != Change::DeleteLine;
    const ui::ShownMessage shown = svc.lastMessage();
    if (refused) {
        EXPECT_EQ(shown.text, QString::fromUtf8(c.message));
        EXPECT_EQ(shown.title, deletingOpening ? QStringLiteral("Cannot Delete") : QStringLiteral("Cannot Save"));
        if (deletingOpening) { // refused before its question
            EXPECT_FALSE(svc.messageTitles().contains(QStringLiteral("Delete Confirmation")));
        }
        EXPECT_EQ(refusedDialogStayedOpen, inDialog);
        if (c.focusedRow >= 0) {
            EXPECT_EQ(focusedRow, c.focusedRow);
        }
        if (c.change != Change::StoredTwiceThenDeleteOpening) { // its second row was written by the case
            EXPECT_EQ(openingEntry(), entryBefore);             // nothing written
        }
    } else {
        EXPECT_NE(shown.title, QStringLiteral("Cannot Save")) << shown.text.toStdString();
        EXPECT_NE(shown.title, QStringLiteral("Cannot Delete")) << shown.text.toStdString();
        EXPECT_FALSE(refusedDialogStayedOpen);
    }
    EXPECT_EQ(agingOf(customers), c.aging);
    if (!c.lines.isEmpty()) {
        EXPECT_EQ(gridLines(customers), c.lines);
        EXPECT_EQ(storedLines(customers), c.lines);
    }
    for (const int fyid : {1, 2}) {
        EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn(), fyid), QStringList()) << "year " << fyid;
        // A return's header names what its row names, so that a later save keeps it settled.
        EXPECT_EQ(fixtures::returnsNamingApart(db.conn(), fyid), QStringList()) << "year " << fyid;
    }
}

// The invoices and bills as imported.
const QStringList Invoices{"23||2026-05-10|105000.00|0.00|105000.00", "24||2026-06-12|109500.00|0.00|109500.00"};
const QStringList SettledInvoices{"23||2026-05-10|105000.00|105000.00|0.00",
                                  "24||2026-06-12|109500.00|50000.00|59500.00"};
const QStringList Bills{"23|B-23|2026-05-11|70000.00|0.00|70000.00", "24|B-24|2026-06-13|30000.00|0.00|30000.00"};
const QStringList SettledBills{"23|B-23|2026-05-11|70000.00|70000.00|0.00",
                               "24|B-24|2026-06-13|30000.00|20000.00|10000.00"};

const char* const InvoiceDeleted = "Opening Invoice No. 23 cannot be deleted: Customer Receipt No. 3 and Sale Return "
                                   "No. 2 settle it. Delete those or take this invoice out of them first.";
const char* const BillDeleted = "Opening Bill No. B-23 cannot be deleted: Vendor Payment No. 3 and Purchase Return "
                                "No. 2 settle it. Delete those or take this bill out of them first.";
// Every settled one of the party's, or of the entry's, each with what settles it.
const char* const BothInvoicesDeleted =
    "Opening Invoice No. 23 cannot be deleted: Customer Receipt No. 3 and Sale Return No. 2 settle it. Delete those or "
    "take this invoice out of them first.\nOpening Invoice No. 24 cannot be deleted: Customer Receipt No. 3 settles it. "
    "Delete it or take this invoice out of it first.";
const char* const BothBillsDeleted =
    "Opening Bill No. B-23 cannot be deleted: Vendor Payment No. 3 and Purchase Return No. 2 settle it. Delete those or "
    "take this bill out of them first.\nOpening Bill No. B-24 cannot be deleted: Vendor Payment No. 3 settles it. "
    "Delete it or take this bill out of it first.";
const char* const InvoiceTwice = "Invoice No. 24 of 12-06-2026 is entered twice. Give each invoice its own number or date.";

const Case Cases[] = {
    // Saved as it stands: an opening bill is numbered 1, and its payments follow it.
    {"customer_saved_as_is", Side::Customers, true, Change::AsIs, "", SettledInvoices},
    {"vendor_saved_as_is", Side::Vendors, true, Change::AsIs, "",
     {"1|B-23|2026-05-11|70000.00|70000.00|0.00", "1|B-24|2026-06-13|30000.00|20000.00|10000.00"}},
    // A new number or date takes the settlements along.
    {"customer_renamed_settled", Side::Customers, true, Change::Rename, "",
     {"230||2026-05-10|105000.00|105000.00|0.00", SettledInvoices[1]}},
    {"customer_renamed", Side::Customers, false, Change::Rename, "",
     {"230||2026-05-10|105000.00|0.00|105000.00", Invoices[1]}},
    {"vendor_renamed_settled", Side::Vendors, true, Change::Rename, "",
     {"1|B-230|2026-05-11|70000.00|70000.00|0.00", "1|B-24|2026-06-13|30000.00|20000.00|10000.00"}},
    {"vendor_renamed", Side::Vendors, false, Change::Rename, "",
     {"1|B-230|2026-05-11|70000.00|0.00|70000.00", "1|B-24|2026-06-13|30000.00|0.00|30000.00"}},
    {"customer_redated_settled", Side::Customers, true, Change::Redate, "",
     {"23||2026-05-15|105000.00|105000.00|0.00", SettledInvoices[1]}},
    {"customer_redated", Side::Customers, false, Change::Redate, "",
     {"23||2026-05-15|105000.00|0.00|105000.00", Invoices[1]}},
    {"vendor_redated_settled", Side::Vendors, true, Change::Redate, "",
     {"1|B-23|2026-05-15|70000.00|70000.00|0.00", "1|B-24|2026-06-13|30000.00|20000.00|10000.00"}},
    {"vendor_redated", Side::Vendors, false, Change::Redate, "",
     {"1|B-23|2026-05-15|70000.00|0.00|70000.00", "1|B-24|2026-06-13|30000.00|0.00|30000.00"}},
    // A new amount is taken, below what is settled too.
    {"customer_amount_below_settled", Side::Customers, true, Change::Amount, "",
     {"23||2026-05-10|100000.00|105000.00|-5000.00", SettledInvoices[1]}},
    {"vendor_amount_below_settled", Side::Vendors, true, Change::Amount, "",
     {"1|B-23|2026-05-11|60000.00|70000.00|-10000.00", "1|B-24|2026-06-13|30000.00|20000.00|10000.00"}},
    // One invoice on two rows, renamed onto the other or typed again, is refused whatever
    // settles it; the focus goes to the row that was changed or typed.
    {"customer_renamed_onto_another_settled", Side::Customers, true, Change::RenameOntoAnother, InvoiceTwice,
     SettledInvoices, 0},
    {"customer_renamed_onto_another", Side::Customers, false, Change::RenameOntoAnother, InvoiceTwice, Invoices, 0},
    {"vendor_renamed_onto_another_settled", Side::Vendors, true, Change::RenameOntoAnother,
     "Invoice No. B-24 of 13-06-2026 is entered twice. Give each invoice its own number or date.", SettledBills, 0},
    {"vendor_renamed_onto_another", Side::Vendors, false, Change::RenameOntoAnother,
     "Invoice No. B-24 of 13-06-2026 is entered twice. Give each invoice its own number or date.", Bills, 0},
    {"customer_typed_twice", Side::Customers, false, Change::TypedTwice, InvoiceTwice, Invoices, 2},
    {"vendor_typed_twice_in_other_letters", Side::Vendors, true, Change::TypedTwice,
     "Invoice No. b-24 of 13-06-2026 is entered twice. Give each invoice its own number or date.", SettledBills, 2},
    // Onto a number and date that settlements name, moving on with their invoice: refused,
    // the settlements not following there. A carried bill is named by its own serial, not
    // the dialog's 1, so its settlements leave no name behind, and both follow.
    {"customer_renamed_onto_a_moved_one_settled", Side::Customers, true, Change::RenameOntoMoved,
     "Opening Invoice No. 23 cannot be given a number and date already in use: Customer Receipt No. 3 and Sale "
     "Return No. 2 settle it. Delete those or take this invoice out of them first.",
     SettledInvoices},
    {"customer_renamed_onto_a_moved_one", Side::Customers, false, Change::RenameOntoMoved, "",
     {"24||2026-06-12|105000.00|0.00|105000.00", "25||2026-06-12|109500.00|0.00|109500.00"}},
    {"vendor_renamed_onto_a_moved_one_settled", Side::Vendors, true, Change::RenameOntoMoved, "",
     {"1|B-24|2026-06-13|70000.00|70000.00|0.00", "1|B-25|2026-06-13|30000.00|20000.00|10000.00"}},
    // Onto the number and date of a document of the year: its settlements could not follow.
    {"customer_renamed_onto_a_sale_invoice_settled", Side::Customers, true, Change::RenameOntoADocument,
     "Opening Invoice No. 23 cannot be given a number and date already in use: Customer Receipt No. 3 and Sale "
     "Return No. 2 settle it. Delete those or take this invoice out of them first.",
     {SettledInvoices[0], SettledInvoices[1], "30||2026-08-03|1000.00|0.00|1000.00"}},
    // One invoice stored twice is named once; each of its rows shows the invoice's whole sums.
    {"customer_stored_twice_opening_deleted_settled", Side::Customers, true, Change::StoredTwiceThenDeleteOpening,
     BothInvoicesDeleted, {SettledInvoices[0], SettledInvoices[0], SettledInvoices[1]}},
    {"vendor_stored_twice_opening_deleted_settled", Side::Vendors, true, Change::StoredTwiceThenDeleteOpening,
     BothBillsDeleted, {SettledBills[0], SettledBills[0], SettledBills[1]}},
    // Deleting the row.
    {"customer_row_deleted_settled", Side::Customers, true, Change::DeleteRow, InvoiceDeleted, SettledInvoices},
    {"customer_row_deleted", Side::Customers, false, Change::DeleteRow, "", {Invoices[1]}},
    {"vendor_row_deleted_settled", Side::Vendors, true, Change::DeleteRow, BillDeleted, SettledBills},
    {"vendor_row_deleted", Side::Vendors, false, Change::DeleteRow, "", {"1|B-24|2026-06-13|30000.00|0.00|30000.00"}},
    // Deleting the party's line in the grid takes its invoices along.
    {"customer_line_deleted_settled", Side::Customers, true, Change::DeleteLine, BothInvoicesDeleted, SettledInvoices},
    {"customer_line_deleted", Side::Customers, false, Change::DeleteLine, "", {}},
    {"vendor_line_deleted_settled", Side::Vendors, true, Change::DeleteLine, BothBillsDeleted, SettledBills},
    {"vendor_line_deleted", Side::Vendors, false, Change::DeleteLine, "", {}},
    // Deleting the opening balances.
    {"customer_opening_deleted_settled", Side::Customers, true, Change::DeleteOpening, BothInvoicesDeleted,
     SettledInvoices},
    {"customer_opening_deleted", Side::Customers, false, Change::DeleteOpening, "", {}},
    {"vendor_opening_deleted_settled", Side::Vendors, true, Change::DeleteOpening, BothBillsDeleted, SettledBills},
    {"vendor_opening_deleted", Side::Vendors, false, Change::DeleteOpening, "", {}},
    // Importing again replaces the carried balances: each invoice keeps its row and what
    // settles it, at its open amount of the earlier year, once.
    {"customer_imported_again_settled", Side::Customers, true, Change::ImportAgain, "", SettledInvoices},
    {"customer_imported_again", Side::Customers, false, Change::ImportAgain, "", Invoices},
    {"vendor_imported_again_settled", Side::Vendors, true, Change::ImportAgain, "", SettledBills},
    // An opening bill saved in its dialog is numbered 1; imported again, it is found by its
    // vendor invoice number and date, and keeps its number.
    {"vendor_saved_then_imported_again_settled", Side::Vendors, true, Change::SavedThenImported, "",
     {"1|B-23|2026-05-11|70000.00|70000.00|0.00", "1|B-24|2026-06-13|30000.00|20000.00|10000.00"}},
    // The book takes a supplier's number in other letters for the same: the payments stay
    // with the bill.
    {"vendor_saved_then_relettered_settled", Side::Vendors, true, Change::SavedThenRelettered, "",
     {"1|b-23|2026-05-11|70000.00|70000.00|0.00", "1|B-24|2026-06-13|30000.00|20000.00|10000.00"}},
    {"vendor_imported_again", Side::Vendors, false, Change::ImportAgain, "", Bills},
    // Imported twice, the party stays on one line, which the dialog's save writes again.
    // A party on two lines of the entry (typed again): the line saved from the dialog takes
    // its invoices' total less what the other line carries, on its side.
    {"customer_imported_again_then_saved", Side::Customers, false, Change::ImportedAgainThenSaved, "", Invoices, -1,
     {"214500.00|"}},
    {"vendor_imported_again_then_saved_settled", Side::Vendors, true, Change::ImportedAgainThenSaved, "",
     {"1|B-23|2026-05-11|70000.00|70000.00|0.00", "1|B-24|2026-06-13|30000.00|20000.00|10000.00"}, -1,
     {"|100000.00"}},
    {"customer_typed_on_two_lines_settled", Side::Customers, true, Change::TypedOnTwoLines, "", SettledInvoices, -1,
     {"214500.00|", "0.00|"}},
    // A debit on a vendor's other line leaves more for the line's credit.
    {"vendor_typed_on_two_lines", Side::Vendors, false, Change::TypedOnTwoLines, "",
     {"1|B-23|2026-05-11|70000.00|0.00|70000.00", "1|B-24|2026-06-13|30000.00|0.00|30000.00"}, -1,
     {"|101000.00", "1000.00|"}},
};

INSTANTIATE_TEST_SUITE_P(Changes, SettledOpenings, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace

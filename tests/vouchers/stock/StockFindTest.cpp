// The find forms of the stock documents: the year's documents of the kind with their
// locations, narrowed by serial, date, remarks or amount, and the chosen one opened in its
// window after the kind's right.

#include "StockFixture.h"

#include "vouchers/common/FindForm.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace {

using namespace vouchers;
using text::Money;

// Runs the find dialog from inside the click that opens it. Documents are written straight into
// the test database, then the Edit button of a form in add mode opens a FindForm, and the modal
// handler set on the scripted service works that dialog and closes it before the click returns.
// What the handler sees goes into captured locals, which the tests check afterwards. The form
// itself is then read to tell whether a document was loaded into it.
class StockFind : public StockTest {
protected:
    // Returns the key the database gave the new row, which is separate from the serial in docNo.
    qint64 document(int kind, qint64 docNo, QDate date, const char* remarks, Money amount, int to = 1,
                    bool cancelled = false)
    {
        fixtures::Document d;
        d.tranType = kind;
        d.docNo = docNo;
        d.date = date;
        d.desc = QString::fromLatin1(remarks);
        d.amount = amount;
        d.locationTo = to;
        d.cancelled = cancelled;
        return db.addDocument(d);
    }
    // Every shown row of the list, its cells joined.
    static QStringList rows(FindForm& find)
    {
        // Hidden columns are skipped, so the text holds just what a user would see. The serial
        // comes first, which lets a caller cut it out at the first separator.
        QStringList out;
        auto* m = find.TranGrid->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                if (!find.TranGrid->isColumnHidden(c))
                    cells << m->index(r, c).data().toString();
            out << cells.join(QStringLiteral(" | "));
        }
        return out;
    }
};

TEST_F(StockFind, TransfersListBothLocationsAndEachCriterionNarrows)
{
    document(TransferKind, 1, QDate(2026, 8, 1), "Shelf refill", Money::units(1500), 2);
    document(TransferKind, 2, QDate(2026, 8, 2), "To the van 100%", *Money::parse(u"390.5"), 3, true);
    document(TransferKind, 3, QDate(2026, 8, 2), "REFILL van", Money::units(90), 3);
    // Shares its remarks and amount with the first transfer, so serial 4 would turn up under
    // "refill" and "1,500" if the list were not held to one kind.
    document(AddAdjustmentKind, 4, QDate(2026, 8, 2), "refill", Money::units(1500));
    auto* f = openForm(TransferKind);
    ASSERT_NE(f, nullptr);
    struct Case {
        int criterion;
        QString value;
        QDate date;
        QStringList serials; // of the list afterwards
        QString refusal;
    };
    // The cases run in order on one open dialog, so a refused find expects the serials of the case
    // before it. "refill" matches in either letter case and anywhere in the remarks. "_" finds
    // nothing because it is taken literally; as an SQL wildcard it would match all three
    // transfers.
    const std::vector<Case> cases{
        {0, "2", {}, {"2"}, {}},
        {0, "", {}, {"2"}, "Give serial no. to find."},
        {1, {}, QDate(2026, 8, 2), {"2", "3"}, {}},
        {2, "refill", {}, {"1", "3"}, {}},
        {2, "0%", {}, {"2"}, {}},
        {2, "_", {}, {}, {}},
        {2, "", {}, {}, "Give remarks to find."}, // still the empty list
        {3, "1,500", {}, {"1"}, {}},
        {3, "390.50", {}, {"2"}, {}},
        {3, "abc", {}, {"2"}, "Give amount to find."}, // the list stays as it was
    };
    QStringList columns, first;
    std::vector<QStringList> seen;
    std::vector<QString> messages;
    QString caption;
    // Replaces the handler set by the fixture. The lambda returns an int, so ASSERT macros cannot
    // be used in it; it collects results instead.
    svc.setModalHandler([&](QDialog& d) {
        // A cast to a reference throws if some other dialog is opened, so a wrong window cannot
        // pass unnoticed.
        auto& find = dynamic_cast<FindForm&>(d);
        d.show();
        caption = find.windowTitle();
        for (int c = 0; c < find.TranGrid->model()->columnCount(); ++c)
            if (!find.TranGrid->isColumnHidden(c))
                columns << find.TranGrid->model()->headerData(c, Qt::Horizontal).toString();
        first = rows(find);
        for (const Case& c : cases) {
            // Forgets the messages of the previous case, so an empty record means that this find
            // was accepted.
            svc.clearRecords();
            find.ColList->setCurrentIndex(c.criterion);
            // Called directly because setting the same index again, as in the second serial case,
            // emits no change signal.
            find.ColList_Click();
            find.ValueBox->setText(c.value);
            if (c.date.isValid())
                find.TrDate->setDate(c.date);
            find.FindBttn_Click();
            messages.push_back(svc.messages().isEmpty() ? QString() : svc.lastMessage().title + ": " + svc.lastMessage().text);
            QStringList serials;
            for (const QString& r : rows(find))
                serials << r.section(QStringLiteral(" | "), 0, 0);
            seen.push_back(serials);
        }
        d.reject();
        return int(QDialog::Rejected);
    });
    f->EditBttn->click();
    EXPECT_EQ(caption, "Find Inventory Transfers");
    EXPECT_EQ(columns, QStringList({"Serial No.", "      Date", "Remarks", "Transfer From Location",
                                    "Transfer To Location", "        Amount", "         Status"}));
    EXPECT_EQ(first, QStringList({"1 | 01-08-2026 | Shelf refill | Main Store | Shop | 1500.00 | ",
                                  "2 | 02-08-2026 | To the van 100% | Main Store | Van | 390.50 | Cancelled",
                                  "3 | 02-08-2026 | REFILL van | Main Store | Van | 90.00 | "}));
    // Also catches a dialog that never opened, and guards the indexing below.
    ASSERT_EQ(seen.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].value.toStdString());
        EXPECT_EQ(messages[i], cases[i].refusal.isEmpty() ? QString() : "Cannot Find: " + cases[i].refusal);
        EXPECT_EQ(seen[i], cases[i].serials);
    }
}

TEST_F(StockFind, EnterOpensTheDocumentAfterTheKindsRight)
{
    document(ReduceAdjustmentKind, 1, QDate(2026, 8, 1), "first", Money::units(10));
    const qint64 second = document(ReduceAdjustmentKind, 2, QDate(2026, 8, 2), "second", Money::units(20));
    auto* f = openForm(ReduceAdjustmentKind);
    ASSERT_NE(f, nullptr);
    bool closed = false;
    QString caption;
    svc.setModalHandler([&](QDialog& d) {
        auto& find = dynamic_cast<FindForm&>(d);
        d.show();
        caption = find.windowTitle();
        find.TranGrid->setFocus();
        // Down moves from the first document to the second, so opening the wrong row would show in
        // TranNo.
        QTest::keyClick(find.TranGrid, Qt::Key_Down);
        QTest::keyClick(find.TranGrid, Qt::Key_Return);
        closed = !find.isVisible();
        // A refused document leaves the dialog open, and it must be closed here for the click to
        // end.
        if (!closed)
            d.reject();
        return int(d.result());
    });
    const int clerk = db.addUser(QStringLiteral("clerk"));
    // Withheld before the session changes to the clerk, so the first Return is answered with "Not
    // Allowed".
    db.setRightWithheld(144, clerk, true);
    parent->KLVXUser = std::uint8_t(clerk);
    f->EditBttn->click();
    EXPECT_EQ(caption, "Find Reduce Inventory Adjustments");
    EXPECT_FALSE(closed);
    EXPECT_EQ(svc.messageTitles(), QStringList({"Not Allowed"}));
    EXPECT_TRUE(f->AddMode);

    // The refusal left the form in add mode, so the same button opens the find again, now for user
    // 1.
    parent->KLVXUser = 1;
    svc.clearRecords();
    f->EditBttn->click();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(f->AddMode);
    EXPECT_EQ(f->TranNo->text(), QString::number(second));
    EXPECT_EQ(f->Desc->text(), "second");
    EXPECT_FALSE(parent->LOpen);
}

} // namespace

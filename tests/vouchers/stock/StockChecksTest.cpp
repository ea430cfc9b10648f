// The checks before a stock document is saved, in their order, with their messages, the
// "Cannot Save" title and the focus; a refused save writes nothing and keeps the form.

#include "StockFixture.h"

#include <functional>

namespace {

using namespace vouchers;

// Drives the stock forms through Save and compares the message, the focus and the stored rows. The
// refusal test starts each case from a valid line, applies the case's changes and expects the
// message of the earliest failing check, so several cases break two things at once. The other
// tests cover the opposite side: what the serial box lets in, and unusual entries that are saved
// without a message. The database, the scripted service and the form helpers come from the shared
// fixture.
class StockChecks : public StockTest {};

TEST_F(StockChecks, EachCheckRefusesInItsOrder)
{
    // Serial 5 is taken for both kinds tried below, because a serial counts as a duplicate within
    // its own kind only.
    db.addDocument(AddAdjustmentKind, 5, QDate(2026, 8, 1));
    db.addDocument(TransferKind, 5, QDate(2026, 8, 1));
    using Change = std::function<void(StockDocument*)>;
    // Each helper returns a change to apply later, once the form exists. The text is captured as a
    // pointer, which is sound for the string literals used here but would dangle with a temporary
    // string.
    const auto serial = [](const char* text) {
        return [text](StockDocument* f) { f->DocNo->setText(QString::fromLatin1(text)); };
    };
    const auto date = [](QDate d) { return [d](StockDocument* f) { f->TrDate->setDate(d); }; };
    const auto from = [](const char* text) {
        return [text](StockDocument* f) { f->LocationList->setEditText(QString::fromLatin1(text)); };
    };
    const auto to = [](const char* text) {
        return [text](StockDocument* f) { f->LocationList2->setEditText(QString::fromLatin1(text)); };
    };
    const auto employee = [](const char* text) {
        return [text](StockDocument* f) { f->EmpList->setEditText(QString::fromLatin1(text)); };
    };
    struct Case {
        int kind;
        std::vector<Change> changes;
        const char* message; // nullptr: saved
        bool focusSerial = false;
    };
    // The days just outside the financial year, which runs from 1 July 2026 to 30 June 2027. The
    // test further down saves on those two end days themselves.
    const QDate before(2026, 6, 30), after(2027, 7, 1);
    const Case cases[] = {
        // The serial is tested as a number before it is looked up, and before any later check.
        {AddAdjustmentKind, {serial(""), from("Nowhere")}, "Serial number must be a numeric figure."},
        {AddAdjustmentKind, {serial("1.5")}, "Serial number must be a numeric figure."},
        {AddAdjustmentKind, {serial("5"), date(before)},
         "This Serial No. already exists. Saving this would create duplicate values.", true},
        {AddAdjustmentKind, {date(before), from("Nowhere")},
         "Transaction date cannot be before starting date of financial year."},
        {AddAdjustmentKind, {date(after)}, "Transaction date cannot be after ending date of financial year."},
        {AddAdjustmentKind, {from("Nowhere"), employee("Nobody")}, "Select a correct location of inventory."},
        {AddAdjustmentKind, {employee("Nobody")},
         "Select a correct employee or leave it blank if you do not want to save an employee reference."},
        {TransferKind, {serial("5")}, "This Serial No. already exists. Saving this would create duplicate values.",
         true},
        {TransferKind, {from("Nowhere"), to("Nowhere")}, "Select a correct location of inventory to transfer from."},
        {TransferKind, {to("Nowhere"), employee("Nobody")}, "Select a correct location of inventory to transfer to."},
        {TransferKind, {employee("Nobody")},
         "Select a correct employee or leave it blank if you do not want to save an employee reference."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // One form per kind serves all its cases, so a later case meets whatever the refused one
        // before it left behind.
        auto* f = shownForm(c.kind) ? shownForm(c.kind) : openForm(c.kind);
        ASSERT_NE(f, nullptr);
        // The agreement must be in place before Cancel is clicked. Cancel then clears the last
        // case's bad values, which would otherwise trip an earlier check and give the wrong
        // message.
        fixtures::agreeToDiscard(svc, f);
        f->CancelBttn->click();
        ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("SOAP")));
        ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("1")));
        for (const Change& change : c.changes)
            change(f);
        // Focus is parked on another box, so that finding it in the serial box afterwards can only
        // be the work of the refused save.
        f->Desc->setFocus();
        svc.clearRecords();
        const qint64 before = rowsWritten();
        f->SaveBttn->click();
        ASSERT_EQ(svc.messages().size(), 1);
        EXPECT_EQ(svc.lastMessage().title, "Cannot Save");
        EXPECT_EQ(svc.lastMessage().text, c.message);
        EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Information);
        EXPECT_EQ(f->DocNo->hasFocus(), c.focusSerial);
        EXPECT_EQ(rowsWritten(), before);
        EXPECT_EQ(cell(f, 0, ItemCodeCol), "SOAP");
        EXPECT_TRUE(f->SaveBttn->isEnabled());
    }
}

// The serial box takes digits only, eight at most.
TEST_F(StockChecks, SerialTakesEightDigits)
{
    // The typed text holds eleven digits, 12345678912. Letters, dash, space and point are skipped
    // without using up room, and the digits after the eighth are dropped.
    auto* f = openForm(AddAdjustmentKind);
    ASSERT_NE(f, nullptr);
    type(f->DocNo, QStringLiteral("12a-b 3.45678912"));
    EXPECT_EQ(f->DocNo->text(), "12345678");
}

TEST_F(StockChecks, YearEndsSameLocationsAndNoEmployeeAreSaved)
{
    auto* f = openForm(TransferKind);
    ASSERT_NE(f, nullptr);
    // Both ends of the year; one location on both sides; no employee; a zero and a negative
    // quantity; more than the source holds.
    for (const QDate d : {QDate(2026, 7, 1), QDate(2027, 6, 30)}) {
        // The second pass relies on the first save having left the form ready for a new document.
        f->TrDate->setDate(d);
        ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("SOAP")));
        ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("-2")));
        ASSERT_TRUE(typeCell(f, 1, ItemCodeCol, QStringLiteral("OIL")));
        f->SaveBttn->click();
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    }
    // Money is stored in ten-thousandths: -2 cartons of SOAP at 130 make -260.00, stored as
    // -2600000. OIL has no quantity and adds nothing.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE EmpID = 0 AND LocationFrom = 1 AND "
                                   "LocationTo = 1 AND tramount = -2600000 AND WordsAmt = 'zero and 00/100 only.'")),
              2);
    // One OIL line per document: a line with an item but no quantity is kept and stored with 0.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockFlow WHERE StockOut = 0")), 2);
    // With one location on both sides, the -2 going out and the -2 coming in cancel, so the
    // balance stays 0.
    EXPECT_EQ(locationBalance(QStringLiteral("SOAP"), 1), 0);
    // A negative total reads zero in words on the form too.
    f->RetBttn->click();
    EXPECT_EQ(f->GrTot->text(), " (260.00)");
    EXPECT_EQ(f->AmtWords->text(), "Rupees zero and 00/100 only.");
}

} // namespace

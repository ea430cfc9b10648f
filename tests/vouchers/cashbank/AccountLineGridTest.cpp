// The account-line grid on the journal window: the account list opening beside the code cell
// (below it in the upper rows, above it lower down), narrowing as one types, picking with the
// keyboard; the "Select Account" refusals; re-totals after a deleted row and Esc; the totals
// under the columns they add up, on the journal and the petty vouchers, on every screen.

#include "LedgerVoucherFixture.h"

#include "fixtures/WindowFit.h"
#include "platform/ui/CellRefusals.h"
#include "vouchers/cashbank/GeneralJournal.h"
#include "vouchers/common/LookupList.h"

#include <QHeaderView>
#include <QListView>
#include <QMdiSubWindow>

using vouchers::AccAmountCol;
using vouchers::AccCodeCol;
using vouchers::AccCreditCol;
using vouchers::AccDescCol;
using vouchers::AccNameCol;
using vouchers::GeneralJournal;

namespace {

class AccountLineGridTest : public LedgerVoucherTest {
protected:
    GeneralJournal* open()
    {
        auto* f = openWindow<GeneralJournal>(QStringLiteral("GeneralJournal"));
        activate();
        return f;
    }
    QListView* list(vouchers::LedgerVoucherForm* f) { return f->findChild<QListView*>(QStringLiteral("AccCodeList")); }
    QStringList listed(vouchers::LedgerVoucherForm* f)
    {
        QStringList out;
        QAbstractItemModel* m = list(f)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 0).data().toString();
        return out;
    }
    // Opens the code cell of `row` with F2 and types `text` key by key.
    QLineEdit* typeCode(vouchers::LedgerVoucherForm* f, int row, const QString& text)
    {
        f->Grid->setFocus();
        f->Grid->setCurrentIndex(f->Lines->Lines->index(row, AccCodeCol));
        QTest::keyClick(f->Grid, Qt::Key_F2);
        QLineEdit* editor = cellEditor(f);
        if (editor)
            QTest::keyClicks(editor, text);
        return editor;
    }
};

TEST_F(AccountLineGridTest, ListNarrowsAsTheCodeIsTypedAndAPickFillsCodeAndName)
{
    GeneralJournal* f = open();
    QLineEdit* editor = typeCode(f, 0, QStringLiteral("1000"));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(list(f)->isVisible());
    EXPECT_EQ(listed(f), QStringList{QStringLiteral("10001001  Cash in Hand")});
    QTest::keyClicks(editor, QStringLiteral("x"));
    EXPECT_TRUE(listed(f).isEmpty());
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(listed(f).size(),
              db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM AccLevel3")).toInt());
    QTest::keyClicks(editor, QStringLiteral("freight"));
    ASSERT_EQ(listed(f).size(), 2);
    // Down enters the list, the next Down moves to the second account, Enter picks it.
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(f->Lines->lines()[0].code, QStringLiteral("60001001"));
    EXPECT_EQ(f->Lines->lines()[0].name, QStringLiteral("Carriage & Freight Outwards"));

    // Esc in the list writes nothing.
    editor = typeCode(f, 1, QStringLiteral("cash"));
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Escape);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(f->Lines->lines()[1].code.isEmpty());
    // Leaving the code column hides the list.
    f->Grid->setCurrentIndex(f->Lines->Lines->index(0, AccDescCol));
    EXPECT_FALSE(list(f)->isVisible());
}

// A code no account has, typed key by key into the code cell and entered, on the journal and
// the petty vouchers: the list, which then lists nothing, stands nowhere (no empty box over the
// grid) and the reason shows under the totals; a code that lists accounts brings it back.
TEST_F(AccountLineGridTest, ACodeThatListsNothingShowsNoEmptyList)
{
    for (const char* window : {"GeneralJournal", "CashPayments", "CashReceipts"}) {
        SCOPED_TRACE(window);
        auto* f = openWindow<vouchers::LedgerVoucherForm>(QString::fromLatin1(window));
        ASSERT_NE(f, nullptr);
        activate();
        QLineEdit* editor = typeCode(f, 0, QString());
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(list(f)->isVisible()); // every account, under the cell
        QTest::keyClicks(editor, QStringLiteral("99999999"));
        EXPECT_TRUE(listed(f).isEmpty());
        EXPECT_FALSE(list(f)->isVisible());
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        const ui::CellRefusals* refusals = ui::CellRefusals::of(f->Grid);
        ASSERT_NE(refusals, nullptr);
        ASSERT_NE(refusals->messageLine(), nullptr);
        EXPECT_TRUE(refusals->messageLine()->isVisible());
        EXPECT_EQ(refusals->messageLine()->text(), QStringLiteral("No account has the code \"99999999\"."));
        EXPECT_FALSE(list(f)->isVisible());
        EXPECT_TRUE(f->Lines->lines()[0].code.isEmpty());

        editor = typeCode(f, 0, QStringLiteral("1000"));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(listed(f), QStringList{QStringLiteral("10001001  Cash in Hand")});
        EXPECT_TRUE(list(f)->isVisible());
        QTest::keyClick(editor, Qt::Key_Escape);
        f->parentWidget()->close();
        QApplication::processEvents();
    }
}

TEST_F(AccountLineGridTest, ListOpensBelowTheUpperRowsAndAboveTheLowerOnes)
{
    parent->resize(1280, 1000);
    GeneralJournal* f = open();
    f->Grid->scrollToTop();
    for (int row : {0, 5, 6, 9}) {
        QLineEdit* editor = typeCode(f, row, QString());
        ASSERT_NE(editor, nullptr);
        const QRect cell = f->Grid->visualRect(f->Lines->Lines->index(row, AccCodeCol));
        const QPoint top = f->Grid->viewport()->mapTo(f, cell.topLeft());
        const QPoint bottom = f->Grid->viewport()->mapTo(f, cell.bottomLeft());
        if (row < 6)
            EXPECT_GT(list(f)->y(), bottom.y()) << row;
        else if (top.y() > list(f)->height())
            EXPECT_LT(list(f)->geometry().bottom(), top.y()) << row;
        else // no room above: the list starts at the form's top, still above the row
            EXPECT_LT(list(f)->y(), top.y()) << row;
        EXPECT_EQ(list(f)->x(), top.x()) << row;
        QTest::keyClick(editor, Qt::Key_Escape);
    }
}

TEST_F(AccountLineGridTest, CellsWithoutAnAccountAreRefusedWithTheirMessage)
{
    GeneralJournal* f = open();
    struct Case {
        int column;
        QString message;
    };
    const Case cases[] = {
        {AccDescCol, QStringLiteral("Select account before entering description.")},
        {AccAmountCol, QStringLiteral("Select account before entering amount.")},
        {AccNameCol, QString()},
    };
    for (const Case& c : cases) {
        svc.clearRecords();
        EXPECT_FALSE(typeCell(f, 2, c.column, QStringLiteral("5"))) << c.column;
        if (c.message.isEmpty()) {
            EXPECT_TRUE(svc.messages().isEmpty()) << c.column;
        } else {
            ASSERT_EQ(svc.messages().size(), 1) << c.column;
            EXPECT_EQ(svc.lastMessage().text, c.message);
            EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Select Account"));
        }
    }
    // A typed code that is no account keeps the line's account, without a word.
    typeLine(f, 0, QStringLiteral("10001001"), {}, QStringLiteral("25"));
    svc.clearRecords();
    EXPECT_FALSE(typeCell(f, 0, AccCodeCol, QStringLiteral("99999999")));
    EXPECT_FALSE(typeCell(f, 0, AccCodeCol, QString()));
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_EQ(f->Lines->lines()[0].code, QStringLiteral("10001001"));
}

TEST_F(AccountLineGridTest, DeletingARowAndEscRetotal)
{
    GeneralJournal* f = open();
    typeLine(f, 0, QStringLiteral("10001001"), {}, QStringLiteral("-25"));
    EXPECT_EQ(f->Grid->model()->index(0, AccAmountCol).data().toString(), QStringLiteral("(25.00)"));
    typeLine(f, 1, QStringLiteral("60001001"), {}, QStringLiteral("40"));
    EXPECT_EQ(f->DTot->text(), QStringLiteral("15.00"));
    f->Lines->Lines->removeRow(0);
    EXPECT_EQ(f->DTot->text(), QStringLiteral("40.00"));
    // A line changed behind the grid's back shows in the totals after Esc.
    vouchers::AccountLine l = f->Lines->lines()[0];
    l.debit = QStringLiteral("70");
    f->Lines->Lines->setLine(0, l);
    EXPECT_EQ(f->DTot->text(), QStringLiteral("40.00"));
    f->Grid->setFocus();
    QTest::keyClick(f->Grid, Qt::Key_Escape);
    EXPECT_EQ(f->DTot->text(), QStringLiteral("70.00"));
}

// As the window first shows, before any entry, each total stands right under its column, edge
// to edge, "Totals" just before the first; the journal's difference, once there is one, stands
// whole at the row's left, clear of the caption.
TEST_F(AccountLineGridTest, TotalsStandUnderTheirColumnsFromTheFirstPaint)
{
    struct Case {
        const char* window;
        std::vector<std::pair<const char*, int>> totals; // box, column
    };
    const Case cases[] = {
        {"GeneralJournal", {{"DTot", AccAmountCol}, {"CTot", AccCreditCol}}},
        {"CashPayments", {{"TAmt", AccAmountCol}}},
        {"CashReceipts", {{"TAmt", AccAmountCol}}},
    };
    for (const QSize screen : fixtures::Screens) {
        parent->takeScreen(QRect(QPoint(0, 0), screen));
        for (const Case& c : cases) {
            const std::string trace = std::string(c.window) + " at " + std::to_string(screen.width()) + "x"
                + std::to_string(screen.height());
            SCOPED_TRACE(trace);
            auto* f = openWindow<vouchers::LedgerVoucherForm>(QString::fromLatin1(c.window));
            ASSERT_NE(f, nullptr);
            QHeaderView* header = f->Grid->horizontalHeader();
            // Left edge and width, in the window.
            const auto columnAt = [&](int column) {
                return std::pair{f->Grid->viewport()->mapTo(f, QPoint(header->sectionViewportPosition(column), 0)).x(),
                                 header->sectionSize(column)};
            };
            const auto at = [f](const QWidget* w) { return std::pair{w->mapTo(f, QPoint(0, 0)).x(), w->width()}; };
            std::vector<QLineEdit*> boxes;
            for (const auto& [name, column] : c.totals) {
                boxes.push_back(f->findChild<QLineEdit*>(QString::fromLatin1(name)));
                ASSERT_NE(boxes.back(), nullptr) << name;
            }
            // Once the layouts and the placing queued by the first show have run.
            const auto under = [&] {
                for (size_t i = 0; i < boxes.size(); ++i)
                    if (at(boxes[i]) != columnAt(c.totals[i].second))
                        return false;
                return true;
            };
            EXPECT_TRUE(QTest::qWaitFor(under));
            for (size_t i = 0; i < boxes.size(); ++i)
                EXPECT_EQ(at(boxes[i]), columnAt(c.totals[i].second)) << c.totals[i].first;
            const int gridBottom = f->Grid->mapTo(f, QPoint(0, f->Grid->height())).y();
            EXPECT_GE(boxes.front()->mapTo(f, QPoint(0, 0)).y(), gridBottom);
            EXPECT_LE(boxes.front()->mapTo(f, QPoint(0, 0)).y(), gridBottom + 12);
            auto* caption = f->findChild<QLabel*>(QStringLiteral("TLbl"));
            ASSERT_NE(caption, nullptr);
            EXPECT_TRUE(caption->isVisible());
            EXPECT_EQ(caption->text(), "Totals");
            EXPECT_EQ(caption->y(), boxes.front()->y());
            EXPECT_LE(caption->x() + caption->width(), boxes.front()->x());
            EXPECT_GE(caption->x() + caption->width(), boxes.front()->x() - 8);
            if (auto* difference = f->findChild<QLabel*>(QStringLiteral("DiffLbl"))) {
                typeLine(f, 0, QStringLiteral("10001001"), {}, QStringLiteral("150000"));
                EXPECT_EQ(difference->text(), "There is a difference of Rs. 150000.00 in totals.");
                EXPECT_TRUE(QTest::qWaitFor(under));
                EXPECT_TRUE(difference->isVisible());
                EXPECT_EQ(difference->mapTo(f, QPoint(0, 0)).x(), f->findChild<QWidget*>(QStringLiteral("SumsRow"))->mapTo(f, QPoint(0, 0)).x());
                EXPECT_EQ(difference->y(), boxes.front()->y());
                EXPECT_GE(difference->width(), difference->sizeHint().width());
                EXPECT_LT(difference->x() + difference->width(), caption->x());
                svc.queueAnswer(ui::Button::Yes); // discard the typed line
            }
            f->parentWidget()->close();
            QApplication::processEvents();
        }
    }
}

} // namespace

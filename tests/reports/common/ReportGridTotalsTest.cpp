// A report grid's totals stand under their columns as it scrolls sideways; a total whose
// column is out of view stays in view with its column's caption before it, and the form's
// "Totals" label stands before the leftmost total of the first line, or is hidden where it
// has no room. The fit check sees these totals as it sees a document's.

#include "fixtures/TestDatabase.h"
#include "fixtures/WindowFit.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/ScriptedService.h"
#include "reports/common/ReportForm.h"
#include "shell/Parent.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString Total = QStringLiteral("1,999,999,999.98");
// The columns with a total under them.
constexpr int TotalColumns[] = {1, 2, 5};

// A report window of a name, three amount columns, each with its total, a date and a
// reference between the last two, and the
// form's "Totals Rs." label kept 130 px before them, 120 wide.
class ReportTotals : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = std::make_unique<shell::Parent>(db.path());
        parent->KLVXUser = 1;
        parent->FYID = 1;
        parent->MDIForm_Load();
        window = std::make_unique<QWidget>();
        auto* box = new QVBoxLayout(window.get());
        grid = new reports::ReportGrid(data,
                                       {{QStringLiteral("Customer"), QStringLiteral("Party"), {}},
                                        {QStringLiteral("Invoice Amount"), QStringLiteral("Inv"), {}},
                                        {QStringLiteral("Received"), QStringLiteral("Rec"), {}},
                                        {QStringLiteral("Date"), QStringLiteral("Dt"), {}},
                                        {QStringLiteral("Reference"), QStringLiteral("Ref"), {}},
                                        {QStringLiteral("Balance Amount"), QStringLiteral("Bal"), {}}},
                                       window.get());
        box->addWidget(grid);
        grid->view()->setObjectName(QStringLiteral("Grid"));
        for (int c : TotalColumns)
            totals.push_back(grid->addTotal(QStringLiteral("T%1").arg(c), c));
        label = new QLabel(QStringLiteral("Totals Rs."), grid->totalsRow());
        label->setObjectName(QStringLiteral("TtlLbl"));
        grid->keepTotalsLabel(label, 130, 120);
        const reports::ReportQuery rows{
            QStringLiteral("SELECT 'Wholesale Customer of the Northern Region Number' AS Party, '999,999,999.99' AS Inv, "
                           "'999,999,999.99' AS Rec, '28-12-2026' AS Dt, 'REF-9999999999' AS Ref, "
                           "'999,999,999.99' AS Bal"),
            {}};
        ASSERT_TRUE(reports::ReportGridReplace(*parent, data, *grid, rows, QStringLiteral("Report")));
        for (QLineEdit* t : totals)
            t->setText(Total);
    }
    void TearDown() override
    {
        window.reset();
        parent.reset();
    }

    void show(int width)
    {
        window->resize(width, 300);
        window->show();
        fixtures::settle();
        grid->view()->horizontalScrollBar()->setValue(0);
        fixtures::settle();
    }
    void scrollToEnd()
    {
        QScrollBar* bar = grid->view()->horizontalScrollBar();
        bar->setValue(bar->maximum());
        fixtures::settle();
    }
    QTableView* view() const { return grid->view(); }
    // The fit check's faults, but for the grid narrower than its columns: a fault of a window
    // that does not take the whole screen, and this one is kept narrow on purpose.
    QStringList faults() const
    {
        QStringList found = fixtures::fitFaults(window.get(), QStringLiteral("Report"));
        found.removeIf([](const QString& f) { return f.startsWith(QStringLiteral("Report: Grid: its columns")); });
        return found;
    }
    static QLabel* captionOf(QLineEdit* total)
    {
        return const_cast<QLabel*>(qobject_cast<const QLabel*>(ui::underColumnOf(total).caption));
    }
    // Where the grid's cells start, in the totals row.
    int cellsLeft() const
    {
        return grid->totalsRow()->mapFrom(window.get(), view()->viewport()->mapTo(window.get(), QPoint(0, 0))).x();
    }
    int cellsRight() const { return cellsLeft() + view()->viewport()->width(); }
    // Whether each total stands under its own column (true) or away from it, after its caption.
    std::vector<bool> underOwnColumn() const
    {
        std::vector<bool> under;
        for (size_t i = 0; i < totals.size(); ++i) {
            const int column = TotalColumns[i];
            under.push_back(totals[i]->x() == cellsLeft() + view()->columnViewportPosition(column)
                            && totals[i]->width() == view()->columnWidth(column) && !captionOf(totals[i])->isVisible());
        }
        return under;
    }

    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;
    db::DataControl data;
    std::unique_ptr<QWidget> window;
    reports::ReportGrid* grid = nullptr;
    std::vector<QLineEdit*> totals;
    QLabel* label = nullptr;
};

// On a window wide enough, on one that cuts the last columns off and on one whose totals need a
// second line, at the start and at the right end of the grid: each total stands under its own
// column or, away from it, in view after its column's caption; the fit check finds nothing.
TEST_F(ReportTotals, ATotalAwayFromItsColumnCarriesItsCaption)
{
    const struct {
        const char* what;
        int width;
        bool atEnd;
        std::vector<bool> under;
        int lines;
    } cases[] = {
        {"every column in view", 1100, false, {true, true, true}, 1},
        {"the last beyond the right edge", 650, false, {true, true, false}, 1},
        {"the totals need a second line", 500, false, {true, true, false}, 2},
        {"a second line, scrolled to the right end", 500, true, {false, true, true}, 2},
        {"two away on the second line", 450, true, {false, false, true}, 2},
    };
    for (const auto& c : cases) {
        show(c.width);
        if (c.atEnd)
            scrollToEnd();
        EXPECT_EQ(underOwnColumn(), c.under) << c.what;
        const int line = grid->totalsRow()->height() / c.lines;
        EXPECT_EQ(grid->totalsRow()->height() % c.lines, 0) << c.what;
        for (size_t i = 0; i < totals.size(); ++i) {
            QLineEdit* t = totals[i];
            EXPECT_EQ(t->text(), Total);
            EXPECT_GE(t->x(), cellsLeft()) << c.what << " " << i;
            EXPECT_LE(t->geometry().right() + 1, cellsRight()) << c.what << " " << i;
            if (c.under[i]) {
                EXPECT_EQ(t->y(), 2) << c.what << " " << i;
                continue;
            }
            const QLabel* caption = captionOf(t);
            EXPECT_TRUE(caption->isVisible()) << c.what << " " << i;
            EXPECT_EQ(caption->text(), view()->model()->headerData(TotalColumns[i], Qt::Horizontal).toString()) << c.what;
            EXPECT_EQ(caption->geometry().right() + 1 + 4, t->x()) << c.what << " " << i;
            EXPECT_EQ(caption->y(), t->y()) << c.what << " " << i;
            EXPECT_GE(caption->x(), cellsLeft()) << c.what << " " << i;
            // Away on the second line where the row has two.
            EXPECT_EQ(t->y(), c.lines == 2 ? line + 2 : 2) << c.what << " " << i;
        }
        EXPECT_EQ(faults(), QStringList()) << c.what;
    }
}

// The "Totals Rs." label stands before the leftmost total of the first line, as the form
// placed it (cut short at the row's left edge), and is hidden while the totals leave it no room
// there; a label the form hides stays hidden.
TEST_F(ReportTotals, TheTotalsLabelStandsBeforeTheFirstLinesLeftmostTotal)
{
    const struct {
        const char* what;
        int width;
        bool atEnd;
        int before; // the total it stands before; -1: hidden
    } cases[] = {
        {"every column in view", 1100, false, 0},
        {"cut short at the row's edge", 650, false, 0},
        {"the first total away on the second line, the second at the left edge", 500, true, -1},
        {"before the one total left on the first line", 450, true, 2},
        {"shown again at the start", 650, false, 0},
    };
    for (const auto& c : cases) {
        show(c.width);
        if (c.atEnd)
            scrollToEnd();
        EXPECT_EQ(label->isVisible(), c.before >= 0) << c.what;
        if (c.before < 0)
            continue;
        const QLineEdit* t = totals[size_t(c.before)];
        ASSERT_EQ(t->y(), 2) << c.what;
        const int left = std::max(0, t->x() - 130);
        EXPECT_EQ(label->geometry(), QRect(left, 2, t->x() - 10 - left, t->height())) << c.what;
        EXPECT_GE(label->width(), label->sizeHint().width()) << c.what;
    }
    ASSERT_EQ(label->geometry(), QRect(0, 2, totals[0]->x() - 10, totals[0]->height()));
    label->hide();
    show(500);
    scrollToEnd();
    show(1100);
    EXPECT_FALSE(label->isVisible());
}

// The fit check names a report total that stands under another column without its caption,
// on every screen's rules: a figure there reads as that column's total.
TEST_F(ReportTotals, TheFitCheckNamesATotalUnderAnotherColumnWithoutItsCaption)
{
    show(650);
    ASSERT_EQ(underOwnColumn(), (std::vector<bool>{true, true, false}));
    ASSERT_EQ(faults(), QStringList());
    // A caption hidden by hand is shown again at the next placing; one gone stays gone.
    delete captionOf(totals[2]);
    EXPECT_EQ(faults(),
              QStringList{QStringLiteral("Report: T5: the total of \"Balance Amount\" stands under \"Reference\" without its caption")});
}

} // namespace

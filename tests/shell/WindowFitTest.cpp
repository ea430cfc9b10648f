// Every window of the shell shows its captions, buttons and numbers whole, on the usual
// screen and on the smallest one.

#include "fixtures/KeyboardRun.h"
#include "fixtures/WindowFit.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/ScriptedService.h"
#include "shell/LoginForm.h"
#include "shell/Parent.h"
#include "shell/ShellWindows.h"

#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

TEST(ShellWindowFitTest, EveryShellWindowFitsBothScreens)
{
    fixtures::TestDatabase db;
    fixtures::addWideBook(db);
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    fixtures::WindowFitRun run(db, svc, [](shell::Parent& p) { shell::registerShellWindows(p); });
    run.checkEveryWindow();
    EXPECT_EQ(run.faultText(), "");
    EXPECT_EQ(run.dialogsChecked().size(), qsizetype(std::size(fixtures::Screens)) * 7) << run.dialogsChecked().join(QLatin1Char('\n')).toStdString();

    shell::LoginForm login(db.path(), [] { return std::unique_ptr<shell::Parent>(); });
    login.Form_Load();
    login.show();
    EXPECT_EQ(fixtures::fitFaults(&login, QStringLiteral("LoginForm")).join(QLatin1Char('\n')).toStdString(), "");
}

// A dialog over the main window keeps the room of a window manager's title bar (30 px) within
// the screen: one that asks for more height than that leaves is given it, its layout giving way;
// one that cannot give way (a minimum of 700 px) is named on the screens where it does not fit,
// the main window's working area (under its title, menu and tool bars) or the screen.
TEST(ShellWindowFitTest, TheCheckCountsADialogsTitleBar)
{
    struct Case {
        const char* name;
        int asked;   // the height the dialog asks for
        int least;   // the least its layout takes
        std::string faults;
    };
    const Case cases[] = {
        {"TallDialog", 720, 200, ""},
        {"StiffDialog", 720, 700,
         "1366x768 StiffDialog > StiffDialog: stands at 484,79 400x700, past its foot of the main window's working "
         "area (2,79 1366x667 with its title bar)\n"
         "1280x720 StiffDialog > StiffDialog: stands at 439,79 400x700, past its foot of the main window's working "
         "area (2,79 1280x619 with its title bar)\n"
         "1280x720 StiffDialog > StiffDialog: is 400x700, with a title bar of 30 px more than the screen's 1280x720"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::TestDatabase db;
        ui::ScriptedService svc;
        ui::ScopedService use(svc);
        fixtures::WindowFitRun run(db, svc, [&c](shell::Parent& p) {
            p.registerModal(QString::fromLatin1(c.name), [&c](QWidget* owner) {
                auto* dialog = new QDialog(owner);
                dialog->setObjectName(QString::fromLatin1(c.name));
                auto* layout = new QVBoxLayout(dialog);
                auto* box = new QWidget(dialog);
                box->setMinimumHeight(c.least);
                layout->setContentsMargins(0, 0, 0, 0);
                layout->addWidget(box);
                dialog->resize(400, c.asked);
                return dialog;
            });
        });
        run.checkWindow(QString::fromLatin1(c.name));
        run.useScreen(fixtures::LaptopScreen);
        run.checkWindow(QString::fromLatin1(c.name));
        EXPECT_EQ(run.faultText(), c.faults);
    }
}

// A window manager's title bar shows a dialog's title in a bold face beside its icon and buttons:
// a dialog that asks for less width is given the room, one held narrower (a fixed width) has its
// title cut, and the check names it; one as wide passes.
TEST(ShellWindowFitTest, TheCheckNamesADialogTooNarrowForItsTitle)
{
    const QString title = QStringLiteral("Pending Purchase Invoices of the Vendor");
    struct Case {
        const char* name;
        int width; // the width the dialog asks for; 0: as wide as its title needs
        bool fixed; // held to that width
        bool named;
    };
    const Case cases[] = {
        {"NarrowDialog", 150, false, false},
        {"FixedNarrowDialog", 150, true, true},
        {"WideDialog", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::TestDatabase db;
        ui::ScriptedService svc;
        ui::ScopedService use(svc);
        int needs = 0;
        fixtures::WindowFitRun run(db, svc, [&](shell::Parent& p) {
            p.registerModal(QString::fromLatin1(c.name), [&](QWidget* owner) {
                auto* dialog = new QDialog(owner);
                dialog->setObjectName(QString::fromLatin1(c.name));
                dialog->setWindowTitle(title);
                QFont bold = dialog->font();
                bold.setBold(true);
                needs = QFontMetrics(bold).horizontalAdvance(title) + 100;
                const QSize size(c.width > 0 ? c.width : needs, 120);
                if (c.fixed)
                    dialog->setFixedSize(size);
                else
                    dialog->resize(size);
                return dialog;
            });
        });
        run.checkWindow(QString::fromLatin1(c.name));
        const QString fault = QStringLiteral("1366x768 %1 > %1: is %2 px wide, its title \"%3\" needs %4 in a title bar")
                                  .arg(QString::fromLatin1(c.name))
                                  .arg(c.width)
                                  .arg(title)
                                  .arg(needs);
        EXPECT_EQ(run.faultText(), c.named ? fault.toStdString() : std::string());
    }
}

// The check names a button too narrow for its caption (the record-step buttons are held to a
// narrow width) and passes one that holds it.
TEST(ShellWindowFitTest, TheCheckNamesAButtonTooNarrowForItsCaption)
{
    struct Case {
        int width;
        bool clipped;
    };
    for (const Case c : {Case{40, false}, Case{14, true}}) {
        QWidget window;
        window.resize(200, 60);
        auto* previous = new QPushButton(QStringLiteral("<<"), &window);
        previous->setObjectName(QStringLiteral("PrevBttn"));
        previous->setGeometry(10, 10, c.width, 30);
        window.show();
        const QStringList faults = fixtures::fitFaults(&window, QStringLiteral("Form"));
        if (c.clipped) {
            ASSERT_EQ(faults.size(), 1) << c.width;
            EXPECT_TRUE(faults.front().startsWith(QStringLiteral("Form: PrevBttn: \"<<\" needs "))) << faults.front().toStdString();
        } else {
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        }
    }
}

// A total box that lies outside the strip it stands in is named on every screen, beside a grid
// that scrolls sideways as well as beside one that holds its columns: its figure is out of
// view either way.
TEST(ShellWindowFitTest, TheCheckNamesATotalBoxOutOfViewBesideAnyGrid)
{
    struct Case {
        int columns; // of 90 px each, in a grid 300 px wide
        int boxLeft;
        QStringList faults;
    };
    const QString outside = QStringLiteral("Form: Total: lies outside SumsRow (250,0 90x24 in 300x30)");
    const Case cases[] = {
        {3, 10, {}},
        {3, 250, {outside}},
        {6, 10, {}},
        {6, 250, {outside}},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.resize(300, 200);
        auto* grid = new QTableWidget(2, c.columns, &window);
        grid->setObjectName(QStringLiteral("Grid"));
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->hide();
        grid->setGeometry(0, 0, 300, 150);
        for (int column = 0; column < c.columns; ++column)
            grid->setColumnWidth(column, 90);
        auto* row = new QWidget(&window);
        row->setObjectName(QStringLiteral("SumsRow"));
        row->setGeometry(0, 160, 300, 30);
        auto* total = new QLineEdit(QStringLiteral("1.00"), row);
        total->setObjectName(QStringLiteral("Total"));
        total->setGeometry(c.boxLeft, 0, 90, 24);
        window.show();
        fixtures::settle();
        ASSERT_EQ(grid->horizontalScrollBar()->isVisible(), c.columns == 6);
        EXPECT_EQ(fixtures::fitFaults(&window, QStringLiteral("Form")), c.faults) << c.columns << " " << c.boxLeft;
    }
}

// A figure on a line captioned "Totals" right under a grid adds up one of its columns: the check
// names one that a plain layout places (it drifts off its column as the columns change), and
// passes one kept under its column; a line of another caption is no totals row.
TEST(ShellWindowFitTest, TheCheckNamesATotalsRowNotKeptUnderItsColumns)
{
    struct Case {
        const char* caption;
        bool kept;
        QStringList faults;
    };
    const Case cases[] = {
        {"Totals", false, {QStringLiteral("Form: Total: a total beside \"Totals\" under Grid is not kept under the column it adds")}},
        {"Totals", true, {}},
        {"Balance", false, {}},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.resize(300, 200);
        auto* layout = new QVBoxLayout(&window);
        auto* grid = new QTableWidget(2, 3, &window);
        grid->setObjectName(QStringLiteral("Grid"));
        grid->verticalHeader()->hide();
        for (int column = 0; column < 3; ++column)
            grid->setColumnWidth(column, 90);
        layout->addWidget(grid);
        auto* row = new QWidget(&window);
        row->setObjectName(QStringLiteral("SumsRow"));
        row->setFixedHeight(24);
        auto* caption = new QLabel(QString::fromLatin1(c.caption), row);
        caption->setGeometry(0, 0, 60, 24);
        auto* total = new QLineEdit(QStringLiteral("1.00"), row);
        total->setObjectName(QStringLiteral("Total"));
        total->setReadOnly(true);
        total->setGeometry(150, 0, 90, 24);
        if (c.kept)
            ui::keepUnderColumns(grid, row, {{total, 2}});
        layout->addWidget(row);
        window.show();
        fixtures::settle();
        EXPECT_EQ(fixtures::fitFaults(&window, QStringLiteral("Form")), c.faults) << c.caption << " " << c.kept;
    }
}

// The check looks again with each grid scrolled to its right end and at each place on the way
// there, names what only then goes wrong (on the way, the first place where it does), and leaves
// the grid where it was.
TEST(ShellWindowFitTest, TheCheckLooksAgainWithTheGridScrolledToItsEnd)
{
    struct Case {
        const char* name;
        // Where the label stands with the grid scrolled by `value` of `end`.
        std::function<int(int value, int end)> labelAt;
        bool onTheWay;
        bool atTheEnd;
    };
    const Case cases[] = {
        {"runs off as the grid scrolls", [](int value, int) { return 10 - value; }, true, true},
        {"runs off on the way only", [](int value, int end) { return value > 0 && value < end ? -20 : 10; }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(300, 200);
        auto* grid = new QTableWidget(2, 6, &window);
        grid->setObjectName(QStringLiteral("Grid"));
        // Without captions: a grid that scrolls is no fault here.
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->hide();
        grid->setGeometry(0, 0, 300, 150);
        grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        for (int column = 0; column < 6; ++column)
            grid->setColumnWidth(column, 90);
        auto* row = new QWidget(&window);
        row->setObjectName(QStringLiteral("SumsRow"));
        row->setGeometry(0, 160, 300, 30);
        // A label that runs off the strip as its grid scrolls.
        auto* label = new QLabel(QStringLiteral("Totals"), row);
        label->setObjectName(QStringLiteral("TtlLbl"));
        label->setGeometry(10, 0, 60, 24);
        QScrollBar* bar = grid->horizontalScrollBar();
        QObject::connect(bar, &QScrollBar::valueChanged, label,
                         [label, bar, &c](int value) { label->move(c.labelAt(value, bar->maximum()), 0); });
        window.show();
        fixtures::settle();
        ASSERT_GT(bar->maximum(), 10);

        EXPECT_EQ(fixtures::fitFaults(&window, QStringLiteral("Form")), QStringList());
        // Clicked along by the bar's arrow: its first step past the start is the first place
        // on the way.
        const int first = std::max(bar->singleStep(), bar->maximum() / 40);
        ASSERT_GT(first, 10);
        const QString outside = QStringLiteral("TtlLbl: lies outside SumsRow (%1,0 60x24 in 300x30)");
        QStringList faults;
        if (c.onTheWay)
            faults << QStringLiteral("Form (Grid scrolled sideways to %1 of %2): ").arg(first).arg(bar->maximum())
                    + outside.arg(c.labelAt(first, bar->maximum()));
        if (c.atTheEnd)
            faults << QStringLiteral("Form (scrolled to the right end): ") + outside.arg(c.labelAt(bar->maximum(), bar->maximum()));
        EXPECT_EQ(fixtures::scrolledFitFaults(&window, QStringLiteral("Form")), faults);
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(label->pos(), QPoint(10, 0));

        // A window whose grids do not scroll is not looked at again.
        grid->setColumnCount(2);
        fixtures::settle();
        ASSERT_EQ(bar->maximum(), 0);
        label->move(-20, 0);
        EXPECT_EQ(fixtures::scrolledFitFaults(&window, QStringLiteral("Form")), QStringList());
    }
}

// Every window used by keyboard alone: it opens with the focus in a control, Tab follows the
// screen and reaches every control, Ctrl+F4 closes a child window.
TEST(ShellKeyboardTest, EveryWindowWalksByKeyboard)
{
    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    fixtures::addWideBook(db);
    fixtures::KeyboardRun run(db, svc, [](shell::Parent& p) { shell::registerShellWindows(p); });
    run.walkEveryWindow();
    EXPECT_EQ(run.faultText(), "");
}

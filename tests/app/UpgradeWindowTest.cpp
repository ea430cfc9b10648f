// The start on a book the release before wrote, on an X display with no window manager (run by
// bare-x-display.sh): a work that takes more than a moment shows its window, naming the book and
// what is done, on the screen while it runs; a second start meanwhile says what keeps it out; the
// login follows and holds the keyboard, the window gone.
#include "db/BringingUp.h"
#include "db/KeptTotals.h"
#include "fixtures/ChildRun.h"
#include "fixtures/OrderBook.h"
#include "fixtures/Patience.h"
#include "fixtures/ReleaseBefore.h"
#include "fixtures/TestDatabase.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScriptedService.h"
#include "platform/ui/Service.h"
#include "shell/LoginForm.h"
#include "shell/Parent.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QProgressDialog>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Run by the test below as a second start of the program, offscreen, on the book TARVO_BOOK while
// the first brings it up: what it said is written to TARVO_SAID.
class SecondStart : public ::testing::Test {
    void TestBody() override
    {
        ui::ScriptedService svc;
        ui::ScopedService use(svc);
        const QString book = qEnvironmentVariable("TARVO_BOOK");
        const std::unique_ptr<shell::LoginForm> login =
            shell::startProgram(book, [book] { return std::make_unique<shell::Parent>(book); });
        EXPECT_EQ(login, nullptr);
        ASSERT_EQ(svc.messages().size(), 1);
        EXPECT_EQ(svc.lastMessage().title, QStringLiteral("TARVO Accounting for Voridizozova"));
        EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Critical);
        QFile said(qEnvironmentVariable("TARVO_SAID"));
        ASSERT_TRUE(said.open(QIODevice::WriteOnly));
        said.write(svc.lastMessage().text.toUtf8());
    }
};
const bool secondStart = fixtures::registerChildTest<SecondStart>("SecondStart");

// The X window holding the input focus (0 for none).
WId focusedXWindow()
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus"), QStringLiteral("-f")});
    if (!p.waitForFinished(fixtures::PatienceMs) || p.exitCode() != 0)
        return 0;
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed().toULongLong();
}

bool hasKeyboard(QWidget* window)
{
    if (!window || !window->isVisible())
        return false;
    return QGuiApplication::platformName() == QLatin1String("xcb") ? focusedXWindow() == window->winId()
                                                                   : QGuiApplication::focusWindow()
                                                                         == window->windowHandle();
}

QProgressDialog* upgradeWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("UpgradeWindow") && w->isVisible())
            return qobject_cast<QProgressDialog*>(w);
    return nullptr;
}

// What the test saw of the window while the work ran.
struct Seen : QObject {
    QString book;
    bool shown = false;
    QString title;
    QString words;
    bool loginBefore = false; // a login window showed with it
    QString secondStart;      // what a second start said meanwhile
    bool onScreen = false;    // exposed, wholly on the screen
    int barShown = -1;        // the bar's value once the window was on the screen

    bool loginAtClose = false; // a login window showed as it went

    static bool loginShows()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("shell::LoginForm") && w->isVisible())
                return true;
        return false;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched->objectName() != QLatin1String("UpgradeWindow"))
            return false;
        if (event->type() == QEvent::Hide)
            loginAtClose = loginShows();
        if (event->type() != QEvent::Show || shown)
            return false;
        auto* window = qobject_cast<QProgressDialog*>(watched);
        shown = true;
        title = window->windowTitle();
        if (auto* label = window->findChild<QLabel*>())
            words = label->text().remove(QChar(0x200B));
        loginBefore = loginShows();
        // A second start now, while this one holds the book in its work.
        QTemporaryDir said;
        const QString file = said.filePath(QStringLiteral("said"));
        const fixtures::ChildEnd end =
            fixtures::runChild("SecondStart", {QStringLiteral("TARVO_BOOK=") + book, QStringLiteral("TARVO_SAID=") + file,
                                               QStringLiteral("QT_QPA_PLATFORM=offscreen")});
        EXPECT_TRUE(end.ran) << end.output.toStdString();
        QFile text(file);
        if (text.open(QIODevice::ReadOnly))
            secondStart = QString::fromUtf8(text.readAll());
        // Mapped once the show is done: looked at from the work's next step on, while the
        // window stays until the login shows.
        QTimer::singleShot(0, this, [this, window = QPointer<QProgressDialog>(window)] {
            onScreen = QTest::qWaitFor([&] { return window && window->windowHandle()
                                                    && window->windowHandle()->isExposed(); },
                                       fixtures::PatienceMs)
                && window->screen()->geometry().contains(window->frameGeometry());
            if (auto* bar = window ? window->findChild<QProgressBar*>() : nullptr)
                barShown = bar->value();
        });
        return false;
    }
};

// The window shows once the work has run the time given (none for one that ends within it): a
// book brought up within a moment opens without it.
TEST(UpgradeWindow, AWorkOfMoreThanAMomentShowsItsWindowThenTheLoginTakesTheKeyboard)
{
    const struct {
        const char* name;
        int shownAfterMs;
        bool shown;
    } rows[] = {
        {"a work that runs past the time given", 0, true},
        {"a work that ends within it", 3600 * 1000, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fixtures::TestDatabase db;
        fixtures::OrderBookSpec spec;
        spec.orders = 60;
        fixtures::fillOrderBook(db.conn(), spec);
        fixtures::writeAsTheReleaseBefore(db.conn());
        db.conn().close();
        const QString book = db.path();

        ui::ScriptedService svc; // no message is expected: any one fails the test
        ui::ScopedService use(svc);
        Seen seen;
        seen.book = book;
        qApp->installEventFilter(&seen);
        const std::unique_ptr<shell::LoginForm> login = shell::startProgram(
            book, [book] { return std::make_unique<shell::Parent>(book); }, row.shownAfterMs);
        qApp->removeEventFilter(&seen);
        ASSERT_NE(login, nullptr);
        EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();

        EXPECT_EQ(seen.shown, row.shown);
        if (row.shown) {
            EXPECT_EQ(seen.title, QStringLiteral("TARVO Accounting for Voridizozova"));
            EXPECT_EQ(seen.words, QStringLiteral("Bringing the database %1 up to this version of the program: "
                                                 "rebuilding its kept totals and order trackings from its documents."
                                                 "\n\nThis is done once. The login window follows.")
                                      .arg(book));
            // The login after it: the screen is never left without one of the two.
            EXPECT_FALSE(seen.loginBefore);
            EXPECT_TRUE(seen.loginAtClose);
            EXPECT_TRUE(seen.onScreen);
            EXPECT_GE(seen.barShown, 0);
            EXPECT_EQ(seen.secondStart,
                      QStringLiteral("The database is being brought up to this version of the program by another "
                                     "start of the program.\n\nTry again once that start shows its login window."));
        }
        // The login, once the window has gone, takes the keyboard; the book is of this version.
        EXPECT_EQ(upgradeWindow(), nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(login.get()) && login->PWD->hasFocus(); },
                                    fixtures::PatienceMs))
            << "the login never took the keyboard";
        db.conn().open(book);
        EXPECT_EQ(db.conn().scalar(QStringLiteral("PRAGMA user_version")).toInt(), appdb::KeptVersion);
        EXPECT_FALSE(appdb::compareKeptTotals(db.conn()).any());
    }
}

} // namespace

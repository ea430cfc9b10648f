// Every report's workbook sets the width of every column its sheet lays out, and no other,
// read back from the written file. Widths hold whether the report has rows or not, so the
// book is one customer and one item.

#include "fixtures/LoggedIn.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/WorkbookReader.h"
#include "platform/ui/ScriptedService.h"
#include "reports/accounts/AccBalances.h"
#include "reports/accounts/AccountReportWindows.h"
#include "reports/inventory/InventoryReportWindows.h"
#include "reports/sales/TradeReportWindows.h"
#include "shell/Parent.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Widths as a sheet lays them out: "A 15, B 10, C 30, D-L 15" gives each column letter its
// width in characters.
QMap<int, double> layoutWidths(const QString& layout)
{
    QMap<int, double> widths;
    for (const QString& part : layout.split(QStringLiteral(", "))) {
        const QString columns = part.section(u' ', 0, 0);
        const double width = part.section(u' ', 1, 1).toDouble();
        const int first = columns.at(0).unicode() - 'A' + 1;
        const int last = columns.back().unicode() - 'A' + 1;
        for (int c = first; c <= last; ++c)
            widths[c] = width;
    }
    return widths;
}

class ExportWidthsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(db.folder());
        customer = db.addAccount(12001, QStringLiteral("Ahmed Stores"));
        fixtures::Item tea;
        tea.name = QStringLiteral("Tea");
        item = db.addItem(tea);
        parent = fixtures::loggedIn(db.path(), {.currencyName = {}, .location = 0});
        parent->MDIForm_Load();
        parent->AccTimer.fireNow();
        reports::registerAccountReportWindows(*parent);
        reports::registerInventoryReportWindows(*parent);
        reports::registerTradeReportWindows(*parent);
        svc.clearRecords();
    }

    void TearDown() override
    {
        parent.reset();
        QDir::setCurrent(m_oldFolder);
    }

    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;
    qint64 customer = 0;
    QString item;

private:
    QString m_oldFolder;
};

TEST_F(ExportWidthsTest, EveryWorkbookSetsTheWidthsOfItsLayout)
{
    // Fills what the window's check asks for (nothing for most), then presses Excel.
    using Prepare = std::function<void(QWidget*)>;
    const Prepare nothing = [](QWidget*) {};
    const auto typed = [](const char* box, QString text) {
        return [box, text](QWidget* w) { w->findChild<QLineEdit*>(QString::fromLatin1(box))->setText(text); };
    };
    const auto columns = [](const char* option) {
        return [option](QWidget* w) { w->findChild<QRadioButton*>(QString::fromLatin1(option))->click(); };
    };

    const struct {
        const char* window;
        Prepare prepare;
        const char* layout;
    } cases[] = {
        {"AccLedgers", typed("ACodeTxt", QString::number(customer)), "A 12, B 10, C 12, D 50, E-H 10"},
        {"AccBalances", columns("TrialOpt0"), "A 10, B 40, C 12, D 8, E 12, F 12, G 12, H 8"},
        {"AccBalances", columns("TrialOpt1"), "A 10, B 40, C 12, D 12"},
        {"InventoryLedgers", typed("ICode", item), "A 12, B 10, C 30, D 20, E-L 12"},
        {"InventoryBalances", nothing, "A 10, B 40, C-I 12"},
        {"SaleReport", nothing, "A 15, B 10, C 30, D-L 15"},
        {"PurchaseReport", nothing, "A 15, B 10, C 30, D-L 15"},
        {"SaleReportRegister", nothing, "A 12, B 10, C 30, D 35, E 10, F 6, G 10, H 15, I 15, J 15"},
        {"PurchaseReportRegister", nothing, "A 12, B 10, C 30, D 35, E 10, F 6, G 10, H 15, I 15, J 15"},
        {"SaleReportParty", nothing, "A 15, B 30, C 30, D-I 15"},
        {"PurchaseReportParty", nothing, "A 15, B 30, C 30, D-I 15"},
        {"SaleReportItem", nothing, "A 15, B 30, C 15, D 8, E-H 15"},
        {"PurchaseReportItem", nothing, "A 15, B 30, C 15, D 8, E-H 15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.layout);
        QWidget* w = parent->openWindow(QString::fromLatin1(c.window));
        ASSERT_NE(w, nullptr);
        svc.clearRecords();
        c.prepare(w);
        w->findChild<QPushButton*>(QStringLiteral("ExcelBttn"))->click();
        // The trial balance writes its workbook after its grids fill, on its timer's tick.
        if (auto* balances = qobject_cast<reports::AccBalances*>(w)) {
            ASSERT_TRUE(balances->Timer1.fireNow());
        }
        ASSERT_FALSE(svc.filesOpened().isEmpty()) << svc.lastMessage().text.toStdString();
        const QString path = svc.filesOpened().constFirst();

        const fixtures::SheetReader sheet(path);
        QMap<int, double> written;
        // The file keeps each width with the cell padding (0.7109 characters) added.
        for (auto it = sheet.widths().cbegin(); it != sheet.widths().cend(); ++it)
            written[it.key()] = std::round((it.value() - 0.7109) * 100) / 100;
        EXPECT_EQ(written, layoutWidths(QString::fromLatin1(c.layout)));
        QFile::remove(path);
        w->close();
    }
}

} // namespace

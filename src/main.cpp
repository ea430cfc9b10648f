// Starts the program: the database file under the working directory (created on first
// start), then the login window; a successful login hands over to the main window.

#include "accounts/AccountWindows.h"
#include "db/Database.h"
#include "inventory/InventoryWindows.h"
#include "platform/db/Connection.h"
#include "platform/ui/Application.h"
#include "reports/accounts/AccountReportWindows.h"
#include "reports/receivables/ReceivableWindows.h"
#include "reports/sales/TradeReportWindows.h"
#include "reports/inventory/InventoryReportWindows.h"
#include "reports/purchases/PurchaseReportWindows.h"
#include "shell/LoginForm.h"
#include "shell/Parent.h"
#include "shell/ShellWindows.h"
#include "vouchers/cashbank/CashBankWindows.h"
#include "vouchers/purchases/PurchaseWindows.h"
#include "vouchers/cashbank/LedgerVoucherWindows.h"
#include "vouchers/returns/ReturnWindows.h"
#include "vouchers/sales/SalesWindows.h"
#include "vouchers/stock/StockDocuments.h"
#include "years/YearWindows.h"

#include <QDir>
#include <QMessageBox>

#include <sqlite3.h>

#include <exception>
#include <memory>

namespace {

const QString ProgramName = QStringLiteral("TARVO Accounting for Voridizozova");

// A damaged file is named as such, with what can mend it; the file itself is left as it is.
int startFailed(const std::exception& e)
{
    QMessageBox::critical(nullptr, ProgramName, db::failureText(QStringLiteral("The database could not be opened."), e));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Catches what an event handler throws, so that no database error ends the program.
    ui::Application app(argc, argv);
    QApplication::setApplicationName(ProgramName);

    // An older SQLite would fail on the first save or report with a puzzling SQL error.
    if (const QString tooOld = appdb::sqliteTooOldMessage(sqlite3_libversion_number(),
                                                          QString::fromLatin1(sqlite3_libversion()));
        !tooOld.isEmpty()) {
        QMessageBox::critical(nullptr, ProgramName, tooOld);
        return 1;
    }

    const QString path = appdb::databasePath(QDir::currentPath());
    try {
        db::Connection conn;
        appdb::openOrCreate(conn, path);
    } catch (const appdb::OpenRefused& e) {
        // Not our file, or held by another program: the reason says all.
        QMessageBox::critical(nullptr, ProgramName, QString::fromUtf8(e.what()));
        return 1;
    } catch (const std::exception& e) {
        return startFailed(e);
    }

    shell::LoginForm login(path, [path] {
        auto main = std::make_unique<shell::Parent>(path);
        // Every part of the program registers its windows here, before the main window loads.
        shell::registerShellWindows(*main);
        accounts::registerAccountWindows(*main);
        inventory::registerInventoryWindows(*main);
        vouchers::registerSalesWindows(*main);
        vouchers::registerPurchaseWindows(*main);
        vouchers::registerStockWindows(*main);
        vouchers::registerCashBankWindows(*main);
        vouchers::registerLedgerVoucherWindows(*main);
        vouchers::registerReturnWindows(*main);
        reports::registerAccountReportWindows(*main);
        years::registerYearWindows(*main);
        reports::registerReceivableWindows(*main);
        reports::registerTradeReportWindows(*main);
        reports::registerInventoryReportWindows(*main);
        reports::registerPurchaseReportWindows(*main);
        return main;
    });
    try {
        login.Form_Load();
    } catch (const std::exception& e) {
        return startFailed(e);
    }
    login.show();
    return app.exec();
}

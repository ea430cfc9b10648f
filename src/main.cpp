// Starts the program: the database file under the working directory (created on first
// start), then the login window; a successful login hands over to the main window.

#include "accounts/AccountWindows.h"
#include "db/Database.h"
#include "inventory/InventoryWindows.h"
#include "platform/db/Connection.h"
#include "shell/LoginForm.h"
#include "shell/Parent.h"
#include "shell/ShellWindows.h"
#include "vouchers/sales/SalesWindows.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

#include <exception>
#include <memory>

namespace {

int startFailed(const QString& reason)
{
    QMessageBox::critical(nullptr, QStringLiteral("TARVO Accounting for Voridizozova"),
                          QStringLiteral("The database could not be opened.\n") + reason);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TARVO Accounting for Voridizozova"));

    const QString path = appdb::databasePath(QDir::currentPath());
    try {
        db::Connection conn;
        appdb::openOrCreate(conn, path);
    } catch (const std::exception& e) {
        return startFailed(QString::fromUtf8(e.what()));
    }

    shell::LoginForm login(path, [path] {
        auto main = std::make_unique<shell::Parent>(path);
        // Every part of the program registers its windows here, before the main window loads.
        shell::registerShellWindows(*main);
        accounts::registerAccountWindows(*main);
        inventory::registerInventoryWindows(*main);
        vouchers::registerSalesWindows(*main);
        return main;
    });
    try {
        login.Form_Load();
    } catch (const std::exception& e) {
        return startFailed(QString::fromUtf8(e.what()));
    }
    login.show();
    return app.exec();
}

// Starts the program: the database file under the working directory (created on first
// start), then the login window; a successful login hands over to the main window.

#include "app/EveryWindow.h"
#include "db/Database.h"
#include "platform/db/FolderCheck.h"
#include "platform/ui/Application.h"
#include "platform/ui/Service.h"
#include "shell/LoginForm.h"
#include "shell/Parent.h"

#include <QDir>

#include <sqlite3.h>

#include <memory>

namespace {

const QString ProgramName = QStringLiteral("TARVO Accounting for Voridizozova");

} // namespace

int main(int argc, char** argv)
{
    // A save past the file-size limit set for the program fails in words, as on a full disk.
    db::keepRunningAtFileSizeLimit();
    // Catches what an event handler throws, so that no database error ends the program.
    ui::Application app(argc, argv);
    QApplication::setApplicationName(ProgramName);

    // An older SQLite would fail on the first save or report with a puzzling SQL error.
    if (const QString tooOld = appdb::sqliteTooOldMessage(sqlite3_libversion_number(),
                                                          QString::fromLatin1(sqlite3_libversion()));
        !tooOld.isEmpty()) {
        ui::messageBox(tooOld, ProgramName, ui::Icon::Critical);
        return 1;
    }

    const QString path = appdb::databasePath(QDir::currentPath());
    const std::unique_ptr<shell::LoginForm> login = shell::startProgram(path, [path] {
        auto main = std::make_unique<shell::Parent>(path);
        // Every part of the program registers its windows here, before the main window loads.
        app::registerEveryWindow(*main);
        return main;
    });
    if (!login)
        return 1;
    return app.exec();
}

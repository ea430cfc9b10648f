// The back-up utility: started by the program from its folder, without arguments, and
// working on the database there. Its settings are kept beside the utility.

#include "backup/BackupUtility.h"
#include "backup/OneUtility.h"
#include "platform/ui/Application.h"

#include <QDir>

int main(int argc, char** argv)
{
    // A copy past the file-size limit set for the utility fails in words, as on a full disk.
    backup::startUtilityProcess();
    // The program's own application object: its window takes the keyboard as it shows.
    ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Back-Up Utility"));
    const QString ini = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Back-Up Utility.ini"));
    // Already open (the program's exit question asked again): that one comes to the front.
    backup::OneUtility one(QDir::currentPath());
    if (one.handedToOpenOne())
        return 0;
    backup::BackupUtility window(QDir::currentPath(), ini);
    one.serve(&window);
    window.show();
    return app.exec();
}

/*
 * Puts the back-up functions behind one dialog: it shows the database and the folder of copies,
 * and runs a copy, a restore, a compaction or a change of folder from its buttons. Each click
 * handler calls into the functions of BackupRules.h and turns a Failure into a message box, with
 * StatusLbl keeping a line on how a copy, restore or compaction ended. The handlers share
 * m_settings, which says where copies go, and m_copies, the list as last read from that folder.
 * refreshCopies fills both m_copies and the list on screen, so it has to run after whatever may
 * have changed the folder.
 */
#include "backup/BackupUtility.h"

#include "db/Database.h"
#include "db/StepFiles.h"
#include "platform/db/FolderCheck.h"
#include "platform/text/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace backup {

namespace {

const QString BackUpTitle = QStringLiteral("Back-Up");
const QString RestoreTitle = QStringLiteral("Restore");
const QString CompactTitle = QStringLiteral("Compact & Repair Data");

// For display only: m_databasePath and the paths in m_settings and m_copies stay as they are for
// the calls that use them.
QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString takenText(const QDateTime& at)
{
    return text::formatDateTime(at, u"mmm d, yyyy hh:nn:ss");
}

QPushButton* button(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

void startUtilityProcess()
{
    db::keepRunningAtFileSizeLimit();
    db::nameRunningProgram(QStringLiteral("the Back-Up Utility"));
}

// m_settings is read through the parameter iniPath, not m_iniPath, so it does not depend on the
// order in which the members are initialised. The body starts with the clean-up, which needs both
// the database path and the folder from the settings, and ends with refreshCopies, which needs the
// widgets.
BackupUtility::BackupUtility(const QString& programFolder, const QString& iniPath, QWidget* parent)
    : QDialog(parent),
      m_databasePath(appdb::databasePath(programFolder)),
      m_iniPath(iniPath),
      m_settings(readSettings(iniPath, programFolder))
{
    // What killed back-ups, restores and repairs left goes as the utility starts.
    appdb::removeLeftWorkAtStart(m_databasePath, m_settings.folder);
    setObjectName(QStringLiteral("BackupUtility"));
    setWindowTitle(QStringLiteral("Back-Up Utility"));

    auto* heading = ui::headingLabel(QStringLiteral("Back-Up Utility"), this, 1.5);

    DatabaseLbl = new QLabel(native(m_databasePath), this);
    DatabaseLbl->setObjectName(QStringLiteral("DatabaseLbl"));
    DatabaseLbl->setTextInteractionFlags(Qt::TextSelectableByMouse);

    FolderTxt = new QLineEdit(native(m_settings.folder), this);
    FolderTxt->setObjectName(QStringLiteral("FolderTxt"));
    // Read-only, because a new folder has to go through FolderBttn_Click, which saves it before it
    // is used. Focus by click alone leaves the path selectable for copying but keeps the field out
    // of the tab order.
    FolderTxt->setReadOnly(true);
    FolderTxt->setFocusPolicy(Qt::ClickFocus);
    FolderBttn = button(QStringLiteral("C&hange..."), QStringLiteral("FolderBttn"), this);

    BackUpBttn = button(QStringLiteral("&Back up now"), QStringLiteral("BackUpBttn"), this);
    BackUpBttn->setDefault(true);
    CopyProgress = new QProgressBar(this);
    CopyProgress->setObjectName(QStringLiteral("CopyProgress"));
    // An empty bar: with a range of 0 to 0 Qt would show the moving busy indicator instead.
    CopyProgress->setRange(0, 1);
    CopyProgress->setValue(0);
    StatusLbl = new QLabel(this);
    StatusLbl->setObjectName(QStringLiteral("StatusLbl"));
    StatusLbl->setWordWrap(true);
    StatusLbl->setTextInteractionFlags(Qt::TextSelectableByMouse);

    CopiesList = new QTreeWidget(this);
    CopiesList->setObjectName(QStringLiteral("CopiesList"));
    CopiesList->setHeaderLabels({QStringLiteral("Taken"), QStringLiteral("Size"), QStringLiteral("File")});
    CopiesList->setRootIsDecorated(false);
    CopiesList->setUniformRowHeights(true);
    CopiesList->setSelectionMode(QAbstractItemView::SingleSelection);
    CopiesList->header()->setStretchLastSection(true);
    CopiesList->setColumnWidth(0, 170);
    CopiesList->setColumnWidth(1, 80);

    RestoreBttn = button(QStringLiteral("&Restore"), QStringLiteral("RestoreBttn"), this);
    // The doubled ampersand shows as one; the single one marks the Alt key. The window's Alt
    // letters are H, B, R, C, L and O, all different, and a new caption should keep them so.
    CompactBttn = button(QStringLiteral("&Compact && Repair Data"), QStringLiteral("CompactBttn"), this);
    CloseBttn = button(QStringLiteral("C&lose"), QStringLiteral("CloseBttn"), this);

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Database:"), this), 0, 0);
    form->addWidget(DatabaseLbl, 0, 1, 1, 2);
    auto* folderLabel = new QLabel(QStringLiteral("Back-up folder:"), this);
    folderLabel->setBuddy(FolderBttn);
    form->addWidget(folderLabel, 1, 0);
    form->addWidget(FolderTxt, 1, 1);
    form->addWidget(FolderBttn, 1, 2);
    form->setColumnStretch(1, 1);

    auto* copyRow = new QHBoxLayout;
    copyRow->addWidget(BackUpBttn);
    copyRow->addWidget(CopyProgress, 1);

    auto* copiesLabel = new QLabel(QStringLiteral("C&opies (newest first):"), this);
    // The label's Alt+O moves the focus to the list, which has no caption of its own to carry a
    // key.
    copiesLabel->setBuddy(CopiesList);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(RestoreBttn);
    buttons->addWidget(CompactBttn);
    buttons->addStretch(1);
    buttons->addWidget(CloseBttn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addSpacing(6);
    layout->addLayout(copyRow);
    layout->addWidget(StatusLbl);
    layout->addSpacing(6);
    layout->addWidget(copiesLabel);
    layout->addWidget(CopiesList, 1);
    layout->addLayout(buttons);
    resize(640, 440);

    // Tab order as on screen.
    setTabOrder(FolderBttn, BackUpBttn);
    // Each call places its second widget right after its first, so the pairs form a chain and have
    // to stay in this order.
    setTabOrder(BackUpBttn, CopiesList);
    setTabOrder(CopiesList, RestoreBttn);
    setTabOrder(RestoreBttn, CompactBttn);
    setTabOrder(CompactBttn, CloseBttn);
    BackUpBttn->setFocus();

    connect(BackUpBttn, &QPushButton::clicked, this, &BackupUtility::BackUpBttn_Click);
    connect(RestoreBttn, &QPushButton::clicked, this, &BackupUtility::RestoreBttn_Click);
    connect(CompactBttn, &QPushButton::clicked, this, &BackupUtility::CompactBttn_Click);
    connect(FolderBttn, &QPushButton::clicked, this, &BackupUtility::FolderBttn_Click);
    connect(CloseBttn, &QPushButton::clicked, this, &QDialog::reject);

    refreshCopies();
}

// Rows are added in the order of m_copies and the list is not sorted afterwards, so row 2 on
// screen is m_copies[2]; RestoreBttn_Click relies on this to find the chosen copy. Sorting the
// widget by a column would break that link.
void BackupUtility::refreshCopies()
{
    m_copies = listCopies(m_settings.folder);
    CopiesList->clear();
    for (const Copy& copy : m_copies) {
        auto* item = new QTreeWidgetItem(CopiesList, {takenText(copy.takenAt), sizeText(copy.size),
                                                      QFileInfo(copy.path).fileName()});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Clearing the list lost the user's choice, so the newest copy becomes the current one after
    // every refresh.
    if (!m_copies.isEmpty())
        CopiesList->setCurrentItem(CopiesList->topLevelItem(0));
    RestoreBttn->setEnabled(!m_copies.isEmpty());
}

// Used around a back-up, which processes events while it runs: with the buttons off, no second
// operation can start, and m_settings, which the running copy reads by reference, cannot be
// changed by FolderBttn_Click.
void BackupUtility::setBusy(bool busy)
{
    for (QWidget* w : {static_cast<QWidget*>(FolderBttn), static_cast<QWidget*>(BackUpBttn),
                       static_cast<QWidget*>(CopiesList), static_cast<QWidget*>(RestoreBttn),
                       static_cast<QWidget*>(CompactBttn), static_cast<QWidget*>(CloseBttn)})
        w->setEnabled(!busy);
    // The loop has just enabled everything, so Restore is set again by whether there are copies;
    // m_copies should therefore be refreshed before this call. The focus is given back because a
    // widget loses it when disabled.
    if (!busy) {
        RestoreBttn->setEnabled(!m_copies.isEmpty());
        BackUpBttn->setFocus();
    }
}

// The range is reset too, as an earlier copy left it at its own number of pages.
void BackupUtility::clearProgress()
{
    CopyProgress->setRange(0, 1);
    CopyProgress->setValue(0);
}

void BackupUtility::BackUpBttn_Click()
{
    setBusy(true);
    clearProgress();
    StatusLbl->setText(QStringLiteral("Copying..."));
    try {
        // The callback touches widgets, so it has to run on the window's own thread. The total is
        // known only once the copy is under way, hence the range is set at each call: 256 of 1024
        // pages puts the bar at a quarter.
        const Copy copy = backUpNow(m_databasePath, m_settings, text::Clock::now(), [this](int done, int total) {
            CopyProgress->setRange(0, total);
            CopyProgress->setValue(done);
            // Let the bar move; the buttons are disabled meanwhile.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        StatusLbl->setText(QStringLiteral("The copy is in %1 (%2).").arg(native(copy.path), sizeText(copy.size)));
    } catch (const Failure& failure) {
        CopyProgress->setValue(0);
        StatusLbl->setText(QStringLiteral("No copy was made."));
        // List and buttons are brought up to date before the message box opens, so that the window
        // behind it already shows the outcome.
        refreshCopies();
        setBusy(false);
        ui::messageBox(failure.reason(), BackUpTitle, ui::Icon::Critical);
        return;
    }
    refreshCopies();
    setBusy(false);
}

void BackupUtility::RestoreBttn_Click()
{
    const int row = CopiesList->currentItem() ? CopiesList->indexOfTopLevelItem(CopiesList->currentItem()) : -1;
    if (row < 0 || row >= m_copies.size()) {
        ui::messageBox(QStringLiteral("Choose the copy to restore from the list."), RestoreTitle,
                       ui::Icon::Information);
        return;
    }
    // Held by value, since refreshCopies replaces m_copies and a reference into it would not
    // survive that.
    const Copy chosen = m_copies.at(row);
    // A restore copies nothing the bar could follow; the bar of an earlier copy is not this run's.
    clearProgress();
    const QString notRestored = QStringLiteral("The database was not restored; it is as it was.");
    // While the program has the database open, or its folder takes no file, the restore would
    // be refused: say so before asking to replace it.
    try {
        checkRestorable(m_databasePath);
    } catch (const Failure& failure) {
        StatusLbl->setText(notRestored);
        ui::messageBox(failure.reason(), RestoreTitle, ui::Icon::Critical);
        return;
    }
    const QString question =
        QStringLiteral("Replace the database with the copy taken %1?\n"
                       "The database as it is now is kept in the back-up folder.")
            .arg(takenText(chosen.takenAt));
    if (!ui::confirmDestroy(question, RestoreTitle, ui::Icon::Question))
        return;
    // The check above holds only for the moment it was made: the program may be started while the
    // question is open. restore() refuses by itself in that case, and the failure ends up below.
    try {
        const Copy kept = restore(m_databasePath, chosen.path, m_settings.folder, text::Clock::now());
        QString done = QStringLiteral("The database was restored from the copy taken %1.").arg(takenText(chosen.takenAt));
        // The path is empty when there was no database to replace, and then there is nothing to
        // name.
        if (!kept.path.isEmpty())
            done += QStringLiteral("\nThe database it replaced is kept as %1.").arg(native(kept.path));
        StatusLbl->setText(done);
        // Brings in the before-restore copy just made, which can be restored in its turn.
        refreshCopies();
        ui::messageBox(done, RestoreTitle, ui::Icon::Information);
    } catch (const Failure& failure) {
        StatusLbl->setText(notRestored);
        refreshCopies();
        ui::messageBox(failure.reason(), RestoreTitle, ui::Icon::Critical);
    }
}

void BackupUtility::CompactBttn_Click()
{
    clearProgress();
    try {
        const Compaction result = compact(m_databasePath, m_settings.folder, text::Clock::now());
        QString report;
        // The problems are those found before the rebuild, so a list of them still means success;
        // a compaction that could not be done throws instead. keptAs is filled only when there
        // were problems, so only the other branch names a kept file.
        if (result.problems.isEmpty()) {
            report = QStringLiteral("The database passed its check. ")
                     + sizeChangeText(result.sizeBefore, result.sizeAfter);
        } else {
            report = QStringLiteral("The check found these problems:\n") + result.problems.join(QLatin1Char('\n'))
                     + QStringLiteral("\nThe database was rebuilt and passes the check now. ")
                     + sizeChangeText(result.sizeBefore, result.sizeAfter)
                     + QStringLiteral("\nThe database as it was before the repair is kept as %1.").arg(native(result.keptAs));
        }
        StatusLbl->setText(report);
        refreshCopies();
        ui::messageBox(report, CompactTitle, ui::Icon::Information);
    } catch (const Failure& failure) {
        // The line says what this run did, not what the one before found.
        StatusLbl->setText(QStringLiteral("The database was not compacted; it is as it was."));
        ui::messageBox(failure.reason(), CompactTitle, ui::Icon::Critical);
    }
}

// The change is made on a copy of the settings, which carries the number of kept copies along, and
// is adopted only once it is saved. When saving fails, the window and the next back-up stay with
// the old folder. Copies already made are not moved.
void BackupUtility::FolderBttn_Click()
{
    const QString chosen = ui::service().existingFolder(this, QStringLiteral("Back-Up Folder"), m_settings.folder);
    // An empty path means that the choice was cancelled.
    if (chosen.isEmpty())
        return;
    Settings changed = m_settings;
    // Takes out redundant parts: "D:/Data/../Copies/" becomes "D:/Copies".
    changed.folder = QDir::cleanPath(chosen);
    try {
        writeSettings(m_iniPath, changed);
    } catch (const Failure& failure) {
        ui::messageBox(failure.reason(), BackUpTitle, ui::Icon::Critical);
        return;
    }
    m_settings = changed;
    FolderTxt->setText(native(m_settings.folder));
    refreshCopies();
}

} // namespace backup

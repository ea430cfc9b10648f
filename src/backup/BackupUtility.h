#pragma once
// The back-up utility's window: back up now, the list of copies with restore, compaction
// and repair, and the choice of the back-up folder. The work is done by BackupRules.

#include "backup/BackupRules.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace backup {

// What the utility's start sets for its whole process, first thing: a write past the file-size
// limit set for it fails in words (naming the utility) where the system would end it.
void startUtilityProcess();

class BackupUtility : public QDialog {
    Q_OBJECT
public:
    // Works on programFolder's "Uninstall/Uninstall.db"; the settings are kept at `iniPath`.
    BackupUtility(const QString& programFolder, const QString& iniPath, QWidget* parent = nullptr);

    QLabel* DatabaseLbl = nullptr;
    QLineEdit* FolderTxt = nullptr; // shown only; changed by FolderBttn
    QPushButton* FolderBttn = nullptr;
    QPushButton* BackUpBttn = nullptr; // the default button: Enter backs up
    QProgressBar* CopyProgress = nullptr;
    QLabel* StatusLbl = nullptr;
    QTreeWidget* CopiesList = nullptr; // newest first: taken, size, file
    QPushButton* RestoreBttn = nullptr;
    QPushButton* CompactBttn = nullptr;
    QPushButton* CloseBttn = nullptr;

    // The copies as listed, row by row.
    const QList<Copy>& copies() const { return m_copies; }
    const Settings& settings() const { return m_settings; }

public slots:
    void BackUpBttn_Click();
    void RestoreBttn_Click();
    void CompactBttn_Click();
    void FolderBttn_Click();
    void refreshCopies();

private:
    void setBusy(bool busy);
    // The bar shows no copying: for a run that copies nothing it could follow.
    void clearProgress();

    QString m_databasePath;
    QString m_iniPath;
    Settings m_settings;
    QList<Copy> m_copies;
};

} // namespace backup

#pragma once
// The welcome dashboard: a child window of the main window with the day's figures for a
// chosen date, shortcuts to the most used entry and report windows, the item search, the
// troubleshooting topics and the user's own notes.
//
// The main window loads it at start; it refreshes its figures 2000 ms later through
// TodayTimer, which the document forms arm again when they close (armDashboardRefresh), so
// that the figures follow every saved document.

#include "platform/db/Recordset.h"
#include "platform/ui/DeferredTimer.h"
#include "shell/DashboardRules.h"

#include <QDate>
#include <QLabel>
#include <QMap>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace db {
template <typename Result>
class ReadAside;
}

namespace ui {
class ShownRecord;
}

namespace shell {

class Parent;

// A label that reacts to a click, with a hand-shaped pointer. It takes the focus by Tab, and
// Enter or Space opens it as a click does. Disabled, it shows greyed and ignores both.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class Navigation : public QWidget {
    Q_OBJECT
public:
    // Loads the form: caption, company name, today's date, the user's notes, and arms
    // TodayTimer for the first refresh. Reads the login state of `parent`.
    explicit Navigation(Parent& parent, QWidget* widgetParent = nullptr);
    ~Navigation() override;

    // --- the daily report ---
    QLabel* BannerLbl = nullptr;     // "TARVO ACCOUNTING FOR DISTRIBUTORS"
    QLineEdit* CoTxt = nullptr;      // the company name, not editable
    QLabel* DtLbl = nullptr;         // today's date as of the load, "MMMM dd, yyyy"
    QDateEdit* PositionDt = nullptr; // the report date, 1 Jan 2000 .. 31 Dec 2030
    QPushButton* PrevBttn = nullptr; // "<<"
    QPushButton* NextBttn = nullptr; // ">>"
    // 2000 ms; each arming gives one refresh. Offered to other windows.
    ui::DeferredTimer TodayTimer;
    QLabel* SLbl = nullptr;
    QLabel* C1Lbl = nullptr;
    QLabel* C2Lbl = nullptr;
    QLabel* C3Lbl = nullptr;
    QLabel* C4Lbl = nullptr;
    QLabel* D1Lbl = nullptr;
    QLabel* D2Lbl = nullptr;
    QLabel* D3Lbl = nullptr;
    QLabel* D4Lbl = nullptr;
    QLabel* V1Lbl = nullptr;
    QLabel* V2Lbl = nullptr;
    QLabel* V3Lbl = nullptr;
    QLabel* V4Lbl = nullptr;
    QLabel* BelowLbl = nullptr;
    QPushButton* ReorderBttn = nullptr; // "Click Here to View"

    // --- shortcuts, search, help and notes (link labels by their fixed indices) ---
    QMap<int, LinkLabel*> RecordNew; // 0, 2, 5, 7, 8, 9, 10
    QMap<int, LinkLabel*> ViewRep;   // 0, 2, 3, 5, 6, 7, 8, 10
    QMap<int, LinkLabel*> Trouble;   // 0 .. 5
    // The item search form reads the text when it loads; it takes the text literally.
    QLineEdit* SearchBox = nullptr;
    QPlainTextEdit* NotesTxt = nullptr;
    QPushButton* SaveBttn = nullptr;
    QPushButton* CancelBttn = nullptr;

    // The date every figure is computed for (a copy of the picker's value).
    QDate dashboardDate() const { return m_dashboardDate; }
    // True while a large book's figures are being summed off the window's thread.
    bool figuresPending() const { return m_figuresPending; }

    // The window each shortcut opens; empty for an index that has no label.
    static QString recordNewWindow(int index);
    static QString viewRepWindow(int index);

public slots:
    void PositionDt_Change();
    void PrevBttn_Click();
    void NextBttn_Click();
    void RecordNew_Click(int index);
    void ViewRep_Click(int index);
    void Trouble_Click(int index);
    void ReorderBttn_Click();
    // Enter in a non-empty box opens the item search; any other key only edits the text.
    void SearchBox_KeyDown(int key);
    void SaveBttn_Click();
    void CancelBttn_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void RefreshDashboard();
    // Starts summing a large book's figures aside; false when none can start (a book without
    // the WAL, whose saves a read aside would keep waiting): they are then read at once.
    bool refreshAside();
    // The figures summed aside, shown; none when that read failed: then read again here, where
    // a failure is said.
    void asideArrived(const std::optional<DashboardFigures>& figures);
    void showFigures(const DashboardFigures& figures);
    void showUnavailable(const QString& message);
    void moveDate(int days);
    // Greys the shortcuts whose windows are not part of the program yet.
    void updateShortcuts();
    void openShortcut(const QString& window, int right);
    void showNotes();

    Parent& m_parent;
    QDate m_dashboardDate;
    db::Recordset NotesRst;
    ui::ShownRecord* m_shownNote = nullptr; // the user's note, by its text read
    bool m_placed = false;
    bool m_failureTold = false; // a failed refresh was said once
    // A large book's figures, summed aside; stopped when another refresh starts or the window
    // closes.
    std::unique_ptr<db::ReadAside<DashboardFigures>> m_aside;
    bool m_figuresPending = false; // summed aside, not yet shown
};

// Arms the dashboard's TodayTimer, if the dashboard is open: what a document form does when
// it closes so that the figures follow the saved document.
void armDashboardRefresh(Parent& parent);

// Registers the dashboard with the main window as the child window "Navigation".
void registerNavigation(Parent& parent);

} // namespace shell

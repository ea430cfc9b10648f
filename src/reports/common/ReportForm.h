#pragma once
// The mechanics of a report form: the View and Print buttons' skeletons, the printout's data
// read a step at a time, the grid query that fills the form's public recordset and its grid,
// the grid itself (a model that reads rows as they are shown, with a totals row under its
// amount columns) and the drill-down from a line to its document's entry window. Every report
// window uses these; none copies them.

#include "platform/db/DataControl.h"
#include "platform/db/ReadSnapshot.h"
#include "platform/report/DataSource.h"
#include "platform/report/DbSources.h"
#include "platform/ui/RecordsetModel.h"
#include "reports/common/ReportPages.h"
#include "reports/common/ReportRules.h"

#include <QLabel>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <span>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;

namespace shell {
class Parent;
}

namespace reports {

// ReportViewBttn: (a) the form's criteria check, which shows its own refusal and returns
// false (none: every report passes); (b) the grid query; (c) the totals where the query does
// not compute them. Returns whether the query ran.
bool ReportViewBttn(const std::function<bool()>& criteriaCheck, const std::function<bool()>& gridQuery,
                    const std::function<void()>& totals = {});

// ReportPrintBttn: (a) the criteria check; (b) the layout's data made ready (the grid query
// again, so that the printout equals the grid, or a print query of its own); (c) the layout
// shown modally. Nothing is shown when the check refuses or the data could not be read.
bool ReportPrintBttn(const std::function<bool()>& criteriaCheck, const std::function<bool()>& prepareData,
                     const std::function<void()>& showLayout);

// A printout's data read a step at a time from `snapshot` as its preview lays it out, so that
// the first page waits only for its own lines and saves from other windows go on meanwhile:
// its `lines` (report::SteppedRows), `count` giving their number, each given to `hook` as it is
// read, `hookColumns` naming the columns the hook sets (the layout is not sized to them before
// they are read unless `told` tells them). Read whole now instead, and the snapshot let go at
// once, where they are no more than a Display reads whole (ReportGrid::WholeRows). `told`, where
// given, tells what the layout is sized to in place of the lines' statement (report::Told).
// Throws db::Error when a statement fails.
std::shared_ptr<const report::DataSource> steppedPrint(std::unique_ptr<db::ReadSnapshot> snapshot,
                                                       const ReportQuery& count, const ReportQuery& lines,
                                                       PageRowHook hook = {}, const QStringList& hookColumns = {},
                                                       report::Told told = {});
// The same of parent rows with one chapter (report::SteppedChapterSource): `count` the parents,
// `parents` their rows, numbered 1, 2, ... in `parentNo`, `lines` the chapter `chapter` of every
// parent, each line carrying its parent's number, and `counted` a row for each line, cheap to
// count, by which it is judged short enough to read whole; `told` as above.
std::shared_ptr<const report::DataSource> steppedPrint(std::unique_ptr<db::ReadSnapshot> snapshot,
                                                       const ReportQuery& count, const ReportQuery& parents,
                                                       const QString& chapter, const ReportQuery& lines,
                                                       const QString& parentNo, const ReportQuery& counted,
                                                       report::Told told = {});

// A report's grid over the form's data control: a read-only table whose rows are read from
// the recordset only as they are shown, the current line followed by the data control (so
// that its bound labels and the hidden LTranNo/LTranType boxes show it), and a row of total
// boxes kept under their columns.
class ReportGrid : public QWidget {
    Q_OBJECT
public:
    ReportGrid(db::DataControl& data, std::vector<ui::RecordsetColumn> columns, QWidget* parent = nullptr);

    QTableView* view() const { return m_view; }
    // The container of the total boxes (`LedgerTotals` in the day book).
    QWidget* totalsRow() const { return m_totals; }
    // A read-only total box named `name`, kept under `column`.
    QLineEdit* addTotal(const QString& name, int column);
    // The "Totals" caption TotLbl in the totals row, right-aligned and kept as
    // keepTotalsLabel keeps a label.
    QLabel* addTotalsCaption(int gap = 160, int width = 155);
    // Keeps `label` (a form's "Totals" caption, a child of the totals row) `width` wide with
    // its left edge `gap` left of the leftmost total of the row's first line (of that total's
    // caption, where the total stands away from its column); narrower where the row's left
    // edge comes first, and hidden while even then it cannot show its text.
    void keepTotalsLabel(QLabel* label, int gap, int width);

    // The grid shows nothing (before the recordset is closed and opened anew).
    void unbind();
    // The grid shows the recordset's rows, the first one current.
    void bind();
    // The same for a long report read by `pages` (whose first read, firstRead(), gave the
    // recordset): the grid has every line of it at once, and reads a page only as it shows one
    // of its lines, so that Ctrl+End or the scroll bar dragged to its end reads the last page
    // alone. The data control holds the page of the current line, standing on it. A report
    // whose first read holds every line is shown as the recordset at once.
    void bind(std::shared_ptr<PageReader> pages);
    // Reads every line into the recordset (before a printout or a workbook); the grid then
    // shows the recordset, the same line current. False when they could not be read (the
    // failure is shown; the grid stays as it was).
    bool fetchAll();
    // The book of a Display, for a report read a page at a time: a read snapshot of `book`
    // taken now (the one held before ends). The Display's count and figures, every page the
    // grid reads and every line fetchAll reads come from it, so the window shows one book
    // whatever is saved meanwhile. It is held only while the grid may still read from it: once
    // the grid holds every line (a report read whole at its Display, fetchAll), it is let go
    // as the event loop next runs (what runs on from the Display, a print of it, may read it
    // till then), and at once where holding it would keep saves waiting (no WAL); a report
    // too long for that holds it until the grid is unbound (Display runs again or the window
    // closes), however many of its pages were shown. Throws db::Error when the book cannot be
    // read.
    db::Connection& takeSnapshot(const db::Connection& book);
    // The snapshot's connection while the grid holds one; null otherwise.
    db::Connection* snapshot() const;
    // The rows a page of a long report holds: more than a screen shows.
    static constexpr int PageRows = 200;
    // The most lines a Display reads whole, so that the window lets go of its snapshot at once
    // while another copy of the program saves: read and shown within the first page's time on
    // a book of a million lines (scripts/bench.sh).
    static constexpr int WholeRows = 5000;
    // The Display's first read by `pages` over the snapshot just taken: every line where they
    // are WholeRows at most (counted first) or the snapshot cannot be held while the window
    // shows them (no WAL); else the first page.
    db::Recordset firstRead(PageReader& pages) const;
    // A single click on a line activates it (lineActivated) and a double-click does nothing
    // more; Enter still does.
    void setClickActivates(bool on) { m_clickActivates = on; }

signals:
    // A double-click on a line, or Enter on the current line: the data control stands on it.
    void lineActivated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeTotalsLabels();
    // Makes line `row` current in the data control (through its page when paged).
    void showLine(int row);
    // The recordset of every line, `rows` of pages' statement, shown in place of the pages with
    // the same line current and the view where it was.
    void showWhole(db::Recordset rows);
    // Lets the snapshot go once the grid holds every line (see takeSnapshot).
    void letGo();

    db::DataControl& m_data;
    ui::RecordsetModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    QWidget* m_totals = nullptr;
    // The height of a line of totals (the row takes two where the totals need them).
    int m_totalsLine = 0;
    std::vector<QPointer<QLineEdit>> m_totalBoxes;
    struct TotalsLabel {
        QPointer<QLabel> label;
        int gap;
        int width;
    };
    std::vector<TotalsLabel> m_totalsLabels;
    bool m_clickActivates = false;
    // Declared before the pages read from it, so that it ends after them.
    std::unique_ptr<db::ReadSnapshot> m_snapshot;
    std::shared_ptr<PageReader> m_pages;
    // The page the data control holds; -1 none.
    int m_dataPage = -1;
};

// ReportGridQuery: unbinds the grid, empties the total boxes, opens `query` into the data
// control's recordset (closing the previous one), writes the sums of `totalColumns` into
// `totalBoxes` with `totalFormat`, and binds the grid and the labels and boxes that show
// the current line. A failing statement is shown titled `caption`; the grid stays empty and
// the recordset closed. Returns whether the query ran.
bool ReportGridQuery(shell::Parent& parent, db::DataControl& data, ReportGrid& grid, const ReportQuery& query,
                     const QStringList& totalColumns, const std::vector<QLineEdit*>& totalBoxes,
                     const QString& totalFormat, const QString& caption);

// ReportGridQuery for forms whose grids keep what they showed when a statement fails: the
// statement is opened first, and only then does the grid let go of its rows and show the new
// ones (the first one current). A failure is shown titled `caption` and changes nothing.
// Returns whether the query ran.
// ReportGridQuery for the long reports (the day book, the registers): the grid shows the
// first page of `query` at once and reads the following pages as they are shown; the totals
// come from `totals` by SQL (one row, its values in ten-thousandths, one per box in order),
// never from the rows read. The count, the totals and every page are read from the grid's
// snapshot of the book taken here (ReportGrid::takeSnapshot). A failing statement is shown
// titled `caption`; the grid stays empty and the recordset closed. Returns whether the query
// ran.
bool ReportGridPages(shell::Parent& parent, db::DataControl& data, ReportGrid& grid, const PagedQuery& query,
                     const ReportQuery& totals, const std::vector<QLineEdit*>& totalBoxes, const QString& totalFormat,
                     const QString& caption);

bool ReportGridReplace(shell::Parent& parent, db::DataControl& data, ReportGrid& grid, const ReportQuery& query,
                       const QString& caption);

// The hidden boxes LTranNo and LTranType that hold the current line's document for the
// drill-down; bound to the TranNo and TranType columns of `data` when it is given.
struct DrillBoxes {
    QLineEdit* tranNo = nullptr;
    QLineEdit* tranType = nullptr;
};
DrillBoxes drillDownBoxes(QWidget* owner, db::DataControl* data);

// EntryDrillDown: opens the document of the current line (`lTranNo`, `lTranType`: the texts of
// the hidden boxes) in its kind's entry window. Nothing happens without a current line, for a
// kind outside `table` or one whose window the main window does not have; a withheld right
// shows "Not Allowed" and opens nothing. A window that is handed no document is brought up
// with the hand-over cleared.
void EntryDrillDown(shell::Parent& parent, const QString& lTranNo, const QString& lTranType,
                    std::span<const DrillTarget> table = entryDrillTargets());

// A criteria list to fill as the form loads: `sql` yields the entry id in its first column
// and the shown name in its second (a text-valued list, as departments, yields the text in
// both: the id is then the row's position).
struct CriteriaList {
    QComboBox* list = nullptr;
    QString sql{};
    db::Params params{};
};

// Fills one list (made a pick list) from its statement; a failing statement leaves it empty.
void fillCriteriaList(db::Connection& conn, const CriteriaList& list);

struct ReportFormLoadSpec {
    std::vector<CriteriaList> lists{};
    // Each gets "Totals " followed by the currency symbol.
    std::vector<QLabel*> totalsLabels{};
    // The period pickers (from, to); null: the form has none.
    QDateEdit* from = nullptr;
    QDateEdit* to = nullptr;
    PeriodRule rule = PeriodRule::YearToDate;
    // The size the window opens at where the client area holds it (room for every column);
    // a smaller area gets a smaller window whose grid scrolls. Empty: the size it asks for.
    QSize size{};
};

// ReportFormLoad: places `form` at the top left of the main window's client area (once its
// sub-window exists), sized as `spec.size` asks within the area, fills its criteria lists, writes its totals captions and sets its
// period by `rule` from text::Clock::today() and the logged-in year. The form then runs its
// report query once itself.
void ReportFormLoad(shell::Parent& parent, QWidget& form, const ReportFormLoadSpec& spec);

// Where a balance row leads: the ledger window, the right that guards it, the hand-over
// member that receives the code (AccCodeRef for accounts, BalCodeRef for items).
struct LedgerTarget {
    const char* window;
    int rightId;
    QString shell::Parent::*codeRef;
};
// The account ledger (`AccLedgers`, right 240, `AccCodeRef`).
LedgerTarget accountLedgerTarget();
// The inventory ledger (`InventoryLedgers`, right 232, `BalCodeRef`).
LedgerTarget itemLedgerTarget();

enum class DrillOrder {
    EmptyCodeFirst, // an empty code does nothing, then the right (the trial balance)
    RightFirst,     // the right, then an empty code does nothing (the balance lists)
};

// LedgerDrillDown: the sending side of the balance-to-ledger hand-over. Checks the right and
// the code in `order`; then sets the code and BOpen, closes the ledger window when it is open
// and opens it again, so that its load always runs and shows the code for the whole year.
// A target window not built into this program does nothing. Returns whether it opened.
bool LedgerDrillDown(shell::Parent& parent, const QString& code, DrillOrder order,
                     const LedgerTarget& target = accountLedgerTarget());

// CategoryListCascade: the sub-types of the main type chosen in `mainList` fill `subList`
// (ordered by name); none when the text matches no main type. The sub list's text is
// cleared in every case.
void CategoryListCascade(db::Connection& conn, const QComboBox* mainList, QComboBox* subList);
// The same for the catalogue: the sub-categories of the item category chosen in `categories`
// (a code list, see fillCodeList) fill `subCategories` by name; the sub list's text is cleared.
void ItemCategoryListCascade(db::Connection& conn, const QComboBox* categories, QComboBox* subCategories);

} // namespace reports

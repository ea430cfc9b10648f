/*
 * Runs the account finder around one recordset, Level3, and a grid that mirrors it: grid row r is
 * always recordset position r. Form_Load opens the list, the search box narrows it on each key
 * release, and showRows copies the result into the grid. Picking a row moves Level3, and
 * showCurrent then copies the current row back to the hidden code box and the grid. Enter or a
 * double-click hands that row's code to the target and closes the dialog.
 */
#include "accounts/ChartFinder.h"

#include "accounts/ChartQueries.h"
#include "accounts/SearchBoxFilter.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/TabOrder.h"
#include "shell/Parent.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace accounts {

namespace {

// The order is shared with ColumnNames and the header labels, so a column added or moved here must
// change in all three. ColumnCount stays last because it sizes them.
enum Column { ColAccCode, ColAccL3, ColTypeID, ColAccL1, ColLevel2ID, ColAccL2, ColumnCount };

const char* const ColumnNames[ColumnCount] = {"AccCode", "AccL3", "TypeID", "AccL1", "Level2ID", "AccL2"};

} // namespace

ChartofAccounts::ChartofAccounts(shell::Parent& parent, ChartFinderTarget* target, QWidget* parentWidget)
    : QDialog(parentWidget), m_parent(parent), m_target(target)
{
    setObjectName(QStringLiteral("ChartofAccounts"));
    setWindowTitle(QStringLiteral("Chart of Accounts"));

    SearchLbl = new QLabel(QStringLiteral("Search Account"), this);
    SearchBox = new QLineEdit(this);
    SearchBox->setObjectName(QStringLiteral("SearchBox"));
    SearchLbl->setBuddy(SearchBox);
    RefBttn = ui::formButton(QStringLiteral("Refresh"), QStringLiteral("RefBttn"), this);
    ACode = new QLineEdit(this);
    ACode->setObjectName(QStringLiteral("ACode"));
    ACode->setVisible(false);

    InvGrid = new QTableWidget(0, ColumnCount, this);
    InvGrid->setObjectName(QStringLiteral("InvGrid"));
    InvGrid->setHorizontalHeaderLabels({QStringLiteral("AccCode"), QStringLiteral("Account Name"),
                                        QStringLiteral("TypeID"), QStringLiteral("Main Account Type"),
                                        QStringLiteral("Level2ID"), QStringLiteral("Sub Account Type")});
    for (int c : {ColAccCode, ColTypeID, ColLevel2ID})
        InvGrid->setColumnHidden(c, true);
    InvGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    InvGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    InvGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    InvGrid->verticalHeader()->setVisible(false);
    InvGrid->verticalHeader()->setDefaultSectionSize(20);
    InvGrid->setColumnWidth(ColAccL3, 330);
    InvGrid->setColumnWidth(ColAccL1, 220);
    InvGrid->horizontalHeader()->setStretchLastSection(true);

    auto* search = new QHBoxLayout;
    search->addWidget(SearchLbl);
    search->addWidget(SearchBox, 1);
    search->addWidget(RefBttn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(InvGrid, 1);
    resize(820, 520);

    // Key releases are watched rather than presses, so the box already holds the typed character
    // when the filter reads its text.
    SearchBox->installEventFilter(this);
    connect(RefBttn, &QPushButton::clicked, this, &ChartofAccounts::RefBttn_Click);
    // The signal also comes when only the column changes, or with row -1 when no cell is current;
    // neither may move the recordset.
    connect(InvGrid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && row != Level3.at()) {
            Level3.seek(row);
            showCurrent();
        }
    });
    connect(InvGrid, &QTableWidget::cellDoubleClicked, this, [this] { InvGrid_DblClick(); });
    // Enter hands back the highlighted account, from the list or from the search box.
    ui::onKeys(InvGrid, {Qt::Key_Return, Qt::Key_Enter}, [this] { InvGrid_DblClick(); });
    ui::onKeys(SearchBox, {Qt::Key_Return, Qt::Key_Enter}, [this] { InvGrid_DblClick(); });
    // Tab then leaves the grid for the next control instead of walking from cell to cell.
    InvGrid->setTabKeyNavigation(false);

    Form_Load();
    ui::tabOrderFromScreen(this);
}

ChartofAccounts::~ChartofAccounts()
{
    Level3.close();
}

void ChartofAccounts::Form_Load()
{
    Level3 = openFinderList(m_parent.KLVXconn, m_parent.CAType);
    SearchBox->clear();
    showRows();
}

bool ChartofAccounts::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == SearchBox && event->type() == QEvent::KeyRelease)
        SearchBox_KeyUp();
    return QDialog::eventFilter(watched, event);
}

void ChartofAccounts::SearchBox_KeyUp()
{
    // The fields searched are the three visible columns, so a match is always on text the user can
    // see.
    const SearchBoxOutcome outcome =
        searchBoxFilter(Level3, {QStringLiteral("AccL3"), QStringLiteral("AccL2"), QStringLiteral("AccL1")},
                        SearchBox->text());
    if (outcome == SearchBoxOutcome::Unchanged)
        return;
    // A reloaded list no longer answers to the typed text, so the box is emptied. Clearing it in
    // code raises no key release, and the filter does not run again.
    if (outcome == SearchBoxOutcome::Reloaded)
        SearchBox->clear();
    showRows();
}

void ChartofAccounts::RefBttn_Click()
{
    Level3.requery();
    SearchBox->clear();
    showRows();
}

void ChartofAccounts::showRows()
{
    // Resizing the grid can change its current cell, and the handler for that would seek Level3 in
    // the middle of the copy.
    const QSignalBlocker quiet(InvGrid);
    const int current = Level3.at();
    InvGrid->clearContents();
    InvGrid->setRowCount(Level3.count());
    // The loop ends when seek fails past the last row. It moves the recordset as it goes, which is
    // why the position is saved before it and restored after it.
    for (int r = 0; Level3.seek(r); ++r) {
        for (int c = 0; c < ColumnCount; ++c)
            InvGrid->setItem(r, c, new QTableWidgetItem(Level3.text(ColumnNames[c])));
    }
    Level3.seek(current);
    showCurrent();
}

void ChartofAccounts::showCurrent()
{
    const QSignalBlocker quiet(InvGrid);
    if (Level3.hasRow()) {
        ACode->setText(Level3.text("AccCode"));
        // The current cell goes to the account name because the code column before it is hidden.
        InvGrid->setCurrentCell(Level3.at(), ColAccL3);
    } else {
        ACode->clear();
        InvGrid->setCurrentCell(-1, -1);
    }
}

void ChartofAccounts::InvGrid_DblClick()
{
    // With an empty list, Enter does nothing and the dialog stays open.
    if (ACode->text().isEmpty() || !Level3.hasRow())
        return;
    const qint64 accCode = Level3.integer("AccCode");
    const int caType = m_parent.CAType;
    // The test for 1 is separate because finderMainType(1) is 0, just as for an unknown type. With
    // CAType 5, say, every account is listed, but choosing one only closes the dialog.
    if (m_target && (caType == 1 || finderMainType(caType) != 0))
        m_target->showAccount(accCode);
    accept();
}

} // namespace accounts

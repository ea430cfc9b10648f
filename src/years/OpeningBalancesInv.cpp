/*
 * Runs the window where one location's opening stock is entered, checked, saved, printed, deleted
 * and filled by import. Reading goes through reloadLines, which gives the same stored lines to
 * m_shown, as the state to compare with, and to the grid, then tells m_watch that nothing is
 * typed. guardCell decides whether a cell opens, commitLine whether its text is taken, and changed
 * lines bring TotalValue. Save and Delete hand the parts built by guardSides to m_shown->write and
 * reload only when it reports success. Closing, Cancel, another location, an emptied search and
 * Import Balances ask mayDiscardEntries before the lines are replaced.
 */
#include "years/OpeningBalancesInv.h"
#include "vouchers/common/FillWatch.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/report/ShapeSource.h"
#include "platform/text/Format.h"
#include "platform/ui/CellRefusals.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridEnterAsTab.h"
#include "platform/ui/Service.h"
#include "platform/ui/ShownLines.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/WindowKeys.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Navigation.h"
#include "shell/Parent.h"
#include "vouchers/common/BalancePanels.h"
#include "vouchers/common/DocumentTotals.h"
#include "vouchers/common/LookupList.h"
#include "years/InvOBLayout.h"
#include "years/OpeningFYInv.h"
#include "years/OpeningStock.h"
#include "years/YearEntries.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeySequence>
#include <QVBoxLayout>

#include <exception>

namespace years {

using namespace vouchers;

namespace {

constexpr int BlankRows = 500;
const char* const CannotSave = "Cannot Save";
const char* const BadLocation = "Select a correct location of inventory.";

// The cells of a line a user enters, as a save compares them with the book's.
constexpr int ComparedColumns[] = {CrtnCol, CrtnPcsCol, BonusCol, BonusPcsCol, RateCol, DiscRateCol};

// The lines as a save compares them with the book's: by item, the cells entered as shown.
std::vector<ui::ShownLines::Line> comparedLines(const std::vector<EntryLine>& lines)
{
    // Blank rows are left out, so a position in the result counts only lines with an item. Whoever
    // turns such a position back into a line must filter the same way, as withItem does.
    std::vector<ui::ShownLines::Line> out;
    for (const EntryLine& l : lines) {
        if (l.isBlank())
            continue;
        // The texts follow the order of ComparedColumns; the constructor builds the captions
        // handed to m_shown from the same array, so text and caption agree by position.
        QStringList texts;
        for (const int column : ComparedColumns)
            texts << l.cell[std::size_t(column)];
        out.push_back({l.cell[ItemCodeCol], l.cell[ItemCodeCol] + u' ' + l.cell[ItemNameCol], texts});
    }
    return out;
}

std::vector<EntryLine> withItem(std::vector<EntryLine> lines)
{
    // Has to drop exactly the rows comparedLines drops: with items in rows 0 and 3 only, position
    // 1 means row 3 in both.
    std::erase_if(lines, [](const EntryLine& l) { return l.isBlank(); });
    return lines;
}

} // namespace

OpeningBalancesInv::OpeningBalancesInv(shell::Parent& parent, QWidget* owner)
    : QWidget(owner), PrintTimer(1000), m_parent(parent)
{
    PrintTimer.setWork([this] { PrintTimer_Timer(); });
    setObjectName(QString::fromLatin1(OpeningBalancesInvWindow));
    setWindowTitle(QStringLiteral("Inventory Opening Balances"));
    // Qt deletes the window once a close is accepted; a close that closeEvent ignores leaves it,
    // and its lines, in place.
    setAttribute(Qt::WA_DeleteOnClose);

    TranNo = new QLineEdit(this);
    TranNo->setObjectName(QStringLiteral("TranNo"));
    TranNo->hide();
    LocationList = new QComboBox(this);
    LocationList->setObjectName(QStringLiteral("LocationList"));
    // The box takes typed text, so its current index need not agree with what it shows. That is
    // why locationId looks the text up, and NoInsert keeps typed text from becoming an entry of
    // the list.
    LocationList->setEditable(true);
    LocationList->setInsertPolicy(QComboBox::NoInsert);
    SearchBox = ui::textBox(QStringLiteral("SearchBox"), 250, this);
    FindBttn = ui::formButton(QStringLiteral("Find Next"), QStringLiteral("FindBttn"), this);

    Lines = new LinesModel(this);
    Grid = new LinesGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setModel(Lines);
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 6);
    // One width for each column, in column order. If LineColumnCount grew without a width added
    // here, the array would be filled up with 0 and the new column would not be seen.
    const int widths[LineColumnCount] = {80, 200, 80, 70, 70, 65, 65, 45, 65, 85, 50, 70, 85, 65, 45, 55, 150};
    for (int c = 0; c < LineColumnCount; ++c)
        Grid->setColumnWidth(c, widths[c]);
    // The description gives way first where the window cannot hold every column.
    ui::giveWayFirst(Grid, ItemNameCol);
    ui::limitCodeColumn(Grid, ItemCodeCol, vouchers::ItemCodeShownChars);
    ui::keepColumnsFitted(Grid, 0, lineColumnWidest());

    // The totals stand under the columns they add up, "Totals" just before them.
    auto* sums = new QWidget(this);
    sums->setObjectName(QStringLiteral("SumsRow"));
    auto* totals = new QLabel(QStringLiteral("Totals"), sums);
    totals->setObjectName(QStringLiteral("TotalsLbl"));
    TCtn = ui::totalBox(QStringLiteral("TCtn"), sums);
    TCtn2 = ui::totalBox(QStringLiteral("TCtn2"), sums);
    TBonus = ui::totalBox(QStringLiteral("TBonus"), sums);
    TBonus2 = ui::totalBox(QStringLiteral("TBonus2"), sums);
    TQty = ui::totalBox(QStringLiteral("TQty"), sums);
    GrTot = ui::totalBox(QStringLiteral("GrTot"), sums);
    Disc = ui::totalBox(QStringLiteral("Disc"), sums);
    TExc = ui::totalBox(QStringLiteral("TExc"), sums);
    sums->setFixedHeight(TCtn->sizeHint().height());
    ui::keepUnderColumns(Grid, sums,
                         {{TCtn, CrtnCol}, {TCtn2, CrtnPcsCol}, {TBonus, BonusCol}, {TBonus2, BonusPcsCol},
                          {TQty, QuantityCol}, {GrTot, GrossAmtCol}, {Disc, DiscAmtCol}, {TExc, ItemValueCol}});
    ui::keepTotalsCaption(sums, TCtn, totals);

    CI = masterFormButton(m_parent, NewItemButton, this);
    ImportBttn = ui::formButton(QStringLiteral("Import Items"), QStringLiteral("ImportBttn"), this);
    ImportBal = ui::formButton(QStringLiteral("Import Balances"), QStringLiteral("ImportBal"), this);
    SaveBttn = ui::formButton(QStringLiteral("Save (Ctrl+S)"), QStringLiteral("SaveBttn"), this);
    CancelBttn = ui::formButton(QStringLiteral("Cancel"), QStringLiteral("CancelBttn"), this);
    DelBttn = ui::formButton(QStringLiteral("Delete"), QStringLiteral("DelBttn"), this);
    PrintBill = ui::formButton(QStringLiteral("Print"), QStringLiteral("PrintBill"), this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Inventory Location"), this));
    top->addWidget(LocationList, 1);
    top->addSpacing(20);
    top->addWidget(new QLabel(QStringLiteral("Search Item"), this));
    top->addWidget(SearchBox, 1);
    top->addWidget(FindBttn);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {CI, ImportBttn, ImportBal})
        buttons->addWidget(b);
    buttons->addStretch(1);
    for (QPushButton* b : {SaveBttn, CancelBttn, DelBttn, PrintBill})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::headingLabel(QStringLiteral("INVENTORY OPENING BALANCES"), this, 1.5));
    layout->addLayout(top);
    layout->addWidget(Grid, 1);
    layout->addWidget(sums);
    // A refused value's reason shows under the totals, which stay right under the grid.
    if (ui::CellRefusals* refusals = ui::CellRefusals::of(Grid))
        refusals->placeLineUnder(sums);
    layout->addLayout(buttons);
    layout->addWidget(TranNo);

    // Made before the stock panel, whose sources point into this lookup: the panel gets the
    // address of its codes, not a copy.
    ItemList = new GridColumnLookup(*this, m_parent.KLVXconn, *Grid, nullptr, ItemCodeCol);
    StockPanel::Sources sources;
    sources.items = &ItemList->lookup().codes;
    sources.itemCode = ItemList->lookup().boundCode;
    sources.showHistory = false;
    StockBox = new StockPanel(m_parent, sources, this);
    ItemList->lookup().companion = StockBox;
    ItemList->fill = [this](const db::Record& item) {
        // There may be no current row: findName clears the current cell when nothing matches, and
        // the picked item then has no line to go to.
        const int row = Grid->currentIndex().row();
        if (row < 0 || row >= Lines->rowCount())
            return;
        // The line is changed as a copy and put back whole, so the model does not hold an item
        // code beside the name of another item.
        EntryLine line = Lines->line(row);
        fillOpeningItem(line, item, true);
        Lines->setLine(row, line);
        TotalValue();
    };

    // An empty commit result refuses the text; the grid is set to Revert below, so the cell then
    // returns to its previous value.
    Lines->setCommit([this](int row, int column, const QString& text) { return commitLine(row, column, text); });
    connect(Lines, &LinesModel::rowsDeleted, this, &OpeningBalancesInv::TotalValue);
    connect(Lines, &LinesModel::dataChanged, this, [this] { TotalValue(); });
    Grid->setGuard([this](const QModelIndex& index) { return guardCell(index); });
    // A refused value gives the cell its previous value back.
    Grid->setRefusalMode(ui::CellRefusals::Mode::Revert);
    connect(Grid, &LinesGrid::escapePressed, this, &OpeningBalancesInv::TotalValue);
    connect(Grid, &LinesGrid::focusChanged, this, [this](bool has) { GridHasFocus = has; });
    connect(Grid, &LinesGrid::cellLeft, this, [this](int, int previousColumn) {
        if (previousColumn == ItemCodeCol)
            ItemList->leaveCode();
    });
    ui::GridEnterAsTab::install(Grid);

    connect(SaveBttn, &QPushButton::clicked, this, &OpeningBalancesInv::SaveBttn_Click);
    connect(CancelBttn, &QPushButton::clicked, this, &OpeningBalancesInv::CancelBttn_Click);
    connect(DelBttn, &QPushButton::clicked, this, &OpeningBalancesInv::DelBttn_Click);
    connect(ImportBttn, &QPushButton::clicked, this, &OpeningBalancesInv::ImportBttn_Click);
    connect(ImportBal, &QPushButton::clicked, this, &OpeningBalancesInv::ImportBal_Click);
    connect(PrintBill, &QPushButton::clicked, this, &OpeningBalancesInv::PrintBill_Click);
    connect(FindBttn, &QPushButton::clicked, this, &OpeningBalancesInv::FindBttn_Click);
    connect(SearchBox, &QLineEdit::textEdited, this, &OpeningBalancesInv::SearchBox_KeyUp);
    // Ctrl+S leaves the box being typed in first, as a click on Save does.
    ui::clickShortcut(*this, QKeySequence(Qt::CTRL | Qt::Key_S), SaveBttn);
    m_fills = new vouchers::FillWatch(*this, Grid);

    // Loading: the year's opening entry, the catalogue count, the locations on the default one.
    if (const auto entry = findYearEntry(m_parent.KLVXconn, YearEntryKind::Opening, m_parent.FYID)) {
        // m_tranNo stays 0 when the year has no opening entry, and bookLines takes 0 as nothing to
        // read. The number also goes into the hidden box because OpeningFYInv reads it from there.
        m_tranNo = entry->tranNo;
        TranNo->setText(QString::number(m_tranNo));
    }
    ItemCount = catalogueItemCount(m_parent.KLVXconn);
    const db::ResultSet locations = m_parent.KLVXconn.select(
        QStringLiteral("SELECT LocationID, LocationName FROM StockLocation ORDER BY LocationName"));
    // The name is what the box shows and the ID travels as item data, which is where locationId
    // gets it.
    for (const auto& r : locations.rows)
        LocationList->addItem(r[1].toString(), r[0].toInt());
    // Chosen before the change signal is connected, so LocationList_Change does not run while
    // m_shown and m_watch are still being set up. A default that is not in the list gives -1,
    // which leaves no location chosen.
    LocationList->setCurrentIndex(LocationList->findData(int(m_parent.SLocation)));
    connect(LocationList, &QComboBox::currentTextChanged, this, &OpeningBalancesInv::LocationList_Change);
    if (m_tranNo == 0) {
        // Every year is created with its opening entry; without one nothing can be entered.
        setEnabled(false);
        ui::messageBox(QString::fromLatin1(MissingOpeningEntryMessage), windowTitle(), ui::Icon::Information);
    }
    // simplified() turns a header broken over two lines into one line with single spaces, fit for
    // use inside a message.
    QStringList captions;
    for (const int column : ComparedColumns)
        captions << Lines->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().simplified();
    m_shown = new ui::ShownLines(this, m_parent.KLVXconn, captions);
    // Hands over three things: whether the grid is free of unsaved changes, what the book holds
    // now, and how to show it. The first is there so that typed lines are not replaced by a
    // refresh nobody asked for.
    m_shown->followOnActivation([this] { return !m_watch.changed(); }, [this] { return comparedLines(bookLines()); },
                                [this] { reloadLines(); });
    m_watch.watch(*this, Lines);
    // The search and the location choose what is shown; the lines are the entries.
    m_watch.ignore(SearchBox);
    m_watch.ignore(LocationList);
    // Needs Lines, m_shown and m_watch, so it comes after all three are set up. It ends with
    // m_watch.accept(), so the first fill does not count as something the user typed.
    reloadLines();
    m_parent.CostTimer.arm();
    GridHasFocus = false;
    ui::tabOrderFromScreen(this);
}

OpeningBalancesInv::~OpeningBalancesInv() = default;

void OpeningBalancesInv::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show event comes each time the window is shown, not just the first time; without the flag
    // a window the user had moved would jump back to the corner.
    if (!m_placed) {
        m_placed = true;
        ui::placeAtTopLeft(*this);
    }
}

void OpeningBalancesInv::closeEvent(QCloseEvent* event)
{
    // Asked before anything else happens: a No ignores the event, and the dashboard refresh is
    // armed only for a close that goes through.
    if (!mayDiscardEntries()) {
        event->ignore();
        return;
    }
    shell::armDashboardRefresh(m_parent);
    QWidget::closeEvent(event);
}

std::optional<int> OpeningBalancesInv::locationId() const
{
    // Compares the whole text without regard to case: "main store" finds "Main Store", while
    // "Main" finds nothing. If two locations carry the same name, the first in the list is taken.
    const int i = LocationList->findText(LocationList->currentText(), Qt::MatchFixedString);
    if (i < 0)
        return std::nullopt;
    return LocationList->itemData(i).toInt();
}

void OpeningBalancesInv::setLines(std::vector<EntryLine> lines)
{
    // Leaves room for every item of the catalogue plus spare rows. With 1200 items and 30 stored
    // lines the grid gets max(30, 1200 + 500) = 1700 rows; a list longer than that is still shown
    // in full.
    const int rows = std::max<int>(int(lines.size()), ItemCount + BlankRows);
    Lines->setLines(std::move(lines), rows);
    Grid->setCurrentIndex(Lines->index(0, 0));
    TotalValue();
}

std::vector<EntryLine> OpeningBalancesInv::bookLines() const
{
    const auto location = locationId();
    // Without a location or an opening entry the result is empty, so a reload then shows blank
    // rows and reads nothing from the database.
    return location && m_tranNo ? readOpeningStock(m_parent.KLVXconn, m_tranNo, *location) : std::vector<EntryLine>{};
}

void OpeningBalancesInv::reloadLines()
{
    std::vector<EntryLine> book = bookLines();
    // The snapshot and the grid come from one read, so both describe the same moment. It has to be
    // taken before the next line, which moves the lines out of book.
    m_shown->shown(comparedLines(book));
    setLines(std::move(book));
    m_shownLocation = LocationList->currentText();
    // Comes after setLines, because the watch also follows the model: accepted earlier, the fill
    // itself could pass for typing.
    m_watch.accept();
    // Saved, cancelled or deleted lines move the stock the panel shows.
    if (StockBox)
        StockBox->ShowItemStock();
}

void OpeningBalancesInv::LocationList_Change()
{
    // The signal comes for every change of the text, also while a name is being typed. A
    // half-typed name matches no location, and the grid keeps the lines it has until the text
    // names one.
    if (!locationId())
        return;
    // Another location's lines would replace the ones typed: No keeps them, and their
    // location with them.
    if (!mayDiscardEntries()) {
        // Putting the old text back changes the text again; without the blocker that would run
        // this slot a second time and could repeat the question.
        const QSignalBlocker quiet(LocationList);
        LocationList->setCurrentIndex(LocationList->findText(m_shownLocation, Qt::MatchFixedString));
        // Setting the index alone is not enough: if it had not moved while the user typed, the
        // typed text would stay in the box.
        LocationList->setEditText(m_shownLocation);
        return;
    }
    reloadLines();
}

void OpeningBalancesInv::TotalValue()
{
    const LineSums s = sumLines(Lines->lines());
    // s.crtn and s.bonus are shown with four decimals, the other sums with two. The part after the
    // semicolon is the form for negative numbers, in parentheses.
    const QString four = QStringLiteral("0.0000; (0.0000)");
    const QString two = QStringLiteral("0.00; (0.00)");
    TCtn->setText(text::formatNumber(s.crtn, four));
    TCtn2->setText(text::formatNumber(s.crtnPcs, two));
    TBonus->setText(text::formatNumber(s.bonus, four));
    TBonus2->setText(text::formatNumber(s.bonusPcs, two));
    TQty->setText(text::formatNumber(s.quantity, two));
    GrTot->setText(text::formatNumber(s.gross, two));
    Disc->setText(text::formatNumber(s.disc, two));
    TExc->setText(text::formatNumber(s.net, two));
}

bool OpeningBalancesInv::guardCell(const QModelIndex& index)
{
    const EditGuard g = guardEdit(Lines->line(index.row()), index.column());
    // Messages are shown whether or not the edit is allowed, so a cell may open after a mere
    // notice. The item list drops down only for a code cell that may be edited.
    for (const auto& m : g.messages)
        ui::messageBox(m.text, m.title, ui::Icon::Information);
    if (g.allowed && index.column() == ItemCodeCol)
        ItemList->showUnder(Grid->visualRect(index));
    return g.allowed;
}

vouchers::CellCommit<EntryLine> OpeningBalancesInv::commitLine(int row, int column, const QString& text)
{
    QString why;
    // Only an item code goes through itemList, which may give no list and then says why. The other
    // columns use the shared recordset as it stands.
    db::Recordset* items = column == ItemCodeCol ? m_parent.itemList(&why) : &m_parent.InvListRst;
    if (!items)
        return {std::nullopt, why};
    auto next = commitCell(Lines->line(row), column, text, items, TradeSide::Sale, &why);
    if (!next)
        return {std::nullopt, why};
    if (column == ItemCodeCol && !next->isBlank()) // the shared list stands on the typed item
        fillOpeningItem(*next, m_parent.InvListRst.record(), false);
    // The new line is tried in a copy of all lines, because a line can be acceptable by itself and
    // still push the location's sum out of range. The model is not touched here, so a refusal has
    // nothing to undo.
    std::vector<EntryLine> lines = Lines->lines();
    lines[std::size_t(row)] = *next;
    if (!sumLines(lines).inRange)
        return {std::nullopt, QStringLiteral("The location's total would be too large.")};
    return next;
}

void OpeningBalancesInv::setButtonsEnabled(bool enabled)
{
    // FindBttn is not among them, so searching stays possible while the others are off.
    for (QPushButton* b : {CI, SaveBttn, CancelBttn, DelBttn, PrintBill, ImportBttn, ImportBal})
        b->setEnabled(enabled);
}

void OpeningBalancesInv::SaveBttn_Click()
{
    const auto location = locationId();
    if (!location) {
        ui::messageBox(QString::fromLatin1(BadLocation), QString::fromLatin1(CannotSave), ui::Icon::Information);
        return;
    }
    // On success saveLines leaves the buttons off, because PrintBill_Click needs them off until
    // the preview is done; a plain save turns them on here. When it returns false they are already
    // on.
    if (saveLines(*location))
        setButtonsEnabled(true);
}

ui::ShownLines::Sides OpeningBalancesInv::guardSides(int location, const std::vector<EntryLine>& screen,
                                                     std::vector<EntryLine>& book)
{
    // The callbacks keep references to screen and book, so both must live in the caller until
    // m_shown->write has returned. saveLines and DelBttn_Click hold them as locals around that
    // call.
    ui::ShownLines::Sides sides;
    sides.book = [this, location, &book] {
        // Each call reads the book again and replaces the caller's copy, so the positions in the
        // picks below refer to the lines of the latest read.
        book = readOpeningStock(m_parent.KLVXconn, m_tranNo, location);
        return comparedLines(book);
    };
    sides.screen = [&screen] { return comparedLines(screen); };
    sides.show = [this, &screen, &book](const std::vector<ui::ShownLines::Pick>& picks) {
        // The picks count positions in comparedLines(screen), which skips blank rows; indexing the
        // raw screen lines would fetch the wrong row as soon as a blank one stood between two
        // items.
        const std::vector<EntryLine> typed = withItem(screen);
        std::vector<EntryLine> lines;
        bool anyTyped = false;
        for (const ui::ShownLines::Pick& p : picks) {
            // Each pick takes one line from one of the two sides: typed 0 followed by book 2 gives
            // a grid with the first typed line and then the book's third.
            lines.push_back(p.typed ? typed[p.index] : book[p.index]);
            anyTyped = anyTyped || p.typed;
        }
        setLines(std::move(lines));
        // Nothing typed: what is shown is the book's, as after a reload.
        if (!anyTyped)
            m_watch.accept();
    };
    return sides;
}

bool OpeningBalancesInv::saveLines(int location)
{
    // Checked before the buttons go off, so this early return has nothing to switch back.
    if (!m_fills->readyToSave())
        return false;
    setButtonsEnabled(false);
    // Taken once, so the lines compared with the book and the lines written are the same, whatever
    // happens to the grid in between.
    const std::vector<EntryLine> screen = Lines->lines();
    std::vector<EntryLine> book;
    ui::ShownLines::Sides sides = guardSides(location, screen, book);
    sides.write = [this, location, &screen] { saveOpeningStock(m_parent.KLVXconn, m_tranNo, location, screen); };
    bool written = false;
    try {
        written = m_shown->write(ui::ShownLines::Action::Save, sides);
    } catch (const std::exception& e) {
        // Nothing was written: the lines stay as typed, to be corrected or dropped.
        setButtonsEnabled(true);
        ui::messageBox(db::failureText(QStringLiteral("The opening stock could not be saved."), e),
                       QString::fromLatin1(CannotSave), ui::Icon::Information);
        return false;
    }
    // The write was stopped without an error. There is no reload here: it would drop the typed
    // lines, including those that sides.show may just have put in the grid.
    if (!written) {
        setButtonsEnabled(true);
        return false;
    }
    // Shows the lines as stored and renews the snapshot, so the next save is compared with what
    // this one wrote.
    reloadLines();
    return true;
}

void OpeningBalancesInv::PrintBill_Click()
{
    const auto location = locationId();
    if (!location) {
        ui::messageBox(QString::fromLatin1(BadLocation), QString::fromLatin1(CannotSave), ui::Icon::Information);
        return;
    }
    // What is printed is what is stored: the lines are saved first. The buttons the save
    // switches off stay off until the preview closes.
    if (saveLines(*location))
        PrintTimer.arm();
}

void OpeningBalancesInv::PrintTimer_Timer()
{
    const auto location = locationId();
    if (location) {
        // The lambda holds its own copies of the entry number and location ID, so the report's
        // data does not depend on what the location box says later.
        shell::Parent& parent = m_parent;
        const qint64 tranNo = m_tranNo;
        const int id = *location;
        report::printReport(
            IOB,
            [&parent, tranNo, id] {
                return report::ShapeSource::of(
                    db::Shape::open(parent.KLVXconn, openingStockShape(parent.FYID, tranNo, id)));
            },
            invOBLayout(),
            invOBCaptions(m_parent.BizName, m_parent.UName, m_parent.FYStart, LocationList->currentText(),
                          m_parent.CurrencySymbol),
            report::Release::CloseMember, this);
    }
    for (QPushButton* b : {CI, SaveBttn, CancelBttn, DelBttn, PrintBill})
        b->setEnabled(true);
    PrintTimer.disarm();
}

void OpeningBalancesInv::CancelBttn_Click()
{
    if (!mayDiscardEntries())
        return;
    reloadLines();
    // The two import buttons are switched on by name because the end of a print does not include
    // them in its list.
    ImportBttn->setEnabled(true);
    ImportBal->setEnabled(true);
}

void OpeningBalancesInv::DelBttn_Click()
{
    if (!ui::confirmDestroy(QStringLiteral("Are you sure, you want to delete opening balances?"),
                            QStringLiteral("Delete Confirmation")))
        return;
    const auto location = locationId();
    if (!location) {
        ui::messageBox(QString::fromLatin1(BadLocation), QString::fromLatin1(CannotSave), ui::Icon::Information);
        return;
    }
    // Only the lines shown are deleted: lines another copy saved meanwhile stop the delete.
    const std::vector<EntryLine> screen = Lines->lines();
    std::vector<EntryLine> book;
    // Uses the same sides as a save, so a book that no longer matches the snapshot is noticed
    // before the delete; only the write step differs.
    ui::ShownLines::Sides sides = guardSides(*location, screen, book);
    sides.write = [this, &location] { deleteOpeningStock(m_parent.KLVXconn, m_tranNo, *location); };
    try {
        if (!m_shown->write(ui::ShownLines::Action::Delete, sides))
            return;
    } catch (const std::exception& e) {
        ui::messageBox(db::failureText(QStringLiteral("The opening stock could not be deleted."), e),
                       QStringLiteral("Delete Confirmation"), ui::Icon::Information);
        return;
    }
    // The grid shows what is stored now, so a later Save cannot bring the lines back.
    reloadLines();
}

void OpeningBalancesInv::ImportBttn_Click()
{
    if (ui::messageBox(
            QStringLiteral("This will import all items created in your chart of inventory in your list of opening "
                           "balances so that you don'd have to enter them manually. Are you sure, you want to import "
                           "all items from your chart of inventory? This will import all items irrespective of whether "
                           "their opening balance has already been entered or not. In any case you can cancel the "
                           "import if you do not require."),
            QStringLiteral("Import Confirmation"), ui::Icon::None, ui::Buttons::YesNo)
        != ui::Button::Yes)
        return;
    setButtonsEnabled(false);
    std::vector<EntryLine> lines;
    for (const EntryLine& l : Lines->lines())
        if (!l.isBlank())
            lines.push_back(l);
    // The lines already in the grid come first and the catalogue's are added behind them, with no
    // check here for an item present in both. The temporary list lives until the loop ends, so its
    // lines can be moved out.
    for (EntryLine& l : catalogueLines(m_parent.KLVXconn))
        lines.push_back(std::move(l));
    // Counts the typed lines too, so setLines still leaves 500 blank rows: 40 typed and 1200 from
    // the catalogue make 1240, hence 1740 rows. Nothing is stored until Save, so m_watch.accept()
    // is not called.
    ItemCount = int(lines.size());
    setLines(std::move(lines));
    setButtonsEnabled(true);
}

void OpeningBalancesInv::ImportBal_Click()
{
    // The import reads the stored lines again when it is done.
    if (!mayDiscardEntries())
        return;
    // Gets this window both as the form to read and refresh and as its owner. It lives on the
    // stack, so showModal has to last until the dialog is closed.
    OpeningFYInv dialog(m_parent, *this, this);
    ui::showModal(dialog);
}

bool OpeningBalancesInv::findName(int from)
{
    const QString text = SearchBox->text();
    // Looks for the text anywhere in the item name, ignoring case. An empty text would match the
    // very first row tried, which is why both callers deal with an empty box before they come
    // here.
    for (int row = std::max(from, 0); row < Lines->rowCount(); ++row) {
        if (Lines->line(row).cell[ItemNameCol].contains(text, Qt::CaseInsensitive)) {
            Grid->setCurrentIndex(Lines->index(row, ItemNameCol));
            return true;
        }
    }
    // No match leaves no current cell. FindBttn_Click sees that as an invalid index and begins
    // again near the top at the next click.
    Grid->setCurrentIndex(QModelIndex());
    return false;
}

void OpeningBalancesInv::SearchBox_KeyUp()
{
    // An emptied box reads the stored lines again, so it asks first; on No the lines stay as
    // typed. Any other text searches from the top at every keystroke.
    if (SearchBox->text().isEmpty()) {
        if (!mayDiscardEntries())
            return;
        // The stored lines as they are, without blank rows.
        const std::vector<EntryLine> stored = bookLines();
        // These lines come from a new read, so the snapshot is renewed with them; otherwise a
        // later save would be compared with an older state of the book.
        m_shown->shown(comparedLines(stored));
        Lines->setLines(stored, int(stored.size()));
        TotalValue();
        m_watch.accept();
        return;
    }
    findName(0);
}

void OpeningBalancesInv::FindBttn_Click()
{
    if (SearchBox->text().isEmpty()) {
        SearchBox_KeyUp();
        return;
    }
    // The search goes on below the current row: from row 4 it starts at row 5, so repeated clicks
    // step from match to match instead of finding the same one.
    const QModelIndex current = Grid->currentIndex();
    // Past the last row the search starts again at the top, from the second row.
    const int from = current.isValid() ? current.row() + 1 : 1;
    findName(from);
    Grid->setFocus();
}

} // namespace years

#include "vouchers/common/EntryForm.h"
#include "platform/ui/DateBox.h"

#include "platform/ui/ChangeWatch.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridEnterAsTab.h"
#include "platform/ui/InputIdioms.h"
#include "platform/ui/Service.h"
#include "shell/Parent.h"
#include "vouchers/common/BalancePanels.h"
#include "vouchers/common/LookupList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

// The entry form's boxes, grid, totals and buttons as they stand on the screen, and the
// lookups and panels attached to them.

namespace vouchers {

void EntryForm::buildForm()
{
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(ui::headingLabel(m_spec.heading, this, 1.5));

    auto* header = new QGridLayout;
    outer->addLayout(header);
    // What a document without a party hides.
    std::vector<QWidget*> partyWidgets;
    const auto label = [&](const QString& text, int row, int column) {
        auto* l = new QLabel(text, this);
        header->addWidget(l, row, column);
        return l;
    };
    // The header parts a kind leaves out: hidden with their captions.
    QList<QWidget*> hidden;
    const auto box = [&](const QString& name, int maxLength) { return ui::textBox(name, maxLength, this); };

    label(QStringLiteral("Serial No"), 0, 0);
    DocNo = box(QStringLiteral("DocNo"), m_spec.serialMaxLength);
    header->addWidget(DocNo, 0, 1);
    label(QStringLiteral("Date"), 0, 2);
    TrDate = new ui::DateBox(QStringLiteral("TrDate"), this);
    header->addWidget(TrDate, 0, 3);
    const int d1Row = m_spec.d2First ? 1 : 0;
    const int d2Row = m_spec.d2First ? 0 : 1;
    const auto picker = [&](const QString& name) {
        auto* p = new ui::DateBox(name, this);
        p->installEventFilter(this);
        return p;
    };
    QLabel* d1Label = label(m_spec.d1Caption, d1Row, 4);
    partyWidgets.push_back(d1Label);
    D1 = box(QStringLiteral("D1"), 50);
    header->addWidget(D1, d1Row, 5);
    if (!m_spec.d1Box)
        hidden << d1Label << D1;
    partyWidgets.push_back(label(m_spec.d1DateCaption, d1Row, 6));
    D1Dt = box(QStringLiteral("D1Dt"), 50);
    if (m_spec.d1DatePicker) {
        D1DtPicker = picker(QStringLiteral("D1Dt"));
        D1Dt->setObjectName(QStringLiteral("D1DtText"));
        D1Dt->setVisible(false);
        header->addWidget(D1DtPicker, d1Row, 7);
    } else {
        header->addWidget(D1Dt, d1Row, 7);
    }

    QLabel* accountLabel = label(m_spec.accountCaption, 1, 0);
    partyWidgets.push_back(accountLabel);
    IncomeCode = box(QStringLiteral("IncomeCode"), 8);
    header->addWidget(IncomeCode, 1, 1);
    IncomeAcc = box(QStringLiteral("IncomeAcc"), 100);
    IncomeAcc->setReadOnly(true);
    IncomeAcc->setFocusPolicy(Qt::NoFocus);
    header->addWidget(IncomeAcc, 1, 2, 1, 2);
    QLabel* d2Label = label(m_spec.d2Caption, d2Row, 4);
    D2 = box(QStringLiteral("D2"), 50);
    header->addWidget(D2, d2Row, 5);
    QLabel* d2DateLabel = label(QStringLiteral("Dated "), d2Row, 6);
    partyWidgets.push_back(d2Label);
    partyWidgets.push_back(d2DateLabel);
    D2Dt = box(QStringLiteral("D2Dt"), 50);
    if (m_spec.d2DatePicker) {
        D2DtPicker = picker(QStringLiteral("D2Dt"));
        D2Dt->setObjectName(QStringLiteral("D2DtText"));
        D2Dt->setVisible(false);
        header->addWidget(D2DtPicker, d2Row, 7);
    } else {
        header->addWidget(D2Dt, d2Row, 7);
    }
    if (!m_spec.accountBox)
        hidden << accountLabel << IncomeCode << IncomeAcc;
    if (!m_spec.d2Boxes)
        hidden << d2Label << D2 << d2DateLabel << (D2DtPicker ? static_cast<QWidget*>(D2DtPicker) : D2Dt);

    partyWidgets.push_back(label(QStringLiteral("Code"), 2, 0));
    PartyCodeTxt = box(QStringLiteral("PartyCodeTxt"), 8);
    header->addWidget(PartyCodeTxt, 2, 1);
    partyWidgets.push_back(label(QStringLiteral("Name"), 2, 2));
    PartyNameTxt = box(QStringLiteral("PartyNameTxt"), 100);
    PartyNameTxt->setReadOnly(true);
    header->addWidget(PartyNameTxt, 2, 3, 1, 3);
    QLabel* termsLabel = label(QStringLiteral("Credit Days"), 2, 6);
    partyWidgets.push_back(termsLabel);
    Terms = box(QStringLiteral("Terms"), 10);
    header->addWidget(Terms, 2, 7);
    if (!m_spec.termsBox)
        hidden << termsLabel << Terms;

    partyWidgets.push_back(label(QStringLiteral("Address"), 3, 0));
    PartyAddress = box(QStringLiteral("PartyAddress"), 250);
    header->addWidget(PartyAddress, 3, 1, 1, 5);
    partyWidgets.push_back(label(QStringLiteral("Telephone"), 3, 6));
    PartyTel = box(QStringLiteral("PartyTel"), 50);
    header->addWidget(PartyTel, 3, 7);

    const auto list = [this](const QString& name) {
        auto* l = new QComboBox(this);
        l->setObjectName(name);
        l->setEditable(true);
        l->setInsertPolicy(QComboBox::NoInsert);
        return l;
    };
    QLabel* locationLabel = label(m_spec.locationCaption, 4, 0);
    LocationList = list(QStringLiteral("LocationList"));
    header->addWidget(LocationList, 4, 1, 1, 2);
    // A second location takes the employee's place on the row; the employee moves below.
    const bool twoLocations = !m_spec.location2Caption.isEmpty();
    if (twoLocations) {
        label(m_spec.location2Caption, 4, 3);
        LocationList2 = list(QStringLiteral("LocationList2"));
        header->addWidget(LocationList2, 4, 4, 1, 2);
    }
    QLabel* employeeLabel = label(QStringLiteral("Employee Reference"), twoLocations ? 5 : 4, twoLocations ? 0 : 3);
    EmpList = list(QStringLiteral("EmpList"));
    header->addWidget(EmpList, twoLocations ? 5 : 4, twoLocations ? 1 : 4, 1, 2);
    CancelOption = new QCheckBox(QStringLiteral("Cancel "), this);
    CancelOption->setObjectName(QStringLiteral("CancelOption"));
    // Without a party the check box ends the serial row.
    if (m_spec.partyDocument)
        header->addWidget(CancelOption, 4, 7);
    else
        header->addWidget(CancelOption, 0, 7);
    TranNo = box(QStringLiteral("TranNo"), 20);
    TranNo->setVisible(false);
    if (!m_spec.locationList)
        hidden << locationLabel << LocationList;
    if (!m_spec.employeeList)
        hidden << employeeLabel << EmpList;

    QLabel* balanceLabel = label(QStringLiteral("Balance"), 5, 0);
    partyWidgets.push_back(balanceLabel);
    PartyBal = box(QStringLiteral("PartyBal"), 50);
    PartyBal->setReadOnly(true);
    PartyBal->setFocusPolicy(Qt::NoFocus);
    PartyBal->setAlignment(Qt::AlignRight);
    header->addWidget(PartyBal, 5, 1);
    CA = masterFormButton(m_parent, m_spec.newPartyButton, this);
    header->addWidget(CA, 5, 2);
    CI = masterFormButton(m_parent, NewItemButton, this);
    // Without a party the new-item button leads the button bar (placed there below).
    if (m_spec.partyDocument)
        header->addWidget(CI, 5, 3);
    if (!m_spec.balanceBox)
        hidden << balanceLabel << PartyBal;
    if (!m_spec.partyDocument) {
        // Every box of the party, the account and the references, with the party's button.
        for (QWidget* w : {static_cast<QWidget*>(D1), static_cast<QWidget*>(D1Dt), static_cast<QWidget*>(D2),
                           static_cast<QWidget*>(D2Dt), static_cast<QWidget*>(IncomeCode),
                           static_cast<QWidget*>(IncomeAcc), static_cast<QWidget*>(PartyCodeTxt),
                           static_cast<QWidget*>(PartyNameTxt), static_cast<QWidget*>(Terms),
                           static_cast<QWidget*>(PartyAddress), static_cast<QWidget*>(PartyTel),
                           static_cast<QWidget*>(PartyBal), static_cast<QWidget*>(CA)})
            partyWidgets.push_back(w);
        for (QWidget* picker : {static_cast<QWidget*>(D1DtPicker), static_cast<QWidget*>(D2DtPicker)})
            if (picker)
                partyWidgets.push_back(picker);
        for (QWidget* w : partyWidgets)
            hidden << w;
    }
    // The kind's own text columns: shown ones two to a row under the customer.
    int shownBoxes = 0;
    for (const EntryFormSpec::TextBox& t : m_spec.textBoxes) {
        QLineEdit* b = box(t.name, t.maxLength);
        TextBoxes.insert(t.column, b);
        if (t.caption.isEmpty()) {
            b->setVisible(false);
            continue;
        }
        const int row = 6 + shownBoxes / 2;
        const int column = (shownBoxes % 2) * 4;
        label(t.caption, row, column);
        header->addWidget(b, row, column + 1, 1, 3);
        ui::selectAllOnFocus({b});
        ++shownBoxes;
    }
    for (QWidget* w : hidden)
        w->setVisible(false);
    // The boxes' columns share the header's width. Where no reference box stands in the
    // references' column (an order without one) it would take nothing, and the employee list
    // there would keep the few characters a list asks for: it shares like the others.
    if (m_spec.partyDocument && EmpList->isVisibleTo(this) && !twoLocations && D1->isHidden() && D2->isHidden())
        for (int column : {1, 5, 7})
            header->setColumnStretch(column, 1);
    // The boxes of numbers, codes and dates keep room for their widest values whatever the
    // names and lists beside them hold: a reference its first 15 characters, as a grid's code.
    const QString reference(ItemCodeShownChars, QLatin1Char('9'));
    const QString date = QStringLiteral("99-99-9999");
    const std::pair<QLineEdit*, QString> measured[] = {
        {DocNo, QStringLiteral("99999999")}, {IncomeCode, QStringLiteral("99999999")},
        {PartyCodeTxt, QStringLiteral("99999999")}, {D1, reference}, {D2, reference}, {D1Dt, date}, {D2Dt, date},
        {Terms, QStringLiteral("9999")}, {PartyBal, QStringLiteral("999,999,999.99 Dr")}};
    for (const auto& [b, widest] : measured)
        ui::keepRoomFor(b, widest);

    Lines = new LinesModel(this);
    for (int c = 0; c < m_spec.columnCaptions.size(); ++c)
        Lines->setCaption(c, m_spec.columnCaptions.at(c));
    Grid = new LinesGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setModel(Lines);
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 6);
    // Six lines at least, so that the form fits a 1280x720 screen (a 150 % laptop).
    Grid->setMinimumHeight(160);
    const int widths[LineColumnCount] = {80, 180, 75, 65, 70, 65, 65, 45, 65, 85, 50, 70, 85, 65, 45, 55, 150};
    for (int c = 0; c < LineColumnCount; ++c)
        Grid->setColumnWidth(c, widths[c]);
    for (int c : m_spec.hiddenColumns)
        Grid->setColumnHidden(c, true);
    // The description gives way first where the window cannot hold every column, keeping 30
    // characters of a name readable: the grid scrolls sideways rather than cut it shorter.
    ui::giveWayFirst(Grid, ItemNameCol, DescriptionKeptChars);
    ui::limitCodeColumn(Grid, ItemCodeCol, ItemCodeShownChars);
    ui::keepColumnsFitted(Grid, 0, lineColumnWidest());
    outer->addWidget(Grid, 1);

    // The column totals sit under the columns they sum, following the grid's scrolling.
    m_sumsRow = new QWidget(this);
    m_sumsRow->setObjectName(QStringLiteral("SumsRow"));
    TCtn = ui::totalBox(QStringLiteral("TCtn"), m_sumsRow);
    TCtn2 = ui::totalBox(QStringLiteral("TCtn2"), m_sumsRow);
    TBonus = ui::totalBox(QStringLiteral("TBonus"), m_sumsRow);
    TBonus2 = ui::totalBox(QStringLiteral("TBonus2"), m_sumsRow);
    TQty = ui::totalBox(QStringLiteral("TQty"), m_sumsRow);
    TQty->setVisible(m_spec.quantitySum);
    GrTot = ui::totalBox(QStringLiteral("GrTot"), m_sumsRow);
    Disc = ui::totalBox(QStringLiteral("Disc"), m_sumsRow);
    TExc = ui::totalBox(QStringLiteral("TExc"), m_sumsRow);
    m_sumsRow->setFixedHeight(TCtn->sizeHint().height());
    outer->addWidget(m_sumsRow);
    // A refused cell's reason shows under the column totals.
    Grid->refusals()->placeLineUnder(m_sumsRow);
    ui::keepUnderColumns(Grid, m_sumsRow,
                         {{TCtn, CrtnCol}, {TCtn2, CrtnPcsCol}, {TBonus, BonusCol}, {TBonus2, BonusPcsCol},
                          {TQty, QuantityCol}, {GrTot, GrossAmtCol}, {Disc, DiscAmtCol}, {TExc, ItemValueCol}});

    auto* bottom = new QHBoxLayout;
    outer->addLayout(bottom);
    auto* left = new QGridLayout;
    bottom->addLayout(left, 3);
    left->addWidget(new QLabel(QStringLiteral("Remarks"), this), 0, 0);
    Desc = box(QStringLiteral("Desc"), 250);
    left->addWidget(Desc, 0, 1);
    auto* wordsLabel = new QLabel(QStringLiteral("Amount in Words:"), this);
    left->addWidget(wordsLabel, 1, 0);
    AmtWords = new QLabel(this);
    AmtWords->setObjectName(QStringLiteral("AmtWords"));
    AmtWords->setWordWrap(true);
    left->addWidget(AmtWords, 1, 1);
    if (!m_spec.amountWords) {
        wordsLabel->setVisible(false);
        AmtWords->setVisible(false);
    }
    if (m_spec.notes) {
        left->addWidget(new QLabel(m_spec.notes->caption, this), 2, 0, Qt::AlignTop);
        Conditions = new QPlainTextEdit(this);
        Conditions->setObjectName(QStringLiteral("Conditions"));
        Conditions->setTabChangesFocus(true);
        Conditions->setMaximumHeight(Conditions->fontMetrics().height() * 4 + 12);
        Conditions->installEventFilter(this);
        left->addWidget(Conditions, 2, 1);
        TermsDef = ui::formButton(m_spec.notes->buttonCaption, QStringLiteral("TermsDef"), this);
        left->addWidget(TermsDef, 3, 1, Qt::AlignLeft);
        connect(TermsDef, &QPushButton::clicked, this, &EntryForm::TermsDef_Click);
    }
    if (!m_spec.moneySums)
        for (QLineEdit* b : {GrTot, Disc, TExc})
            b->setVisible(false);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("TtlFrame"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* panel = new QGridLayout(frame);
    bottom->addWidget(frame, 2);
    Discount = box(QStringLiteral("Discount"), 14);
    GTotal = ui::totalBox(QStringLiteral("GTotal"), frame);
    Carriage = box(QStringLiteral("Carriage"), 14);
    NetTotal = ui::totalBox(QStringLiteral("NetTotal"), frame);
    Received = box(QStringLiteral("Received"), 14);
    Balance = ui::totalBox(QStringLiteral("Balance"), frame);
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"Additonal Discount", Discount}, {"Gross Total", GTotal},        {"Carriage and Freight", Carriage},
        {"Net Total", NetTotal},          {"Amount Received", Received}, {"Balance", Balance}};
    int r = 0;
    for (const auto& [caption, b] : rows) {
        const QString shown = b == Received ? m_spec.receivedCaption : QString::fromLatin1(caption);
        panel->addWidget(new QLabel(shown, frame), r, 0);
        b->setParent(frame);
        b->setAlignment(Qt::AlignRight);
        // A typed amount keeps room for its seven digits, a total for the largest sum.
        ui::keepRoomFor(b, b->isReadOnly() ? QStringLiteral("999,999,999.99") : QStringLiteral("9,999,999.99"));
        panel->addWidget(b, r++, 1);
    }
    frame->setVisible(m_spec.totalsPanel);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    outer->addLayout(buttons);
    const auto button = [&](const QString& caption, const QString& name) {
        QPushButton* b = ui::formButton(caption, name, this);
        buttons->addWidget(b);
        return b;
    };
    const BrowseButtons browse = browseButtons(this);
    PrevBttn = browse.previous;
    NextBttn = browse.next;
    buttons->addWidget(PrevBttn);
    buttons->addWidget(NextBttn);
    AddBttn = button(QStringLiteral("Add"), QStringLiteral("AddBttn"));
    CancelBttn = button(QStringLiteral("Cancel"), QStringLiteral("CancelBttn"));
    RetBttn = button(QStringLiteral("Retrieve Last Saved"), QStringLiteral("RetBttn"));
    SaveBttn = button(QStringLiteral("Save (Ctrl+S)"), QStringLiteral("SaveBttn"));
    DelBttn = button(QStringLiteral("Delete"), QStringLiteral("DelBttn"));
    EditBttn = button(QStringLiteral("Find"), QStringLiteral("EditBttn"));
    SetBttn = button(QStringLiteral("Print Settings"), QStringLiteral("SetBttn"));
    PrintBill[0] = button(QStringLiteral("Print"), QStringLiteral("PrintBill0"));
    PrintBill[1] = button(QStringLiteral("Voucher"), QStringLiteral("PrintBill1"));
    ConvertBttn4 = button(QStringLiteral("Convert Invoice"), QStringLiteral("ConvertBttn4"));
    ConvertBttn4->setVisible(false);
    ConvertBttn2 = button(QStringLiteral("Convert D.C."), QStringLiteral("ConvertBttn2"));
    PrintBill[1]->setVisible(m_spec.voucherButton);
    // Find, the print buttons, the print settings and the conversions are wired by their own
    // parts; until then they stay disabled.
    for (QPushButton* b : {EditBttn, SetBttn, PrintBill[0], PrintBill[1], ConvertBttn4, ConvertBttn2})
        b->setEnabled(false);
    if (!m_spec.partyDocument) {
        SetBttn->hide();
        ConvertBttn2->hide();
        buttons->insertWidget(buttons->indexOf(AddBttn), CI);
    }
    setRecordParts(*this, {DocNo, TrDate, TranNo, EmpList, Desc, CancelOption, Grid, PrevBttn, NextBttn, AddBttn,
                           CancelBttn, RetBttn, SaveBttn, DelBttn, {AddBttn, SaveBttn, CancelBttn, DelBttn, RetBttn}});
    // The party's code is where a document with a party is typed first; else the date.
    if (m_spec.partyDocument)
        setFirstEntry(PartyCodeTxt);

    for (QLineEdit* b : {Discount, Carriage, Received}) {
        connect(b, &QLineEdit::textChanged, this, &EntryForm::TotalValue);
        b->installEventFilter(this);
        ui::holdsNumber(b, ui::EmptyText::IsZero);
    }
    DocNo->installEventFilter(this);
    TrDate->installEventFilter(this);
    // Left after a change by the user (a date set by the form itself says nothing).
    connect(TrDate, &QAbstractSpinBox::editingFinished, this, &EntryForm::TrDate_LostFocus);
    ui::selectAllOnFocus({D1, D1Dt, D2, D2Dt, Desc, Discount, DocNo, PartyAddress, PartyNameTxt, PartyTel, Received,
                          Terms, IncomeCode, PartyCodeTxt});

    Lines->setCommit([this](int row, int column, const QString& text) {
        QString why;
        auto next = commitLine(row, column, text, &why);
        return CellCommit<EntryLine>(std::move(next), why);
    });
    connect(Lines, &LinesModel::rowsDeleted, this, &EntryForm::TotalValue);
    // Every recomputed line re-totals the document.
    connect(Lines, &LinesModel::dataChanged, this, [this] { TotalValue(); });
    Grid->setGuard([this](const QModelIndex& index) { return guardCell(index); });
    connect(Grid, &LinesGrid::escapePressed, this, &EntryForm::TotalValue);
    connect(Grid, &LinesGrid::codeEditorOpened, this, [this](QLineEdit* editor, int row) {
        connect(editor, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (codeCellTyped)
                codeCellTyped(text);
        });
        if (codeEditorOpened)
            codeEditorOpened(editor, row);
    });
    connect(Grid, &LinesGrid::focusChanged, this, [this](bool has) { GridHasFocus = has; });
    connect(Grid, &LinesGrid::cellLeft, this, [this](int, int previousColumn) {
        if (previousColumn == ItemCodeCol && codeColumnLeft)
            codeColumnLeft();
    });
    ui::GridEnterAsTab::install(Grid);
    buildLookups();
}

void EntryForm::buildLookups()
{
    // The code boxes look their names up on every change (the customer's fills the customer
    // block and shows the balance); the list under them offers the kind's main types.
    AccountLists = new SharedListLookup(
        *this, m_parent.KLVXconn, m_parent.AccListRst, QStringLiteral("PartyList"), QStringLiteral("AccCodeTxt"),
        {{PartyCodeTxt, PartyNameTxt, {kind().partyMainType}, 6480, [this] { PartyCodeTxt_Change(); }},
         {IncomeCode, IncomeAcc, {kind().accountMainType}, 6000, {}}});

    ItemList = new GridColumnLookup(*this, m_parent.KLVXconn, *Grid, nullptr, ItemCodeCol);
    StockPanel::Sources sources;
    sources.items = &ItemList->lookup().codes;
    sources.itemCode = ItemList->lookup().boundCode;
    sources.partyCode = PartyCodeTxt;
    sources.partyName = PartyNameTxt;
    sources.showPrices = m_spec.panelPrices;
    sources.showHistory = m_spec.panelHistory;
    if (!m_spec.panelHistory) {
        // The last rate alone: the newest document's.
        sources.history.rows = 1;
        sources.history.newestDocumentFirst = true;
    }
    if (kind().side == TradeSide::Purchase) {
        sources.priceColumn = QStringLiteral("PurchasePrice");
        sources.priceCaption = QStringLiteral("Purchase Price ");
    }
    // A return shows the rates of the documents it takes goods back from.
    const DocumentKind& priced = m_spec.panelHistoryKind ? *m_spec.panelHistoryKind
                                 : kind().returnsFrom      ? *kind().returnsFrom
                                                           : kind();
    sources.history.tranType = priced.tranType;
    sources.history.quantityColumn =
        priced.stock == StockDirection::In ? QStringLiteral("StockIn") : QStringLiteral("StockOut");
    StockBox = new StockPanel(m_parent, sources, this);
    ItemList->lookup().companion = StockBox;
    // The pick fills the line from the list's row and recomputes it, as a typed code does.
    ItemList->fill = [this](const db::Record& item) {
        const int row = Grid->currentIndex().row();
        if (row < 0 || row >= Lines->rowCount())
            return;
        EntryLine line = Lines->line(row);
        fillItem(line, item, kind().side, ItemFill::Picked);
        calcLineValue(line);
        QString why;
        if (!priceAtDocumentCost(line, &why)) {
            ui::messageBox(why, windowTitle(), ui::Icon::Critical);
            return;
        }
        Lines->setLine(row, line);
        TotalValue();
    };
    codeCellEntered = [this](int row) { ItemList->showUnder(Grid->visualRect(Lines->index(row, ItemCodeCol))); };
    codeColumnLeft = [this] { ItemList->leaveCode(); };

    // The customer's order number names a sale order; a purchase bill's D1 is the vendor's
    // own invoice number.
    if (kind().side == TradeSide::Sale && m_spec.orderDateWatch)
        watchOrderDate(*this, D1, D1Dt, saleOrderDate, QStringLiteral("sale order"));
}

} // namespace vouchers

/*
 * Lists the documents of one kind and year in a grid and lets the user narrow, sort and open them.
 * The queries come from FindRules; m_tranRst runs them, m_model shows its rows in TranGrid, and
 * the recordset's current row feeds the audit boxes and the hidden TranNo. A find, a refresh and a
 * sort take the same path: change the recordset, reset the model, then call selectRow, which moves
 * the recordset to the chosen row and refreshes the boxes. Opening reads the key from TranNo,
 * checks the user's right and hands the document to the entry form.
 */
#include "vouchers/common/FindForm.h"

#include "platform/db/Value.h"
#include "platform/text/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "shell/Parent.h"
#include "vouchers/common/EntryForm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace vouchers {

namespace {

// Keeps the order of the kind's columns, which SortByHeader relies on when it takes column 0 for
// the serial and column 1 for the date. A Plain column gets no format function.
std::vector<ui::RecordsetColumn> gridColumns(const FindKind& kind)
{
    std::vector<ui::RecordsetColumn> out;
    for (const FindColumn& c : kind.columns) {
        ui::RecordsetColumn col{c.caption, c.field, {}};
        switch (c.display) {
        case FindColumn::Display::Plain:
            break;
        case FindColumn::Display::Date:
            col.format = [](const QVariant& v) {
                return text::formatDate(db::value::toDate(v), u"dd-MM-yyyy");
            };
            break;
        // The part of the pattern after the semicolon is for negative amounts: 1250.5 shows as
        // 1250.50 and -1250.5 as (1250.50).
        case FindColumn::Display::Amount:
            col.format = [](const QVariant& v) {
                return text::formatNumber(db::value::toMoney(v), u"0.00;(0.00)");
            };
            col.alignment = Qt::AlignRight | Qt::AlignVCenter;
            break;
        case FindColumn::Display::Cancelled:
            col.format = [](const QVariant& v) {
                return db::value::toBoolean(v) ? QStringLiteral("Cancelled") : QString();
            };
            break;
        }
        out.push_back(std::move(col));
    }
    return out;
}

// The box takes no focus, so Tab and clicks pass it by; its text is set by showCurrent alone.
QLineEdit* auditBox(const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

FindForm::FindForm(shell::Parent& parent, FindKind kind, QWidget* owner)
    : QDialog(owner), m_parent(parent), m_kind(std::move(kind))
{
    setObjectName(QStringLiteral("FindForm"));
    setWindowTitle(m_kind.caption);

    auto* heading = ui::headingLabel(m_kind.heading, this, 1.5);

    TranGrid = new QTableView(this);
    TranGrid->setObjectName(QStringLiteral("TranGrid"));
    TranGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    TranGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    TranGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TranGrid->setTabKeyNavigation(false);
    TranGrid->verticalHeader()->hide();
    // The filter sees Enter before the dialog does; otherwise the key would go on to the default
    // button, FindBttn, and start a find instead of opening the row.
    TranGrid->installEventFilter(this);

    TranNo = new QLineEdit(this);
    TranNo->setObjectName(QStringLiteral("TranNo"));
    TranNo->hide();

    ColList = new QComboBox(this);
    ColList->setObjectName(QStringLiteral("ColList"));
    // Items go in by the order of m_kind.criteria, so the list's index is also the criterion's
    // index for ColList_Click and findCriterionQuery. Adding the first item already makes index 0
    // current.
    for (const FindCriterion& c : m_kind.criteria)
        ColList->addItem(c.caption);

    ValueBox = ui::textBox(QStringLiteral("ValueBox"), 250, this);
    TrDate = new ui::DateBox(QStringLiteral("TrDate"), this);

    FindBttn = new QPushButton(QStringLiteral("FInd"), this);
    FindBttn->setObjectName(QStringLiteral("FindBttn"));
    FindBttn->setDefault(true);
    RefBttn = ui::formButton(QStringLiteral("Refresh"), QStringLiteral("RefBttn"), this);

    ChqBank = auditBox(QStringLiteral("ChqBank"), this);
    Text2 = auditBox(QStringLiteral("Text2"), this);
    Text1 = auditBox(QStringLiteral("Text1"), this);
    Text3 = auditBox(QStringLiteral("Text3"), this);

    auto* criteria = new QHBoxLayout;
    criteria->addWidget(new QLabel(QStringLiteral("Find"), this));
    criteria->addWidget(ColList, 1);
    criteria->addWidget(new QLabel(QStringLiteral("Value"), this));
    criteria->addWidget(ValueBox, 2);
    criteria->addWidget(TrDate, 2);
    criteria->addWidget(FindBttn);
    criteria->addWidget(RefBttn);

    auto* audit = new QHBoxLayout;
    audit->addWidget(new QLabel(QStringLiteral("Added By User"), this));
    audit->addWidget(ChqBank, 2);
    audit->addWidget(new QLabel(QStringLiteral("On "), this));
    audit->addWidget(Text2, 2);
    audit->addWidget(new QLabel(QStringLiteral("Edited By User"), this));
    audit->addWidget(Text1, 2);
    audit->addWidget(new QLabel(QStringLiteral("On "), this));
    audit->addWidget(Text3, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(criteria);
    layout->addWidget(TranGrid, 1);
    layout->addWidget(new QLabel(QStringLiteral("Click on column header to sort by serial or date."), this));
    layout->addLayout(audit);
    resize(900, 520);


    connect(ColList, &QComboBox::currentIndexChanged, this, &FindForm::ColList_Click);
    connect(FindBttn, &QPushButton::clicked, this, &FindForm::FindBttn_Click);
    connect(RefBttn, &QPushButton::clicked, this, &FindForm::RefBttn_Click);
    connect(TranGrid, &QTableView::doubleClicked, this, &FindForm::OpenSelectedRecord);
    connect(TranGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, &FindForm::SortByHeader);

    // Runs before the width is worked out, because the header's length measured below means
    // something only once the model is set and its columns are fitted.
    FindForm_Load();
    // Wide enough for every column whole (Amount and Status included) where the screen
    // allows; on a narrower screen the party's name gives way first.
    const int columns = TranGrid->horizontalHeader()->length() + TranGrid->verticalHeader()->sizeHint().width()
        + 2 * TranGrid->frameWidth() + TranGrid->verticalScrollBar()->sizeHint().width();
    const QMargins margins = layout->contentsMargins();
    int wanted = columns + margins.left() + margins.right();
    // It may grow as wide as the main window's client area, its frame included.
    wanted = std::min(wanted, m_parent.mdiArea()->viewport()->width() - 16);
    // The form only ever grows here. With a client area 1200 wide and columns needing 1300, wanted
    // is cut to 1184 and the form widens from 900 to 1184; with a client area of 800, wanted is at
    // most 784 and the form stays at 900.
    if (wanted > width())
        resize(wanted, height());
    ui::tabOrderFromScreen(this);
}

FindForm::~FindForm() = default;

void FindForm::FindForm_Load()
{
    const FindQuery q = findListQuery(m_kind, m_parent.FYID);
    m_tranRst = db::Recordset::open(m_parent.KLVXconn, q.sql, q.params);
    m_model = new ui::RecordsetModel(m_tranRst, gridColumns(m_kind), this);
    TranGrid->setModel(m_model);
    TranGrid->horizontalHeader()->setSectionsClickable(true);
    // Columns start from nothing, so that each is as wide as its caption and values need and
    // no wider (the header's default width would make a short column as wide as a name).
    TranGrid->horizontalHeader()->setDefaultSectionSize(TranGrid->horizontalHeader()->minimumSectionSize());
    for (int c = 0; c < m_model->columnCount(); ++c)
        TranGrid->setColumnWidth(c, TranGrid->horizontalHeader()->minimumSectionSize());
    // The party's name gives width back first, never a number (a name such as "Traders 2"
    // reads like a code to the grid).
    for (qsizetype c = 0; c < m_kind.columns.size(); ++c)
        if (m_kind.columns.at(c).field == QLatin1String("Text1"))
            ui::giveWayFirst(TranGrid, int(c));
    // Each column holds its caption and the widest value of its kind, again after every
    // requery (a reset gives the header its default widths back); the header's own margins
    // are counted already, so a caption needs little air beside it.
    ui::keepColumnsFitted(TranGrid, 2);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { ui::fitColumns(TranGrid, 2); });
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would hang on the old one. It brings mouse and arrow-key moves to selectRow, so the
    // recordset follows the grid.
    connect(TranGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { selectRow(current.row()); });
    selectRow(m_tranRst.count() > 0 ? 0 : -1);

    ColList->setCurrentIndex(0);
    // Called directly because setCurrentIndex(0) emits no signal when index 0 is already current,
    // and without the call both value boxes would stay visible.
    ColList_Click();
    TrDate->setDate(findStartDate(text::Clock::today(), m_parent.FYStart, m_parent.FYEnd));
}

void FindForm::ColList_Click()
{
    const int index = ColList->currentIndex();
    // The index is -1 while no criterion is chosen, which criteria.at() must not be given.
    if (index < 0)
        return;
    const bool isDate = m_kind.criteria.at(index).match == FindCriterion::Match::Date;
    ValueBox->setVisible(!isDate);
    TrDate->setVisible(isDate);
}

void FindForm::FindBttn_Click()
{
    QString refusal;
    const auto q = findCriterionQuery(m_kind, m_parent.FYID, ColList->currentIndex(),
                                      ValueBox->text(), TrDate->date(), &refusal);
    // No query with an empty refusal means the index fits no criterion, and nothing is said.
    // Either way the list stays as it was. A find starts again from the kind's whole list, so a
    // second find does not narrow the result of the first.
    if (!q) {
        if (!refusal.isEmpty()) {
            ui::messageBox(refusal, QStringLiteral("Cannot Find"), ui::Icon::Information);
            ValueBox->setFocus();
        }
        return;
    }
    showList(*q);
}

void FindForm::RefBttn_Click()
{
    showList(findListQuery(m_kind, m_parent.FYID));
}

// The recordset is requeried before the model is reset, so that the view reads the new rows. The
// reset clears the grid's current cell, so the first row is selected afresh; an empty list passes
// -1.
void FindForm::showList(const FindQuery& q)
{
    m_tranRst.requery(q.sql, q.params);
    m_model->reset();
    selectRow(m_tranRst.count() > 0 ? 0 : -1);
}

// Works by position: every kind must list the serial first and the date second. A click on another
// header changes nothing. After a sort the selection goes to the new first row, not to the
// document selected before.
void FindForm::SortByHeader(int column)
{
    QString key;
    if (column == 0)
        key = QStringLiteral("DocNo");
    else if (column == 1)
        key = QStringLiteral("TranDate");
    else
        return;
    m_tranRst.setSort(key);
    m_model->reset();
    selectRow(m_tranRst.count() > 0 ? 0 : -1);
}

// Keeps the recordset's row, the grid's current row and the audit boxes together. A negative row,
// or one that seek refuses, moves nothing, and showCurrent then goes by whatever hasRow says.
void FindForm::selectRow(int row)
{
    if (row >= 0 && m_tranRst.seek(row)) {
        const QModelIndex index = m_model->index(row, 0);
        // Setting the current cell comes back here through currentRowChanged. By then the grid
        // already stands on this row, so the nested call skips this step and the recursion ends
        // after one round. It also keeps the user's column when the call came from the grid.
        if (TranGrid->currentIndex().row() != row)
            TranGrid->setCurrentIndex(index);
    }
    showCurrent();
}

void FindForm::showCurrent()
{
    // Without a current row every box is emptied, TranNo too, and that is what stops
    // OpenSelectedRecord from opening anything. UserName_1 and TimeEdited belong to the last edit,
    // so the list query must supply these names.
    const bool on = m_tranRst.hasRow();
    TranNo->setText(on ? m_tranRst.text("TranNo") : QString());
    ChqBank->setText(on ? m_tranRst.text("UserName") : QString());
    Text2->setText(on ? m_tranRst.text("TimeAdded") : QString());
    Text1->setText(on ? m_tranRst.text("UserName_1") : QString());
    Text3->setText(on ? m_tranRst.text("TimeEdited") : QString());
}

void FindForm::OpenSelectedRecord()
{
    if (TranNo->text().isEmpty())
        return;
    // The right is checked before the entry form is touched. The find form closes only if the
    // hand-over succeeds; otherwise it stays open with its list and selection.
    if (!m_parent.UserRightCheck(m_kind.rightId))
        return;
    if (handOverDocument(m_parent, m_kind.entryForm, TranNo->text().toLongLong()))
        close();
}

bool FindForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TranGrid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad. Returning true ends the
        // event here, so neither the grid nor the dialog's default button acts on it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OpenSelectedRecord();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FindForm::closeEvent(QCloseEvent* event)
{
    // The model is reset after the recordset is closed, so that the grid does not go on showing
    // rows whose source is gone.
    m_tranRst.close();
    m_model->reset();
    QDialog::closeEvent(event);
}

} // namespace vouchers

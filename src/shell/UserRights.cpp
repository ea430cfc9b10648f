/*
 * Edits which rights are withheld from one operator at a time, keeping two copies of the rows:
 * m_read as last read and m_rights with the user's changes. A toggle alters m_rights alone; Save
 * hands both copies to saveRights, and Cancel reads the stored flags over both. flagLines turns a
 * copy into keyed text lines, the form in which m_shown receives them. User N sits in grid column
 * N and at withheld[N - 2] throughout.
 */
#include "shell/UserRights.h"

#include "platform/db/Connection.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/Service.h"
#include "platform/ui/ShownLines.h"
#include "platform/ui/TabOrder.h"
#include "shell/Parent.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace shell {

namespace {
constexpr int FirstFlagColumn = 2; // grid column N holds user N's flag
// Columns 0 and 1 hold the right's id and type, and 2 to 10 the flags of users 2 to 10, so a row's
// withheld needs nine entries, indexes 0 to 8.
constexpr int ColumnCount = 11;

// No value gives an empty text and true means withheld. SaveBttn_Click turns a text back into a
// flag by comparing it with flagText(true), so the texts have to stay different.
QString flagText(const std::optional<bool>& flag)
{
    return !flag ? QString() : *flag ? QStringLiteral("Not Allowed") : QStringLiteral("Allowed");
}
} // namespace

UserRights::UserRights(Parent& parent, QWidget* owner)
    : QDialog(owner), m_parent(parent)
{
    setObjectName(QStringLiteral("UserRights"));
    setWindowTitle(QStringLiteral("User Rights Settings"));

    LoginList = new QComboBox(this);
    LoginList->setObjectName(QStringLiteral("LoginList"));
    LoginList->setMinimumWidth(200);
    UID = new QLineEdit(this);
    UID->setObjectName(QStringLiteral("UID"));
    UID->setVisible(false);

    RightsGrid = new QTableWidget(0, ColumnCount, this);
    RightsGrid->setObjectName(QStringLiteral("RightsGrid"));
    QStringList captions{QStringLiteral("RightID"), QStringLiteral(" Right Type")};
    for (int c = FirstFlagColumn; c < ColumnCount; ++c)
        captions << QStringLiteral("   Right Allowed Status");
    RightsGrid->setHorizontalHeaderLabels(captions);
    RightsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RightsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    RightsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    RightsGrid->verticalHeader()->setVisible(false);
    RightsGrid->verticalHeader()->setDefaultSectionSize(22);
    RightsGrid->setColumnWidth(0, 70);
    RightsGrid->setColumnWidth(1, 400);
    for (int c = FirstFlagColumn; c < ColumnCount; ++c) {
        RightsGrid->setColumnWidth(c, 160);
        // Each operator's column shows once he is chosen; with none, none shows.
        RightsGrid->setColumnHidden(c, true);
    }
    ui::keepColumnsFitted(RightsGrid);

    SaveBttn = new QPushButton(QStringLiteral("Save"), this);
    CancelBttn = new QPushButton(QStringLiteral("Cancel"), this);
    SaveBttn->setAutoDefault(false);
    CancelBttn->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Select User"), this));
    top->addWidget(LoginList);
    top->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Double-click on selected right type to change right status."), this));
    bottom->addStretch(1);
    bottom->addWidget(SaveBttn);
    bottom->addWidget(CancelBttn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(RightsGrid, 1);
    layout->addLayout(bottom);
    resize(700, 560);

    connect(RightsGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        // RightsGrid_DblClick takes its row from the current cell, which lets the key handler
        // share it, so the clicked cell is made current first.
        RightsGrid->setCurrentCell(row, column);
        RightsGrid_DblClick();
    });
    // Space or Enter on a right toggles it, as a double-click does; Tab leaves the grid.
    ui::onKeys(RightsGrid, {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}, [this] { RightsGrid_DblClick(); });
    RightsGrid->setTabKeyNavigation(false);
    connect(SaveBttn, &QPushButton::clicked, this, &UserRights::SaveBttn_Click);
    connect(CancelBttn, &QPushButton::clicked, this, &UserRights::CancelBttn_Click);

    // Each user's flag of each right is a line of its own: a save writes the flags changed and
    // stops where another copy changed any flag shown.
    m_shown = new ui::ShownLines(this, m_parent.KLVXconn, {QString()});

    Form_Load();
    ui::tabOrderFromScreen(this);
}

std::vector<ui::ShownLines::Line> UserRights::flagLines(const std::vector<RightRow>& rights) const
{
    std::vector<ui::ShownLines::Line> out;
    for (const RightRow& r : rights)
        for (std::size_t i = 0; i < r.withheld.size(); ++i) {
            if (!r.withheld[i])
                continue;
            // withheld[3] of right 242 belongs to user 5 and gets the key "242/5", which
            // SaveBttn_Click splits again to find the flag. Without an entry in m_names he is
            // called "user 5".
            const int user = int(i) + 2;
            const QString who = m_names.value(user, QStringLiteral("user %1").arg(user));
            out.push_back({QStringLiteral("%1/%2").arg(r.rightId).arg(user),
                           r.rightType.simplified() + QStringLiteral(" for ") + who, {flagText(r.withheld[i])}});
        }
    return out;
}

void UserRights::Form_Load()
{
    // The names have to be in m_names before flagLines runs below, because its lines carry them.
    const std::vector<UserEntry> operators = readOperatorsByName(m_parent.KLVXconn);
    for (const UserEntry& op : operators)
        m_names.insert(op.id, op.name);
    m_read = readRights(m_parent.KLVXconn);
    m_rights = m_read;
    m_shown->shown(flagLines(m_read));
    fillGrid();

    for (const UserEntry& op : operators)
        LoginList->addItem(op.name, op.id);
    // The first addItem made row 0 current by itself. Going back to -1 makes the selection below a
    // real change, so LoginList_Click runs and shows the column. With no operators, findData finds
    // nothing and every flag column stays hidden.
    LoginList->setCurrentIndex(-1);
    UID->setText(operators.empty() ? QString() : QString::number(operators.front().id));
    connect(LoginList, &QComboBox::currentIndexChanged, this, &UserRights::LoginList_Click);
    LoginList->setCurrentIndex(LoginList->findData(UID->text().toInt()));
}

void UserRights::fillGrid()
{
    const int current = RightsGrid->currentRow();
    RightsGrid->setRowCount(int(m_rights.size()));
    for (int row = 0; row < int(m_rights.size()); ++row) {
        const RightRow& r = m_rights[std::size_t(row)];
        auto* id = new QTableWidgetItem(QString::number(r.rightId));
        id->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        RightsGrid->setItem(row, 0, id);
        RightsGrid->setItem(row, 1, new QTableWidgetItem(r.rightType));
        showFlags(row);
    }
    if (current >= 0 && current < RightsGrid->rowCount())
        RightsGrid->setCurrentCell(current, 1);
}

void UserRights::showFlags(int row)
{
    const RightRow& r = m_rights[std::size_t(row)];
    for (int c = FirstFlagColumn; c < ColumnCount; ++c) {
        const std::optional<bool>& flag = r.withheld[std::size_t(c - FirstFlagColumn)];
        // Only a withheld flag shows a text: allowed and no value both look blank here, though
        // flagLines tells them apart.
        RightsGrid->setItem(row, c, new QTableWidgetItem(flag && *flag ? QStringLiteral("Not Allowed") : QString()));
    }
}

int UserRights::chosenOperator() const
{
    return LoginList->currentIndex() < 0 ? 0 : LoginList->currentData().toInt();
}

void UserRights::LoginList_Click()
{
    const int userId = chosenOperator();
    // Zero, meaning nobody chosen, and ids outside the range leave the columns as they are. User 5
    // shows column 5 and hides the other eight.
    if (userId < 2 || userId > MaxUsers)
        return;
    for (int c = FirstFlagColumn; c < ColumnCount; ++c)
        RightsGrid->setColumnHidden(c, c != userId);
}

void UserRights::RightsGrid_DblClick()
{
    const int row = RightsGrid->currentRow();
    if (row < 0 || row >= int(m_rights.size()))
        return;
    if (toggleRight(m_rights[std::size_t(row)], chosenOperator()))
        showFlags(row);
}

void UserRights::SaveBttn_Click()
{
    // Filled by sides.book and used by sides.show as the base of the new screen, so show depends
    // on an earlier book call. The callbacks capture locals by reference and must not outlive this
    // method.
    std::vector<RightRow> book;
    ui::ShownLines::Sides sides;
    sides.book = [&] {
        book = readRights(m_parent.KLVXconn);
        return flagLines(book);
    };
    sides.screen = [&] { return flagLines(m_rights); };
    sides.write = [&] { saveRights(m_parent.KLVXconn, m_read, m_rights); };
    sides.show = [&](const std::vector<ui::ShownLines::Pick>& picks) {
        // The book's flags, with those the user turned over kept.
        const std::vector<ui::ShownLines::Line> typed = flagLines(m_rights);
        std::vector<RightRow> shown = book;
        for (const ui::ShownLines::Pick& p : picks) {
            if (!p.typed)
                continue;
            // For "242/5" this sets withheld[3] of right 242, to true when the typed text is "Not
            // Allowed". p.index counts in typed, which is taken before m_rights is replaced.
            const QStringList key = typed[p.index].key.split(u'/');
            for (RightRow& r : shown)
                if (r.rightId == key[0].toInt())
                    r.withheld[std::size_t(key[1].toInt() - 2)] = typed[p.index].texts[0] == flagText(true);
        }
        // The rows just read become the new base, so a later save measures the kept toggles
        // against them and not against older flags.
        m_read = book;
        m_rights = shown;
        fillGrid();
    };
    try {
        if (!m_shown->write(ui::ShownLines::Action::Save, sides))
            return;
    } catch (const db::Error& e) {
        ui::messageBox(db::failureText(QStringLiteral("The rights could not be saved."), e),
                       QStringLiteral("Cannot Save"), ui::Icon::Information);
        return;
    }
    // The book's flags now, another copy's changes of flags not turned over here among them.
    CancelBttn_Click();
}

// Also the last step of a save. m_read, m_rights and the lines given to m_shown have to come from
// the same read; otherwise hasPendingChanges would report changes the user never made.
void UserRights::CancelBttn_Click()
{
    m_read = readRights(m_parent.KLVXconn);
    m_rights = m_read;
    m_shown->shown(flagLines(m_read));
    fillGrid();
}

} // namespace shell

#include "shell/UserRights.h"

#include "platform/db/Connection.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/Service.h"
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
constexpr int ColumnCount = 11;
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
        RightsGrid->setCurrentCell(row, column);
        RightsGrid_DblClick();
    });
    // Space or Enter on a right toggles it, as a double-click does; Tab leaves the grid.
    ui::onKeys(RightsGrid, {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}, [this] { RightsGrid_DblClick(); });
    RightsGrid->setTabKeyNavigation(false);
    connect(SaveBttn, &QPushButton::clicked, this, &UserRights::SaveBttn_Click);
    connect(CancelBttn, &QPushButton::clicked, this, &UserRights::CancelBttn_Click);

    Form_Load();
    ui::tabOrderFromScreen(this);
}

void UserRights::Form_Load()
{
    m_read = readRights(m_parent.KLVXconn);
    m_rights = m_read;
    fillGrid();

    const std::vector<UserEntry> operators = readOperatorsByName(m_parent.KLVXconn);
    for (const UserEntry& op : operators)
        LoginList->addItem(op.name, op.id);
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
    try {
        saveRights(m_parent.KLVXconn, m_read, m_rights);
    } catch (const db::Error& e) {
        ui::messageBox(db::failureText(QStringLiteral("The rights could not be saved."), e),
                       QStringLiteral("Cannot Save"), ui::Icon::Information);
        return;
    }
    m_read = m_rights;
}

void UserRights::CancelBttn_Click()
{
    m_read = readRights(m_parent.KLVXconn);
    m_rights = m_read;
    fillGrid();
}

} // namespace shell

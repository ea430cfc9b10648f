/*
 * Lets the user choose which documents move stock and stores the choice in the first company row.
 * showStored turns the stored number into checked buttons and keeps it as text in the hidden
 * InvNum; SaveBttn_Click turns the buttons back into a number, or falls back on InvNum. The write
 * goes through m_shown, which knows the value last shown. Only after it succeeds is the parent's
 * InvMove replaced.
 */
#include "shell/InventorySettings.h"

#include "db/DocumentKinds.h"

#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Service.h"
#include "platform/ui/ShownRecord.h"
#include "platform/ui/TabOrder.h"
#include "shell/AdminRules.h"
#include "shell/Parent.h"
#include "shell/ShellRules.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace shell {

InventorySettings::InventorySettings(Parent& parent, QWidget* owner)
    : QDialog(owner), m_parent(parent)
{
    setObjectName(QStringLiteral("InventorySettings"));
    setWindowTitle(QStringLiteral("Inventory Movement Settings"));

    QLabel* heading = ui::headingLabel(QStringLiteral("Inventory Movement Settings"), this, 1.3);

    auto* inwards = new QGroupBox(QStringLiteral("Inwards Inventory Movement Through"), this);
    // Radio buttons exclude one another within one parent. Separate group boxes therefore allow
    // one inward and one outward choice at the same time.
    InvIn[2] = new QRadioButton(QStringLiteral("Purchases"), inwards);
    auto* inLayout = new QVBoxLayout(inwards);
    inLayout->addWidget(InvIn[2]);
    inLayout->addStretch(1);

    auto* outwards = new QGroupBox(QStringLiteral("Outwards Inventory Movement Through"), this);
    InvOut[2] = new QRadioButton(QStringLiteral("Sale Invoices"), outwards);
    InvOut[3] = new QRadioButton(QStringLiteral("Delivery Challans"), outwards);
    auto* outLayout = new QVBoxLayout(outwards);
    outLayout->addWidget(InvOut[2]);
    outLayout->addWidget(InvOut[3]);
    outLayout->addStretch(1);

    // Not placed in a layout or shown: it carries the stored value from showStored to
    // SaveBttn_Click, even a value that no button stands for.
    InvNum = new QLineEdit(this);
    InvNum->setObjectName(QStringLiteral("InvNum"));
    InvNum->setVisible(false);

    SaveBttn = new QPushButton(QStringLiteral("Save"), this);
    CancelBttn = new QPushButton(QStringLiteral("Cancel"), this);
    // With neither button as a default, Enter elsewhere in the dialog does not save or cancel.
    SaveBttn->setAutoDefault(false);
    CancelBttn->setAutoDefault(false);

    auto* groups = new QHBoxLayout;
    groups->addWidget(inwards);
    groups->addWidget(outwards);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SaveBttn);
    buttons->addWidget(CancelBttn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(groups);
    layout->addLayout(buttons);

    connect(SaveBttn, &QPushButton::clicked, this, &InventorySettings::SaveBttn_Click);
    connect(CancelBttn, &QPushButton::clicked, this, &InventorySettings::CancelBttn_Click);

    // The choice saved over is the one shown: another copy's choice stops the save.
    m_shown = new ui::ShownRecord(this, m_parent.KLVXconn, QStringLiteral("businessinfo"), QStringLiteral("ID"),
                                  [this] { return showStored(); });
    // The stored choice itself serves as the row's version, which is why showStored returns it and
    // passes it to shown().
    m_shown->stampedBy(QStringLiteral("StockMovement"));
    m_shown->watch(InvIn[2], InvIn[2]->text());
    m_shown->watch(InvOut[2], InvOut[2]->text());
    m_shown->watch(InvOut[3], InvOut[3]->text());

    Form_Load();
    ui::tabOrderFromScreen(this);
}

void InventorySettings::Form_Load()
{
    showStored();
}

std::optional<QVariant> InventorySettings::showStored()
{
    // The lowest ID is taken as the company row, and the column order matters below: at(0) is the
    // key, at(1) the choice.
    const db::ResultSet row =
        m_parent.KLVXconn.select(QStringLiteral("SELECT ID, StockMovement FROM businessinfo ORDER BY ID LIMIT 1"));
    if (row.rows.empty()) {
        m_shown->none();
        return std::nullopt;
    }
    const QVariant stored = row.rows.front().at(1);
    InvNum->setText(db::value::toText(stored));
    // Compared as text, so a number and the same digits stored as text are treated alike. A stored
    // 23 checks Purchases and Delivery Challans. A value that matches neither constant changes no
    // button but stays in InvNum.
    if (InvNum->text() == QString::number(appdb::InvoicesMoveStock)) {
        InvIn[2]->setChecked(true);
        InvOut[2]->setChecked(true);
    } else if (InvNum->text() == QString::number(appdb::ChallansMoveStock)) {
        InvIn[2]->setChecked(true);
        InvOut[3]->setChecked(true);
    }
    m_shown->shown(row.rows.front().at(0), stored);
    return stored;
}

void InventorySettings::SaveBttn_Click()
{
    const std::optional<int> chosen =
        chosenStockMovement(InvIn[2]->isChecked(), InvOut[2]->isChecked(), InvOut[3]->isChecked());
    // Without a full choice the stored value is written back as it was.
    QVariant value;
    // A full choice wins. Otherwise InvNum decides: "23" goes back as the number 23, text that is
    // not a whole number goes back as text, and an empty box leaves the value null.
    if (chosen) {
        value = *chosen;
    } else if (!InvNum->text().isEmpty()) {
        bool whole = false;
        const qlonglong number = InvNum->text().toLongLong(&whole);
        value = whole ? QVariant(number) : QVariant(InvNum->text());
    }
    try {
        if (!m_shown->write(ui::ShownRecord::Action::Save, [&] {
                writeStockMovement(m_parent.KLVXconn, value);
                return m_shown->key();
            }))
            return;
    } catch (const db::Error& e) {
        ui::messageBox(db::failureText(QStringLiteral("The inventory setting could not be saved."), e),
                       QStringLiteral("Cannot Save"), ui::Icon::Information);
        return;
    }
    // Without a full choice the setting has not changed, so the parent keeps the InvMove it has.
    if (chosen) {
        InvNum->setText(QString::number(*chosen));
        m_parent.InvMove = appdb::CountedKinds::forSetting(*chosen);
    }
    accept();
}

void InventorySettings::CancelBttn_Click()
{
    reject();
}

} // namespace shell

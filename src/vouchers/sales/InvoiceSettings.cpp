/*
 * Builds the dialog that edits how sale invoices print, and carries a saved change into both the
 * database and the login state. The constructor creates the controls, connects the buttons and
 * ends with Form_Load, which turns the stored code into checked options through optionsForCode.
 * Saving goes the other way: codeForOptions makes a code of the options, the database is written,
 * and only then are the parent's fields changed and the dialog accepted. The hidden SIT box keeps
 * the stored code between the two, for the case where the options give none.
 */
#include "vouchers/sales/InvoiceSettings.h"

#include "platform/db/Connection.h"
#include "platform/text/AmountInput.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/InputIdioms.h"
#include "platform/ui/Service.h"
#include "shell/Parent.h"
#include "vouchers/sales/InvoiceSettingsRules.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vouchers {

namespace {

// The margin box takes digits only; four of them at most.
constexpr int MarginLength = 4;

// Gives the key of the checked button, or 0, which is also what InvoiceOptions uses for no choice.
// QHash has no fixed order, but the buttons of one group exclude each other, so at most one can
// match.
int chosenIndex(const QHash<int, QRadioButton*>& options)
{
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        if (it.value()->isChecked())
            return it.key();
    return 0;
}

} // namespace

InvoiceSettings::InvoiceSettings(shell::Parent& parent, QWidget* owner)
    : QDialog(owner), m_parent(parent)
{
    setObjectName(QStringLiteral("InvoiceSettings"));
    setWindowTitle(QStringLiteral("Sale Invoice Settings"));
    QLabel* heading = ui::headingLabel(QStringLiteral("Invoice Settings"), this, 1.3);

    auto* sizes = new QGroupBox(this);
    auto* sizeGroup = new QButtonGroup(this);
    auto* sizeLayout = new QVBoxLayout(sizes);
    // In the order they stand on the form: A4, the two A5 sizes, the roll.
    const std::pair<int, const char*> sizeOptions[] = {
        {1, "A4 Size Print"},
        {3, "A5 SIze Print (Half of A4 Size) Landscape"},
        {4, "A5 SIze Print (Half of A4 Size) Portrait"},
        {2, "Point of Sale Invoice (80mm)"},
    };
    for (const auto& [index, caption] : sizeOptions) {
        auto* option = new QRadioButton(QString::fromLatin1(caption), sizes);
        option->setObjectName(QStringLiteral("InvSize%1").arg(index));
        // The key is the paper size number that InvoiceOptions uses, not the position on the form:
        // the roll stands last but keeps 2.
        InvSize[index] = option;
        sizeGroup->addButton(option, index);
        sizeLayout->addWidget(option);
    }

    auto* types = new QGroupBox(this);
    auto* typeGroup = new QButtonGroup(this);
    auto* typeLayout = new QVBoxLayout(types);
    const std::pair<int, const char*> typeOptions[] = {
        {1, "Print Discount Column"},
        {2, "Do Not Print DIscount Column"},
    };
    for (const auto& [index, caption] : typeOptions) {
        auto* option = new QRadioButton(QString::fromLatin1(caption), types);
        option->setObjectName(QStringLiteral("InvType%1").arg(index));
        InvType[index] = option;
        typeGroup->addButton(option, index);
        typeLayout->addWidget(option);
    }
    typeLayout->addStretch(1);

    HeadCheck = new QCheckBox(QStringLiteral("Do not show headers. I want to print on my own letterhead."), this);
    HeadCheck->setObjectName(QStringLiteral("HeadCheck"));
    MarginLbl = new QLabel(QStringLiteral("Top Margin (Value between 200 and 4000)"), this);
    MarginLbl->setObjectName(QStringLiteral("MarginLbl"));
    TM = ui::textBox(QStringLiteral("TM"), MarginLength, this);
    // Sends the box's key presses through eventFilter, which drops characters the margin cannot
    // take.
    TM->installEventFilter(this);
    ui::selectAllOnFocus(TM);
    MarginLbl->setBuddy(TM);
    SIT = ui::textBox(QStringLiteral("SIT"), 32767, this);
    SIT->setVisible(false);
    ComName = ui::textBox(QStringLiteral("ComName"), 32767, this);
    ComName->setVisible(false);

    SaveBttn = ui::formButton(QStringLiteral("Save"), QStringLiteral("SaveBttn"), this);
    CancelBttn = ui::formButton(QStringLiteral("Cancel"), QStringLiteral("CancelBttn"), this);

    auto* options = new QHBoxLayout;
    options->addWidget(sizes);
    options->addWidget(types);
    auto* margin = new QHBoxLayout;
    margin->addWidget(MarginLbl);
    margin->addWidget(TM);
    margin->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SaveBttn);
    buttons->addWidget(CancelBttn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(options);
    layout->addWidget(HeadCheck);
    layout->addLayout(margin);
    layout->addLayout(buttons);

    connect(HeadCheck, &QCheckBox::clicked, this, &InvoiceSettings::HeadCheck_Click);
    connect(SaveBttn, &QPushButton::clicked, this, &InvoiceSettings::SaveBttn_Click);
    connect(CancelBttn, &QPushButton::clicked, this, &InvoiceSettings::CancelBttn_Click);

    // Comes last because it sets the controls created above and looks up the buttons by key.
    Form_Load();
}

void InvoiceSettings::Form_Load()
{
    const InvoiceSettingsRow row = readInvoiceSettings(m_parent.KLVXconn);
    SIT->setText(row.SIF);
    TM->setText(row.SITM);
    ComName->setText(row.name);
    // Text that is not a whole number counts as 0, which has no layout, so no size or type gets
    // checked and the letterhead box is cleared.
    bool whole = false;
    const int code = row.SIF.toInt(&whole);
    const InvoiceOptions chosen = optionsForCode(whole ? code : 0);
    // 0 means no choice and has no button: InvSize[0] would insert a null pointer into the hash
    // and then call through it.
    if (chosen.invSize)
        InvSize[chosen.invSize]->setChecked(true);
    if (chosen.invType)
        InvType[chosen.invType]->setChecked(true);
    HeadCheck->setChecked(chosen.headCheck);
    // setChecked does not emit clicked, so the margin row has to be shown or hidden by a direct
    // call.
    HeadCheck_Click();
}

void InvoiceSettings::HeadCheck_Click()
{
    const bool ticked = HeadCheck->isChecked();
    MarginLbl->setVisible(ticked);
    TM->setVisible(ticked);
}

void InvoiceSettings::SaveBttn_Click()
{
    // The margin counts only with the company's own letterhead paper, where its box shows; a
    // hidden box is neither checked nor stored.
    const bool own = HeadCheck->isChecked();
    if (own) {
        const QString refusal = marginRefusal(TM->text());
        if (!refusal.isEmpty()) {
            ui::messageBox(refusal, QStringLiteral("Cannot Save"), ui::Icon::Information);
            return;
        }
    }
    const int margin = TM->text().trimmed().toInt();
    const InvoiceOptions options{chosenIndex(InvSize), chosenIndex(InvType), own};
    const std::optional<int> code = codeForOptions(options);
    // With no size chosen the stored code is written back as it was.
    const int stored = code ? *code : SIT->text().toInt();
    // The database comes before the login state: when the write throws, the dialog stays open and
    // the parent still holds the values in force.
    try {
        writeInvoiceSettings(m_parent.KLVXconn, stored, own ? std::optional<int>(margin) : std::nullopt);
    } catch (const db::Error& e) {
        ui::messageBox(db::failureText(QStringLiteral("The print settings could not be saved."), e),
                       QStringLiteral("Cannot Save"), ui::Icon::Information);
        return;
    }
    // The margin has passed marginRefusal here, so no more than 4000 reaches the 16-bit field.
    // Without own letterhead the earlier margin stays.
    if (options.headCheck)
        m_parent.InvoiceTM = static_cast<std::int16_t>(margin);
    // Codes end at 17, so the 8-bit field is wide enough. Without a code, SIT and the parent's
    // type are left alone.
    if (code) {
        SIT->setText(QString::number(*code));
        m_parent.InvoiceType = static_cast<std::uint8_t>(*code);
    }
    accept();
}

void InvoiceSettings::CancelBttn_Click()
{
    reject();
}

// Returning true swallows the key before the box sees it. Keys for which typedKey gives no
// character go on to the base class, as do the events of other widgets.
bool InvoiceSettings::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TM && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const std::optional<QChar> typed = text::typedKey(key->key(), key->modifiers(), key->text());
        if (typed && !text::digitsOnlyAccepts(TM->text(), *typed, MarginLength))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vouchers

/*
 * Lets the user choose between the printed letterhead and the company's own paper with a top
 * margin. The constructor builds the widgets, connects them and calls Form_Load, which fills them
 * from the business row. Saving goes in a fixed order: check the margin, write the database,
 * update the login state, close. The kind passed in supplies the texts, columns, limits and login
 * fields, so one dialog serves several documents.
 */
#include "vouchers/common/LetterheadSettings.h"

#include "platform/db/Connection.h"
#include "platform/text/AmountInput.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/InputIdioms.h"
#include "platform/ui/Service.h"
#include "shell/Parent.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vouchers {

namespace {

// The margin box takes digits only; four of them at most.
constexpr int MarginLength = 4;

} // namespace

// The kind is kept by reference and must outlive the dialog; the static kinds in
// LetterheadSettingsRules.cpp do.
LetterheadSettings::LetterheadSettings(shell::Parent& parent, const LetterheadSettingsKind& kind, QWidget* owner)
    : QDialog(owner)
    , m_parent(parent)
    , m_kind(kind)
{
    setObjectName(kind.windowName);
    setWindowTitle(kind.caption);
    QLabel* heading = ui::headingLabel(kind.caption, this, 1.3);
    HeadCheck = new QCheckBox(QStringLiteral("Do not show headers. I want to print on my own letterhead."), this);
    HeadCheck->setObjectName(QStringLiteral("HeadCheck"));
    MarginLbl = new QLabel(QStringLiteral("Top Margin (Value between %1 and %2)").arg(kind.marginMinimum).arg(kind.marginMaximum),
                           this);
    MarginLbl->setObjectName(QStringLiteral("MarginLbl"));
    TM = ui::textBox(QStringLiteral("TM"), MarginLength, this);
    // Sends the margin box's events through eventFilter, which keeps out keys that are not digits.
    TM->installEventFilter(this);
    ui::selectAllOnFocus(TM);
    MarginLbl->setBuddy(TM);
    SIT = ui::textBox(QStringLiteral("SIT"), 32767, this);
    SIT->setVisible(false);
    ComName = ui::textBox(QStringLiteral("ComName"), 32767, this);
    ComName->setVisible(false);
    SaveBttn = ui::formButton(QStringLiteral("Save"), QStringLiteral("SaveBttn"), this);
    CancelBttn = ui::formButton(QStringLiteral("Cancel"), QStringLiteral("CancelBttn"), this);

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
    layout->addWidget(HeadCheck);
    layout->addLayout(margin);
    layout->addLayout(buttons);

    connect(HeadCheck, &QCheckBox::toggled, this, &LetterheadSettings::HeadCheck_Click);
    connect(SaveBttn, &QPushButton::clicked, this, &LetterheadSettings::SaveBttn_Click);
    connect(CancelBttn, &QPushButton::clicked, this, &LetterheadSettings::CancelBttn_Click);
    // Comes last because it writes to the widgets made above and relies on HeadCheck's connection.
    Form_Load();
}

void LetterheadSettings::Form_Load()
{
    LetterheadSettingsRow row;
    try {
        // If the read fails, the row stays empty: after the message the dialog still opens, with
        // empty texts and the box clear.
        row = readLetterheadSettings(m_parent.KLVXconn, m_kind);
    } catch (const db::Error& e) {
        ui::messageBox(db::failureText(QStringLiteral("The print settings could not be read."), e),
                       QStringLiteral("Cannot Load"), ui::Icon::Information);
    }
    SIT->setText(row.code);
    TM->setText(row.margin);
    ComName->setText(row.name);
    // A code that is neither 1 nor 2 (or no whole number) leaves the box clear.
    bool whole = false;
    const int code = row.code.toInt(&whole);
    HeadCheck->setChecked(whole && code == OwnLetterhead);
    // Called directly because toggled is emitted only on a change. The box starts clear, so for a
    // stored code of 1 setChecked emits nothing, and the margin would stay visible.
    HeadCheck_Click();
}

void LetterheadSettings::HeadCheck_Click()
{
    const bool ticked = HeadCheck->isChecked();
    MarginLbl->setVisible(ticked);
    TM->setVisible(ticked);
}

// Each refusal or failure returns before accept, so the dialog stays open with what was typed. The
// login state is touched only after the database write has succeeded, so the two do not drift
// apart.
void LetterheadSettings::SaveBttn_Click()
{
    // The margin counts only with the company's own letterhead paper, where its box shows; a
    // hidden box is neither checked nor stored.
    const bool own = HeadCheck->isChecked();
    if (own) {
        const QString refusal = letterheadMarginRefusal(m_kind, TM->text());
        if (!refusal.isEmpty()) {
            ui::messageBox(refusal, QStringLiteral("Cannot Save"), ui::Icon::Information);
            return;
        }
    }
    // With own paper the check above has already made sure of a number. The fallback of 0 is for
    // the hidden box, and then the margin is used neither for the write nor for the login state.
    const int margin = int(text::numericValue(TM->text()).value_or(0));
    const int code = own ? OwnLetterhead : PrintedLetterhead;
    try {
        writeLetterheadSettings(m_parent.KLVXconn, m_kind, code, own ? std::optional<int>(margin) : std::nullopt);
    } catch (const db::Error& e) {
        ui::messageBox(db::failureText(QStringLiteral("The print settings could not be saved."), e),
                       QStringLiteral("Cannot Save"), ui::Icon::Information);
        return;
    }
    SIT->setText(QString::number(code));
    // Applies the kind's member pointer to the main window, so the same line sets DCType for
    // challans and POType for purchase orders. The new choice counts at once, without a new login.
    m_parent.*m_kind.type = std::uint8_t(code);
    // An accepted margin lies between the kind's limits, 300 to 4000 for the kinds defined, and so
    // fits 16 bits. With the printed letterhead the old margin stays, as it does in the database.
    if (code == OwnLetterhead)
        m_parent.*m_kind.topMargin = std::int16_t(margin);
    accept();
}

void LetterheadSettings::CancelBttn_Click()
{
    reject();
}

// Returning true swallows the key before the box sees it. Keys for which typedKey gives no
// character pass through. Text that arrives without key presses, such as a paste by mouse, meets
// the range check on Save instead.
bool LetterheadSettings::eventFilter(QObject* watched, QEvent* event)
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

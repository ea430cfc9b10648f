/*
 * Asks for a voucher type and a range of documents, then hands both to the print routines. The
 * table in voucherTypes() feeds the radio buttons and the captions, and its index doubles as
 * button id and as m_type. The click slots keep m_type and m_selection current, and Print reads
 * those two, not the buttons. chooseVoucherRange works on plain values without touching the
 * window: it gives either a range or the text of a refusal, and a refusal prints nothing.
 */
#include "vouchers/cashbank/PrintVouchers.h"

#include "db/DocumentKinds.h"
#include "platform/text/AmountInput.h"
#include "platform/text/Clock.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/InputIdioms.h"
#include "platform/ui/Service.h"
#include "shell/Parent.h"
#include "vouchers/common/InvoiceRules.h"
#include "vouchers/common/PrintHandOver.h"
#include "vouchers/sales/InvoicePrint.h"
#include "vouchers/sales/InvoicePrintRules.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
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

// Sits in the type list beside the document kinds, so it must equal none of them: the index is the
// button's id and its place in TypeOpt, and Print branches on it.
constexpr int SaleInvoicesOnInvoice60 = 320;
const QString InvalidDocumentNo = QStringLiteral("Invalid Document No.");

} // namespace

const std::vector<VoucherType>& voucherTypes()
{
    using appdb::kindOf;
    using S = appdb::KindSide;
    using R = appdb::KindRole;
    // Built once, on the first call. The order here is the order of the buttons on screen.
    static const std::vector<VoucherType> types = {
        {kindOf(S::Purchase, R::Invoice), "Purchase Vouchers"},
        {kindOf(S::Purchase, R::Return), "Purchase Return Vouchers"},
        {kindOf(S::Purchase, R::Payment), "Vendor Payment Vouchers"},
        {kindOf(S::None, R::Payment), "Petty Payment Vouchers"},
        {kindOf(S::Sale, R::Invoice), "Sale Vouchers"},
        {kindOf(S::Sale, R::Return), "Sale Return Vouchers"},
        {kindOf(S::Sale, R::Receipt), "Customer Receipt Vouchers"},
        {kindOf(S::None, R::Receipt), "Petty Receipt Vouchers"},
        {kindOf(S::None, R::Journal), "General Journal Vouchers"},
        {kindOf(S::None, R::StockIn), "Add Inventory Adjustment Vouchers"},
        {kindOf(S::None, R::StockOut), "Reduce Inventory Adjustment Vouchers"},
        {SaleInvoicesOnInvoice60, "Sales Invoices"},
    };
    return types;
}

int voucherTypeKind(int index)
{
    // 320 becomes SaleInvoiceKind; any other index is already a document kind and comes back
    // unchanged, without a check that the list holds it.
    return index == SaleInvoicesOnInvoice60 ? SaleInvoiceKind : index;
}

namespace {

// The caption of the voucher type `index`, which names what it prints ("Sale Vouchers").
QString voucherTypeCaption(int index)
{
    for (const VoucherType& t : voucherTypes())
        if (t.index == index)
            return QString::fromLatin1(t.caption);
    // An index that is not in the list has an empty caption.
    return {};
}

} // namespace

VoucherRangeChoice chooseVoucherRange(DocumentRange::Selection selection, const QDate& from, const QDate& to,
                                      const QString& serialFrom, const QString& serialTo)
{
    DocumentRange range;
    range.selection = selection;
    // The dates go in as given whatever the selection; the serials are filled only when the
    // selection is by serial.
    range.dateFrom = from;
    range.dateTo = to;
    if (selection == DocumentRange::Selection::SerialFrom) {
        // Serials are whole numbers: a "1.5" or "1e3" names no document.
        const auto first = documentSerial(serialFrom);
        const auto last = documentSerial(serialTo);
        if (!first || !last)
            return {std::nullopt, QStringLiteral("The document no. must be a numeric.")};
        // Equal ends pass, so 5 to 5 asks for a single serial, while 9 to 5 is refused.
        if (*first > *last)
            return {std::nullopt,
                    QStringLiteral("The starting document no. cannot be greater than the ending document no.")};
        range.serialFrom = *first;
        range.serialTo = *last;
    }
    // An empty refusal goes with a range, so callers test the range to see whether the choice
    // holds.
    return {range, {}};
}

PrintVouchers::PrintVouchers(shell::Parent& parent, QWidget* owner)
    : QDialog(owner)
    , m_parent(parent)
{
    setObjectName(QStringLiteral("PrintVouchers"));
    setWindowTitle(QStringLiteral("Print Vouchers"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(ui::headingLabel(QStringLiteral("Print Vouchers"), this, 1.5));

    auto* types = new QGroupBox(QStringLiteral("Voucher Type"), this);
    auto* typeGrid = new QGridLayout(types);
    auto* typeGroup = new QButtonGroup(this);
    int i = 0;
    for (const VoucherType& t : voucherTypes()) {
        auto* b = new QRadioButton(QString::fromLatin1(t.caption), types);
        b->setObjectName(QStringLiteral("TypeOpt%1").arg(t.index));
        typeGroup->addButton(b, t.index);
        // Six to a column: the seventh type (i = 6) lands in row 0 of column 1, and the twelve
        // types fill two columns.
        typeGrid->addWidget(b, i % 6, i / 6);
        TypeOpt[t.index] = b;
        ++i;
    }
    outer->addWidget(types);
    // m_type must already hold an index from the list, as its button is looked up here. Checking
    // it in code emits no idClicked, so m_type stays as it is.
    TypeOpt[m_type]->setChecked(true);
    connect(typeGroup, &QButtonGroup::idClicked, this, &PrintVouchers::TypeOpt_Click);

    auto* criteria = new QGroupBox(QStringLiteral("Selection Criteria"), this);
    auto* cg = new QGridLayout(criteria);
    auto* selectionGroup = new QButtonGroup(this);
    const char* captions[] = {"All Records", "Date From", "Serial From"};
    // The button ids 0 to 2 become m_selection, which Print casts to DocumentRange::Selection, so
    // the captions must keep the order of that enumeration. Each id is also the grid row, which
    // puts the date boxes beside 1 and the serial boxes beside 2.
    for (int s = 0; s < 3; ++s) {
        Selection[s] = new QRadioButton(QString::fromLatin1(captions[s]), criteria);
        Selection[s]->setObjectName(QStringLiteral("Selection%1").arg(s));
        selectionGroup->addButton(Selection[s], s);
        cg->addWidget(Selection[s], s, 0);
    }
    DateFrom = new ui::DateBox(QStringLiteral("DateFrom"), criteria);
    DateTo = new ui::DateBox(QStringLiteral("DateTo"), criteria);
    cg->addWidget(DateFrom, 1, 1);
    cg->addWidget(new QLabel(QStringLiteral("To"), criteria), 1, 2);
    cg->addWidget(DateTo, 1, 3);
    SerialFrom = ui::textBox(QStringLiteral("SerialFrom"), 8, criteria);
    SerialTo = ui::textBox(QStringLiteral("SerialTo"), 8, criteria);
    cg->addWidget(SerialFrom, 2, 1);
    cg->addWidget(new QLabel(QStringLiteral("To"), criteria), 2, 2);
    cg->addWidget(SerialTo, 2, 3);
    outer->addWidget(criteria);
    connect(selectionGroup, &QButtonGroup::idClicked, this, &PrintVouchers::Selection_Click);
    for (QLineEdit* b : {SerialFrom, SerialTo})
        b->installEventFilter(this);
    ui::selectAllOnFocus({SerialFrom, SerialTo});

    PreviewBttn = ui::formButton(QStringLiteral("Print "), QStringLiteral("PreviewBttn"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(PreviewBttn);
    outer->addLayout(buttons);
    connect(PreviewBttn, &QPushButton::clicked, this, &PrintVouchers::PreviewBttn_Click);

    // Form_Load: all records; the period is today inside the year, else the whole year.
    Selection[0]->setChecked(true);
    // setChecked emits no idClicked, so the slot is called by hand; without it the date and serial
    // boxes would all start enabled.
    Selection_Click(0);
    const QDate today = text::Clock::today();
    // Both ends count as inside: on the year's last day the boxes show that day, not the whole
    // year.
    const bool inside = today >= m_parent.FYStart && today <= m_parent.FYEnd;
    DateFrom->setDate(inside ? today : m_parent.FYStart);
    DateTo->setDate(inside ? today : m_parent.FYEnd);
}

void PrintVouchers::TypeOpt_Click(int index)
{
    m_type = index;
}

void PrintVouchers::Selection_Click(int index)
{
    m_selection = index;
    // A disabled box keeps its content, so switching back brings the earlier entry up again;
    // serials left in disabled boxes are not even parsed.
    DateFrom->setEnabled(index == 1);
    DateTo->setEnabled(index == 1);
    SerialFrom->setEnabled(index == 2);
    SerialTo->setEnabled(index == 2);
}

void PrintVouchers::PreviewBttn_Click()
{
    const auto selection = static_cast<DocumentRange::Selection>(m_selection);
    const VoucherRangeChoice choice =
        chooseVoucherRange(selection, DateFrom->date(), DateTo->date(), SerialFrom->text(), SerialTo->text());
    // Only the serial selection can be refused, so SerialFrom is enabled whenever the focus is
    // sent there.
    if (!choice.range) {
        ui::messageBox(choice.refusal, InvalidDocumentNo, ui::Icon::Information);
        SerialFrom->setFocus();
        return;
    }
    // The one index that is no document kind has its own print routine; the others pass their kind
    // along with the caption that names it.
    if (m_type == SaleInvoicesOnInvoice60)
        printInvoiceRange(m_parent, *choice.range, this);
    else
        printVoucherRange(m_parent, m_type, *choice.range, this, voucherTypeCaption(m_type));
}

bool PrintVouchers::eventFilter(QObject* watched, QEvent* event)
{
    // Only the two serial boxes have this filter installed. Returning true swallows the key, which
    // happens when it types something that digitsOnlyAccepts turns down for the box's present
    // text, with the same limit of 8 the boxes were made with. Where typedKey yields nothing, the
    // key goes on to the box. Text that arrives without a key press is judged by
    // chooseVoucherRange on Print.
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const auto typed = text::typedKey(key->key(), key->modifiers(), key->text());
        return typed && !text::digitsOnlyAccepts(box->text(), *typed, 8);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vouchers

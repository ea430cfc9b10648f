#pragma once
// "Print Vouchers": the accounting vouchers of one document kind for all documents of the
// year, a period or a range of serials, one voucher to a page; sale invoices also on the
// invoice layout Invoice60. It stays open after each print until the user closes it.

#include "db/DocumentKinds.h"
#include "vouchers/common/VoucherPrintRules.h"

#include <QDialog>

#include <map>
#include <vector>
#include <optional>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace shell {
class Parent;
}

namespace vouchers {

// The voucher types offered: the button's index (the document kind, or 320 for sale invoices
// on Invoice60) and its caption, in the dialog's order.
struct VoucherType {
    int index;
    const char* caption;
};
const std::vector<VoucherType>& voucherTypes();
// The document kind a voucher type reads.
int voucherTypeKind(int index);

// The range the dialog's boxes choose; nullopt with the refusal's text when the serials are
// no whole numbers or run backwards.
struct VoucherRangeChoice {
    std::optional<DocumentRange> range;
    QString refusal;
};
VoucherRangeChoice chooseVoucherRange(DocumentRange::Selection selection, const QDate& from, const QDate& to,
                                      const QString& serialFrom, const QString& serialTo);

class PrintVouchers : public QDialog {
    Q_OBJECT
public:
    explicit PrintVouchers(shell::Parent& parent, QWidget* owner = nullptr);

    std::map<int, QRadioButton*> TypeOpt;
    QRadioButton* Selection[3] = {};
    QDateEdit* DateFrom = nullptr;
    QDateEdit* DateTo = nullptr;
    QLineEdit* SerialFrom = nullptr;
    QLineEdit* SerialTo = nullptr;
    QPushButton* PreviewBttn = nullptr;

    int chosenType() const { return m_type; }

public slots:
    void TypeOpt_Click(int index);
    void Selection_Click(int index);
    void PreviewBttn_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    shell::Parent& m_parent;
    // Purchase vouchers are chosen when the dialog opens.
    int m_type = appdb::kindOf(appdb::KindSide::Purchase, appdb::KindRole::Invoice);
    int m_selection = 0;
};

} // namespace vouchers

#pragma once
// The pending sale invoices of a customer (OBInvoices) or purchase bills of a supplier
// (OBBills) at the start of the year. Save stores the rows with the party's opening line, in
// one transaction, and hands the total back to the account grid's row.

#include "platform/text/Money.h"
#include "years/OpeningInvoices.h"

#include <QDialog>
#include <QTableWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {
class Parent;
}
namespace vouchers {
class FillWatch;
}

namespace years {

// The grid of the dialog: edit guards before a cell opens, value checks before it is stored.
class InvoicesGridView : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;
    std::function<bool(int row, int column)> guard;

signals:
    void escapePressed();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class OpeningInvoicesDialog : public QDialog {
    Q_OBJECT
public:
    // What the dialog reads from the account form and hands back to it.
    struct Host {
        qint64 tranNo = 0;
        PartyLine party;
        // The amount saved on the party's line (as an amount, not as the box's text: the
        // total less the party's other lines) and the line's Serial, for the grid's current row.
        std::function<void(text::Money lineAmount, qint64 lineSerial)> writeBack;
    };
    OpeningInvoicesDialog(shell::Parent& parent, OpeningSide side, Host host, QWidget* owner = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* PartyTxt = nullptr;
    InvoicesGridView* InvoicesGrid = nullptr;
    QLineEdit* Tot = nullptr;
    QPushButton* SaveBttn = nullptr;
    QPushButton* CancelBttn = nullptr;

    void TotalValue();

public slots:
    void SaveBttn_Click();
    void CancelBttn_Click();

private:
    bool guardCell(int row, int column);
    // The rows to save; `gridRows` gets each one's row in the grid.
    std::vector<OpeningInvoice> rows(std::vector<int>* gridRows = nullptr) const;
    bool refuseRepeatedInvoice();

    shell::Parent& m_parent;
    OpeningSide m_side;
    Host m_host;
    std::vector<OpeningInvoice> m_stored; // as loaded
    vouchers::FillWatch* m_fills = nullptr;
};

// The two dialogs by their names.
OpeningInvoicesDialog* makeOBInvoices(shell::Parent& parent, OpeningInvoicesDialog::Host host, QWidget* owner);
OpeningInvoicesDialog* makeOBBills(shell::Parent& parent, OpeningInvoicesDialog::Host host, QWidget* owner);

} // namespace years

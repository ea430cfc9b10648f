#pragma once
// What a document form shows beside the entry: the party's balance of the year, the stock
// panel of the item the item list points at (picture, price, category, stock balance, the
// last sales) and the date of the customer's order.

#include "platform/text/Money.h"
#include "platform/ui/DeferredTimer.h"
#include "vouchers/common/PanelRules.h"

#include <QFrame>
#include <QPointer>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace db {
class Connection;
class DataControl;
} // namespace db

namespace shell {
class Parent;
}

namespace vouchers {

// ShowAccountBalance: the balance of the account in `code` into `balanceBox`, and its signed
// value into `balanceValue` (left as it was when the box holds no code). When the balance
// cannot be read the box is left blank, the value 0, and the db::Error is thrown on.
void ShowAccountBalance(db::Connection& conn, int fyId, const QLineEdit* code, QLineEdit* balanceBox,
                        text::Money& balanceValue);

// The date of the order an order-number box names (nullopt: none), by the kind's own rule, the
// party `party`'s own order before another party's (0: none chosen).
using OrderDateLookup = std::optional<QString> (*)(db::Connection& conn, const QString& orderNo, int fyId,
                                                   qint64 party);

// The order number's lost focus: when it names a live order of the year, the order's date
// goes into `orderDate`; otherwise the box keeps what it has. Sale side: the customer's
// order number in D1 names a sale order. `partyCode`: the document's party code box, whose
// party's own order comes first; nullptr: none.
void showOrderDate(db::Connection& conn, int fyId, const QLineEdit* orderNo, QLineEdit* orderDate,
                   OrderDateLookup lookup = saleOrderDate, const QLineEdit* partyCode = nullptr);
// Runs showOrderDate() whenever `orderNo` loses the focus.
void watchOrderDate(shell::Parent& parent, QLineEdit* orderNo, QLineEdit* orderDate,
                    OrderDateLookup lookup = saleOrderDate, QLineEdit* partyCode = nullptr);

// The stock panel (StockBox) of an item lookup: follows the item list's current row.
class StockPanel : public QFrame {
    Q_OBJECT
public:
    // What the panel reads beside the item list.
    struct Sources {
        db::DataControl* items = nullptr;      // the item list's data control (InvCodes)
        QLineEdit* itemCode = nullptr;         // its bound code box (InvCodeTxt)
        QLineEdit* partyCode = nullptr;        // whose history; may be null
        QLineEdit* partyName = nullptr;
        QString priceColumn = QStringLiteral("SellingPrice");
        QString priceCaption = QStringLiteral("Sale Price ");
        HistoryKind history;
        bool showHistory = true; // false: only the last rate, no history table
        bool showPrices = true;  // false: the stock balance alone, no price or last rate
        QStringList historyCaptions{QStringLiteral("Inv. No."), QStringLiteral("Date"), QStringLiteral("Customer"),
                                    QStringLiteral("Quantity"), QStringLiteral("Rate"), QStringLiteral("Amount")};
    };

    StockPanel(shell::Parent& parent, const Sources& sources, QWidget* owner);

    QLabel* ItemPic = nullptr;
    QLabel* PriceLbl = nullptr;
    QLabel* PrLbl = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* CatLbl = nullptr;
    QLabel* ItemUnit = nullptr; // hidden
    QLabel* Label7 = nullptr;
    QLabel* StockBalance = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* HisParty = nullptr;
    QTableWidget* DetailGrid = nullptr;
    QLabel* LastLbl = nullptr;
    QLabel* LPLbl = nullptr;

    // The picture file shown for the current item (empty when none could be loaded).
    QString picturePath() const { return m_picturePath; }

    // What the panel reads (the picture, the stock balance, the history and last rate) is read
    // once the changes that call for it have settled, never within the key or the save that
    // made them: a code or a party still being typed, a list walked with the arrows, a save, a
    // cancel. Until then they stand blank; a hidden panel is read only once it shows again.
    static constexpr int ReadDelayMs = 250;
    ui::DeferredTimer ReadTimer{ReadDelayMs};

    // The code box changed: the list row's price and category now, the rest once settled.
    void InvCodeTxt_Change();
    // What the panel reads may have changed (the party, the stock): read once settled.
    void ShowItemStock();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showRow();
    // The picture, the stock balance, the history and the last rate, read now.
    void readItem();
    void clearRead();

    shell::Parent& m_parent;
    Sources m_sources;
    QString m_picturePath;
    bool m_stale = false; // changed since the panel was last read
};

} // namespace vouchers

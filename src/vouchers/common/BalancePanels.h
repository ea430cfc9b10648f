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

class EntryForm;

// ShowAccountBalance: the balance of the account in `code` into `balanceBox`, and its signed
// value into `balanceValue` (left as it was when the box holds no code). When the balance
// cannot be read the box is left blank, the value 0, and the db::Error is thrown on.
void ShowAccountBalance(db::Connection& conn, int fyId, const QLineEdit* code, QLineEdit* balanceBox,
                        text::Money& balanceValue);

// The order an order-number box names, by the kind's own rule (namedOrder): what the document
// `holder` (its key; 0 while not saved) of party `party` (0: no party known) names.
using OrderDateLookup = OrderFound (*)(db::Connection& conn, const QString& orderNo, int fyId, qint64 party,
                                       qint64 holder);

// The order-number box `orderNo` of `form` names an order of the document's party: the look-up
// runs when the box is left and when the party changes, once both are known, and only when the
// party or the number changed since it last ran, or the number was typed in again (the same text
// too: it fills the order's date as another number would); leaving the box again untouched never
// fills over what the screen shows; a document cleared or loaded counts as looked up. The party's own order's
// date goes into `orderDate`. Without one the typed number stays and nothing is filled: a date
// this look-up filled for an earlier party or number, still shown as it was filled, gives way
// to what the box held before (a saved document's date that is its order's as saved gives way
// to an empty box; one typed otherwise stays); where another party holds an order of that number, the line
// under the grid says that this party has none (`orderName`: "sale order"). A save never writes
// such a fill unseen (the kit's FillWatch stops it), nor a date it filled that the order no
// longer has: the form looks it up again inside the save's transaction (LookedUpDate).
void watchOrderDate(EntryForm& form, QLineEdit* orderNo, QLineEdit* orderDate, OrderDateLookup lookup,
                    const QString& orderName);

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

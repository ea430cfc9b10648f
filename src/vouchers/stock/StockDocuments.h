#pragma once
// The three stock-document windows, one entry form with three parameter sets: AddInventory
// (kind 45), ReduceInventory (kind 47) and InventoryTransfers (kind 43), and their
// registration with the main window.

#include "vouchers/common/EntryForm.h"

namespace shell {
class Parent;
}

namespace vouchers {

inline constexpr char AddInventoryWindow[] = "AddInventory";
inline constexpr char ReduceInventoryWindow[] = "ReduceInventory";
inline constexpr char InventoryTransfersWindow[] = "InventoryTransfers";

class StockDocument : public EntryForm {
    Q_OBJECT
public:
    // `tranType` is 45, 47 or 43.
    StockDocument(shell::Parent& parent, int tranType, QWidget* owner = nullptr);
};

void registerStockWindows(shell::Parent& parent);

} // namespace vouchers

// Each document form's kind agrees with the book's table of kinds.

#include "db/DocumentKinds.h"
#include "vouchers/common/DocumentKind.h"

#include <gtest/gtest.h>

namespace {

using vouchers::StockDirection;
using vouchers::TradeSide;

// Takes each document form's kind through a table of literal expectations: its number, side, role
// and stock direction. For each row the loop checks the number on the form's kind, uses it to look
// up the book's entry, and then compares side and role there and side, stock and return link on
// the form's kind.
TEST(DocumentKind, EachFormsKindIsTheTablesKind)
{
    const struct {
        const vouchers::DocumentKind& kind;
        int tranType;
        appdb::KindSide side;
        appdb::KindRole role;
        StockDirection stock;
    } cases[] = {
        {vouchers::saleInvoiceKind(), 32, appdb::KindSide::Sale, appdb::KindRole::Invoice, StockDirection::Out},
        {vouchers::deliveryChallanKind(), 94, appdb::KindSide::Sale, appdb::KindRole::Challan, StockDirection::Out},
        {vouchers::saleOrderKind(), 93, appdb::KindSide::Sale, appdb::KindRole::Order, StockDirection::Out},
        {vouchers::saleReturnKind(), 35, appdb::KindSide::Sale, appdb::KindRole::Return, StockDirection::In},
        {vouchers::purchaseBillKind(), 22, appdb::KindSide::Purchase, appdb::KindRole::Invoice, StockDirection::In},
        {vouchers::purchaseOrderKind(), 92, appdb::KindSide::Purchase, appdb::KindRole::Order, StockDirection::In},
        {vouchers::purchaseReturnKind(), 25, appdb::KindSide::Purchase, appdb::KindRole::Return, StockDirection::Out},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tranType);
        EXPECT_EQ(c.kind.tranType, c.tranType);
        const appdb::KindInfo* k = appdb::documentKind(c.kind.tranType);
        // An assertion that ends the test, because the next lines read through k.
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->side, c.side);
        EXPECT_EQ(k->role, c.role);
        EXPECT_EQ(c.kind.side, c.side == appdb::KindSide::Sale ? TradeSide::Sale : TradeSide::Purchase);
        // Stock is held against the row's own literal, as the book's entry is not asked for it: a
        // sale return brings goods in, a purchase return sends them out.
        EXPECT_EQ(c.kind.stock, c.stock);
        // A return names the kind whose goods it takes back; nothing else does.
        EXPECT_EQ(c.kind.returnsFrom != nullptr, c.role == appdb::KindRole::Return);
        if (c.kind.returnsFrom) {
            // For the sale return, 35, the pair looked up is Sale and Invoice, which the first row
            // gives as 32.
            EXPECT_EQ(c.kind.returnsFrom->tranType, appdb::kindOf(c.side, appdb::KindRole::Invoice));
        }
    }
}

} // namespace

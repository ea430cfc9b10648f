#pragma once
// The rules of sale orders and delivery challans beside the document kit: their find forms.

#include "vouchers/common/FindRules.h"

namespace vouchers {

inline constexpr char DeliveryChallanWindow[] = "DeliveryChallans";
inline constexpr char SaleOrderWindow[] = "SaleOrders";

// Sale orders (kind 93): listed with the employee and the location, as invoices are.
FindKind saleOrderFind();

// Delivery challans (kind 94): listed without employee or location, so that a challan whose
// location has gone is still found.
FindKind deliveryChallanFind();

} // namespace vouchers

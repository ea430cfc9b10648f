#pragma once
// How a printing form hands a saved document to a printed layout: it sets Parent.DocType to
// the document's kind, opens Parent.VoucherRst with the data to print, shows the layout
// modally and goes on only when the preview closes, which releases Parent.VoucherRst.

#include "platform/db/Shape.h"
#include "platform/report/Layout.h"
#include "vouchers/common/VoucherPrintRules.h"

#include <QtGlobal>

#include <functional>

class QWidget;

namespace shell {
class Parent;
}

namespace vouchers {

// The hand-over itself, for a layout already started (captions set). A query that fails is
// reported in a message box titled with the layout's caption and nothing is shown. Returns
// the preview's result, or QDialog::Rejected when nothing was shown.
int voucherPrintHandOver(shell::Parent& parent, int docType, const std::function<db::ShapeQuery()>& query,
                         report::Layout layout, QWidget* owner = nullptr);

// The accounting voucher of one saved document of kind `tranType`, on the voucher layout of
// that kind (Voucher1 or Voucher2). A kind without a voucher layout prints nothing and
// returns QDialog::Rejected.
int printAccountingVoucher(shell::Parent& parent, qint64 tranNo, int tranType, QWidget* owner = nullptr);

// The accounting vouchers of every document of kind `tranType` in `range` of the current
// year, one to a page, in document-number order. Save as PDF offers them under `documents`
// (the vouchers' name, "Sale Vouchers") with their first and last numbers (rangeFileName);
// without it, under the layout's caption.
int printVoucherRange(shell::Parent& parent, int tranType, const DocumentRange& range, QWidget* owner = nullptr,
                      const QString& documents = {});

} // namespace vouchers

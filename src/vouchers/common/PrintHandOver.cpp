/*
 * Prints vouchers by pairing a layout with a callable that builds the query. The two voucher
 * functions at the end supply that callable and, for a range, a file name; showVoucher picks and
 * fills the layout, and voucherPrintHandOver passes both to the report code. The query is built
 * only when the callable runs, from the values parent holds at that moment.
 */
#include "vouchers/common/PrintHandOver.h"

#include "platform/report/HandOver.h"
#include "platform/report/ShapeSource.h"
#include "shell/Parent.h"
#include "vouchers/common/VoucherLayouts.h"

#include <QDialog>

namespace vouchers {

int voucherPrintHandOver(shell::Parent& parent, int docType, const std::function<db::ShapeQuery()>& query,
                         report::Layout layout, QWidget* owner)
{
    // The cast keeps the low eight bits, so a kind must lie within 0 to 255: 256 would be stored
    // as 0.
    parent.DocType = static_cast<std::uint8_t>(docType);
    // The layout was started by its owner; the hand-over writes no caption of its own.
    report::HeaderCaptions none;
    none.coNameControl.clear();
    none.printByControl.clear();
    // The lambda borrows parent and query by reference, so it must not outlive this call. A null
    // owner falls back to the parent window.
    return report::printReport(
        parent.VoucherRst,
        [&] { return report::ShapeSource::of(db::Shape::open(parent.KLVXconn, query())); },
        std::move(layout), none, report::Release::CloseMember, owner ? owner : &parent);
}

namespace {

int showVoucher(shell::Parent& parent, int tranType, const std::function<db::ShapeQuery()>& query, QWidget* owner,
                const QString& fileName = {})
{
    const VoucherLayoutKind kind = voucherLayoutFor(tranType);
    // Leaves before the hand-over, so parent.DocType keeps its earlier value.
    if (kind == VoucherLayoutKind::None)
        return QDialog::Rejected;
    report::Layout layout = voucherLayout(kind);
    VoucherCaptions captions;
    captions.bizName = parent.BizName;
    captions.bizAdd = parent.BizAdd;
    captions.bizTel = parent.BizTel;
    captions.currencySymbol = parent.CurrencySymbol;
    captions.userName = parent.UName;
    captions.docType = tranType;
    initVoucherLayout(layout, kind, captions);
    layout.fileName = fileName;
    return voucherPrintHandOver(parent, tranType, query, std::move(layout), owner);
}

} // namespace

int printAccountingVoucher(shell::Parent& parent, qint64 tranNo, int tranType, QWidget* owner)
{
    return showVoucher(
        parent, tranType, [&] { return voucherShapeQuery(tranNo, parent.CurrencyName); }, owner);
}

int printVoucherRange(shell::Parent& parent, int tranType, const DocumentRange& range, QWidget* owner,
                      const QString& documents)
{
    // Worked out ahead of the query because the layout must carry the name before it is moved into
    // the hand-over.
    const QString fileName =
        documents.isEmpty() ? QString() : rangeFileName(parent.KLVXconn, documents, tranType, range, parent.FYID);
    return showVoucher(
        parent, tranType,
        [&] { return voucherRangeShapeQuery(tranType, range, parent.FYID, parent.CurrencyName); }, owner, fileName);
}

} // namespace vouchers

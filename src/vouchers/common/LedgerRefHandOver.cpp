/*
 * Opens a saved document in its entry form, storing its number on the main window before the form
 * is opened and told to load.
 */
#include "vouchers/common/LedgerRefHandOver.h"

#include "shell/Parent.h"

#include <QMetaObject>
#include <QWidget>

namespace vouchers {

bool handOverLedgerRef(shell::Parent& parent, const QString& entryForm, std::int32_t tranNo)
{
    parent.LedgerRef = tranNo;
    parent.LOpen = true;
    QWidget* form = parent.openWindow(entryForm);
    if (!form)
        return false;
    // The slot is found by name at run time, so renaming it compiles but returns false here; the
    // direct connection runs it before this returns.
    return QMetaObject::invokeMethod(form, "EditingRecord", Qt::DirectConnection);
}

} // namespace vouchers

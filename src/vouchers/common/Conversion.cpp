#include "vouchers/common/Conversion.h"

#include "platform/db/Connection.h"
#include "platform/text/Clock.h"
#include "platform/ui/Service.h"
#include "shell/Parent.h"
#include "vouchers/common/EntryForm.h"

#include <QCheckBox>

namespace vouchers {

namespace {

// After a conversion that did not happen: the saved source again, the buttons on.
void showSource(EntryForm& form, qint64 tranNo)
{
    shell::Parent& parent = form.parentWindow();
    form.NewRecord();
    parent.LedgerRef = std::int32_t(tranNo);
    parent.LOpen = true;
    form.EditingRecord();
}

} // namespace

bool conversionAvailable(shell::Parent& parent, const ConversionRoute& route)
{
    return parent.windows().isRegistered(route.targetWindow);
}

bool conversionMayStart(EntryForm& form, const ConversionRoute& route)
{
    shell::Parent& parent = form.parentWindow();
    if (!parent.UserRightCheck(route.right))
        return false;
    if (form.CancelOption->isChecked()) {
        ui::messageBox(route.cancelledText, route.cancelledTitle, ui::Icon::Information);
        return false;
    }
    if (const auto refusal = conversionDateRefusal(text::Clock::today(), parent.FYStart, parent.FYEnd)) {
        ui::messageBox(*refusal, QString::fromLatin1(CannotConvertTitle), ui::Icon::Information);
        return false;
    }
    return true;
}

void convertSavedDocument(EntryForm& form, const ConversionRoute& route)
{
    shell::Parent& parent = form.parentWindow();
    const qint64 source = form.LastSavedTranNo;
    const SessionValues session{parent.FYID, parent.FYStart, parent.FYEnd, parent.KLVXUser, parent.CurrencySymbol};
    ConvertedDocument converted;
    try {
        converted = convertDocument(parent.KLVXconn, route, source, session, text::Clock::now());
    } catch (const ConversionRefused& refused) {
        ui::messageBox(refused.reason(), refused.title(), ui::Icon::Information);
        showSource(form, source);
        return;
    } catch (const PostingRefused& refused) {
        ui::messageBox(refused.reason(), QString::fromLatin1(CannotConvertTitle), ui::Icon::Information);
        showSource(form, source);
        return;
    } catch (const db::Error& e) {
        ui::messageBox(e.message(), QString::fromLatin1(CannotConvertTitle), ui::Icon::Information);
        showSource(form, source);
        return;
    }
    form.NewRecord();
    ledgerRefHandOver(parent, route.targetWindow, converted.tranNo);
}

} // namespace vouchers

#pragma once
// The conversion family on an entry form. The button's click checks the route (right,
// cancelled source, today within the year) and then saves the source in the route's save
// mode; one timer tick after that save, the saved source is converted, the form is cleared
// for the next document and the new one is shown in its own entry form.

#include "vouchers/common/ConversionRules.h"

namespace shell {
class Parent;
}

namespace vouchers {

class EntryForm;

// Whether the route's target form is registered; until it is, the convert button stays off.
bool conversionAvailable(shell::Parent& parent, const ConversionRoute& route);

// The checks of the button's click, each refusal shown: the route's right, a ticked
// CancelOption, today outside the financial year. True when the source may be saved.
bool conversionMayStart(EntryForm& form, const ConversionRoute& route);

// The timer's tick: converts the form's last saved document. On success the form is cleared
// (NewRecord) and the new document handed to the route's target form; on a refusal or a
// failure nothing is written, the reason is shown and the saved source is shown again. Either
// way the form's buttons are enabled again.
void convertSavedDocument(EntryForm& form, const ConversionRoute& route);

} // namespace vouchers

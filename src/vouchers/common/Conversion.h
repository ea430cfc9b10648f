#pragma once
// The conversion family on an entry form. The button's click checks the route (right,
// cancelled source, today within the year, a question before a second invoice, bill or challan
// from a source that goes with a live one) and then saves the source in the route's save
// mode; that save holds the whole form (browsing too) and arms the form's timer; one tick
// later the saved source is converted from the book by its TranNo, the form is cleared for the
// next document and the new one is shown in its own entry form.

#include "vouchers/common/ConversionRules.h"

class QPushButton;

namespace shell {
class Parent;
}

namespace ui {
class DeferredTimer;
}

namespace vouchers {

class EntryForm;

// Whether the route's target form is registered; until it is, the convert button stays off.
bool conversionAvailable(shell::Parent& parent, const ConversionRoute& route);

// The checks of the button's click, each refusal shown: the route's right, a ticked
// CancelOption, today outside the financial year; then, for a saved source that goes with a live
// document of the target kind (relatedDocuments), the question whether to convert it again
// (No the default), the answer kept for the conversion (EntryForm::convertingAgainOf). True when
// the source may be saved.
bool conversionMayStart(EntryForm& form, const ConversionRoute& route);

// Before the saved document of `form` is cancelled or deleted: when it goes with a live document
// of a kind its routes make (relatedDocuments, convertAgainKinds), the question naming it
// (removeConvertedQuestion, No the default); what was named goes to the cancel's save or the
// delete (EntryForm::removingBeside), which judges it again. True when it may go on.
bool mayRemoveConverted(EntryForm& form, const ConversionRoute& route, bool deleting);

// Before the saved document of `form` is brought out of cancellation: when another live document
// of its kind goes with it (made from the same source, say), the question naming each
// (restoreConvertedQuestion, No the default); what was named goes to the save
// (EntryForm::restoringBeside), which judges it again. True when it may go on.
bool mayRestoreConverted(EntryForm& form);

// The click: the checks, the question when the target window holds typing not saved
// (targetTypingQuestion, No the default: nothing written), then the save in the route's mode.
// Nothing happens while `button` is off. The form's one guard of the keyboard is taken here
// (RecordCycle::actionPressed: the box a click on the button left, as it was left, a cell's
// editor included, else the button pressed by a key): every end that does not go on (a check
// refused, a question answered No or Esc, a save refused or stopped, a refusal or failure at the
// tick) gives the keyboard back there once its message has closed, unless a message named a box.
void conversionButtonClick(EntryForm& form, QPushButton* button, const ConversionRoute& route);

// Wires `button` and `timer` of `form` to `route` when its target form is registered (else the
// button stays off): the click is conversionButtonClick(); the save in the route's mode reads
// what the saved source goes with now and asks about what the click's question did not name (a
// source not saved before: an invoice of its customer naming the serial it was given), No the
// default and the saved source shown unconverted; then it holds the form and arms `timer`; the
// tick is convertSavedDocument(). That save refuses a source
// cancelled meanwhile by another copy of the program (cancelledMeanwhileRefusal), writing
// nothing. Other save modes go on to the form's own afterSave. A route into an invoice or bill
// also guards the form's cancel and delete (mayRemoveConverted).
void wireConversion(EntryForm& form, QPushButton* button, ui::DeferredTimer& timer, const ConversionRoute& route);

// The timer's tick: converts the form's last saved document. On success the form is cleared
// (NewRecord) and the new document handed to the route's target form, the keyboard in its
// first entry box to type on at the end, nothing selected; on a refusal or a failure nothing is written, the reason is shown and the
// saved source is shown again, the keyboard where it was as Convert was pressed. Either way the
// form is released and its buttons are enabled again.
void convertSavedDocument(EntryForm& form, const ConversionRoute& route);

} // namespace vouchers

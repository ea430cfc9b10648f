#pragma once
// The look-up of the invoice or bill a return names, as its window runs it. It runs whenever
// the party or the number changes and both are known (a party typed after the number too): the
// live document of that number, the party's own first (returnedDocument), fills the window's
// boxes. It fills only when the party or the number changed since it last ran, or the number was
// typed again (the way to choose again an invoice renumbered or re-dated elsewhere since), so that
// leaving the number box again untouched (a second Ctrl+S after a refusal) never fills over what
// the screen shows; a document cleared or loaded counts as filled. What it found standing for the party
// is remembered for the save (EntryForm::setNamedFound), whatever the typing order.
// A save never writes what the look-up fills at that moment: the number box left for a button
// that saves (Ctrl+S and a click on Save go through the Save button) fills as Tab would, and
// the save, where that changed what the screen showed, stops there with the filled boxes on the
// screen (the kit's FillWatch); the next save writes them.

#include "vouchers/returns/ReturnRules.h"

#include <functional>
#include <optional>
#include <utility>

class QLineEdit;

namespace vouchers {

class EntryForm;

class ReturnLookup {
public:
    // Puts what was found into the window's boxes.
    using Fill = std::function<void(const ReturnedDocument& found)>;
    // `number` is the box of the returned document's number.
    ReturnLookup(EntryForm& form, QLineEdit* number, Fill fill);

    // The party or the number may have changed.
    void run();
    // The number box lost the focus.
    void left() { run(); }
    // Runs `show` (the form cleared or a saved return loaded) without looking anything up;
    // what it shows then counts as filled.
    void showing(const std::function<void()>& show);

private:
    // The party and the number on the screen, when both are known.
    std::optional<std::pair<qint64, qint64>> shown() const;

    EntryForm& m_form;
    QLineEdit* m_number;
    Fill m_fill;
    std::optional<std::pair<qint64, qint64>> m_last; // at the last run
    bool m_typed = false;                             // the number typed since
    bool m_showing = false;
};

} // namespace vouchers

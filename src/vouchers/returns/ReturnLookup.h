#pragma once
// The look-up of the invoice or bill a return names, as its window runs it. It runs whenever
// the party or the number changes and both are known (a party typed after the number too): the
// live document of that number, the party's own first (returnedDocument), fills the window's
// boxes. It fills only when the party or the number changed since it last ran, so that leaving
// the number box again (a second Ctrl+S after a refusal) never fills over what the screen
// shows; a document cleared or loaded counts as filled. What it found standing for the party
// is remembered for the save (EntryForm::setNamedFound), whatever the typing order.

#include "vouchers/returns/ReturnRules.h"

#include <functional>
#include <optional>
#include <utility>

class QLineEdit;

namespace vouchers {

class EntryForm;

class ReturnLookup {
public:
    using Fill = std::function<void(const ReturnedDocument& found)>;
    // `number` is the box of the returned document's number; `fill` puts what was found into
    // the window's boxes.
    ReturnLookup(EntryForm& form, QLineEdit* number, Fill fill);

    // The party or the number may have changed.
    void run();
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
    bool m_showing = false;
};

} // namespace vouchers

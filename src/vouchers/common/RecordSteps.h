#pragma once
// The browse, add and delete steps that every document form with a serial takes alike: the
// item documents, the bank receipts and payments, the journal and the petty vouchers.

#include "vouchers/common/DocumentKind.h"
#include "vouchers/common/InvoiceRules.h"

#include <optional>

namespace shell {
class Parent;
}

namespace vouchers {

// Whether the current year holds a document of the kind; a failing query counts as none.
bool yearHasDocuments(shell::Parent& parent, const DocumentKind& kind);

// The document Previous (forward false) or Next (forward true) shows, or none when the step
// stops: no document in the year or none current, the browse right withheld, or Next while
// adding (said to the user). While adding, the position is still the year's last document,
// which Previous shows; at either end the current document stays.
std::optional<DocumentRef> browseStep(shell::Parent& parent, const DocumentKind& kind,
                                      const std::optional<DocumentRef>& current, bool addMode, bool forward);

// Add: false, after saying so, while a new record is already being added.
bool addStepAllowed(bool addMode);

// Delete: refused while adding or without a shown document, then asked; deletes the
// document with all its rows. True when it was deleted; a failure is shown.
bool deleteStep(shell::Parent& parent, const DocumentKind& kind, bool addMode,
                const std::optional<DocumentRef>& shown);

} // namespace vouchers

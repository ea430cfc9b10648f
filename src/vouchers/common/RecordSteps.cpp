/*
 * Decides whether a browse, add or delete step of a document form may go ahead, and carries out
 * the delete itself. The functions keep no state: the caller passes in its add mode and document
 * reference and acts on the result. Refusals of add and delete are told to the user here, while
 * browse mostly refuses silently with nullopt.
 */
#include "vouchers/common/RecordSteps.h"

#include "platform/db/Connection.h"
#include "platform/ui/Service.h"
#include "shell/Parent.h"
#include "vouchers/common/Posting.h"

namespace vouchers {

namespace {
const QString NoRecordFound = QStringLiteral("No Record Found");
}

// A read that fails with db::Error counts as an empty year, so browse stops silently and delete
// reports no record.
bool yearHasDocuments(shell::Parent& parent, const DocumentKind& kind)
{
    try {
        return lastDocument(parent.KLVXconn, kind, parent.FYID).has_value();
    } catch (const db::Error&) {
        return false;
    }
}

std::optional<DocumentRef> browseStep(shell::Parent& parent, const DocumentKind& kind,
                                      const std::optional<DocumentRef>& current, bool addMode, bool forward)
{
    if (!yearHasDocuments(parent, kind) || !current)
        return std::nullopt;
    if (!parent.UserRightCheck(kind.browseRight))
        return std::nullopt;
    // While adding, `current` is the year's last document, not the one on screen. With serial 12
    // last, Previous therefore gives 12 itself, not 11.
    if (addMode) {
        if (!forward)
            return current;
        ui::messageBox(QStringLiteral("You have aleady been on the last record."), QStringLiteral("Last Record"),
                       ui::Icon::Information);
        return std::nullopt;
    }
    if (const auto next = adjacentDocument(parent.KLVXconn, kind, parent.FYID, *current, forward))
        return next;
    // No neighbour in that direction: the same document comes back, so nullopt keeps meaning that
    // the step was refused.
    return current;
}

bool addStepAllowed(bool addMode)
{
    if (!addMode)
        return true;
    ui::messageBox(QStringLiteral("You have already been adding a new record. To clear the changes, click on "
                                  "CANCEL button."),
                   QStringLiteral("Cannot Add"), ui::Icon::Information);
    return false;
}

bool deleteStep(shell::Parent& parent, const DocumentKind& kind, bool addMode, const std::optional<DocumentRef>& shown)
{
    if (addMode) {
        ui::messageBox(QStringLiteral("Select a record to be deleted."), NoRecordFound, ui::Icon::Information);
        return false;
    }
    // Past this check `shown` holds a value, which the question and the delete below dereference.
    if (!yearHasDocuments(parent, kind) || !shown) {
        ui::messageBox(QStringLiteral("There is no record to be deleted."), NoRecordFound, ui::Icon::Information);
        return false;
    }
    if (!ui::confirmDestroy(QStringLiteral("Are you sure, you want to delete this transaction, Serial No. ") +
                                QString::number(shown->docNo) +
                                QStringLiteral("? Deleting this transaction will remove all the ledger entries in "
                                               "accounts relating to this transaction."),
                            QStringLiteral("Delete Confirmation")))
        return false;
    try {
        deleteDocument(parent.KLVXconn, shown->tranNo);
    } catch (const db::Error& e) {
        ui::messageBox(e.message(), QStringLiteral("Cannot Delete"), ui::Icon::Information);
        return false;
    }
    // Reached only after a confirmed delete that raised no db::Error.
    return true;
}

} // namespace vouchers

#include "vouchers/returns/ReturnLookup.h"
#include "vouchers/returns/Log.h"

#include "platform/db/Connection.h"
#include "shell/Parent.h"
#include "vouchers/common/EntryForm.h"

#include <QLineEdit>
#include <QScopedValueRollback>

namespace vouchers {

ReturnLookup::ReturnLookup(EntryForm& form, QLineEdit* number, Fill fill)
    : m_form(form), m_number(number), m_fill(std::move(fill))
{
    // The form may have loaded a handed-over return already.
    m_last = shown();
    QObject::connect(m_number, &QLineEdit::textEdited, &m_form, [this] { m_typed = true; });
}

std::optional<std::pair<qint64, qint64>> ReturnLookup::shown() const
{
    // A party is known once its code names an account (the form then shows its name), as the
    // save asks.
    const std::optional<qint64> party = wholeNumber(m_form.PartyCodeTxt->text());
    const std::optional<qint64> number = wholeNumber(m_number->text());
    if (!party || !number || m_form.PartyNameTxt->text().isEmpty())
        return std::nullopt;
    return std::pair{*party, *number};
}

void ReturnLookup::run()
{
    if (m_showing)
        return;
    const auto now = shown();
    if (!now || (now == m_last && !m_typed))
        return;
    shell::Parent& parent = m_form.parentWindow();
    std::optional<ReturnedDocument> found;
    try {
        found = returnedDocument(parent.KLVXconn, m_form.kind(), m_number->text(), now->first, parent.FYID);
    } catch (const db::Error& e) {
        // The look-up ends quietly on screen, and runs again when the box is left next.
        qCWarning(returnsLog).noquote() << "The returned document" << m_number->text() << "could not be looked up:"
                                        << e.message();
        return;
    }
    m_last = now;
    m_typed = false;
    if (!found) {
        m_form.setNamedFound(std::nullopt);
        return;
    }
    m_fill(*found);
    // Kept with its key, so that the save tells it renumbered meanwhile.
    m_form.setNamedFound(found->own ? std::optional(settledIdentity(m_form.kind().aging, found->tranNo, now->second,
                                                                    found->tranDate, now->first, parent.FYID, found->d1))
                                    : std::nullopt);
}

void ReturnLookup::showing(const std::function<void()>& show)
{
    {
        const QScopedValueRollback hold(m_showing, true);
        show();
    }
    m_last = shown();
    m_typed = false;
}

} // namespace vouchers

/*
 * Ties seven window names to factories, so that the main window can build an account dialog from
 * its name alone. Each factory receives the widget that is to own the dialog and returns a new
 * one, which also gets the main window to reach its connection and settings.
 */
#include "accounts/AccountWindows.h"

#include "accounts/Employees.h"
#include "accounts/ModifyAccounts.h"
#include "accounts/PartyForms.h"
#include "accounts/Regions.h"
#include "accounts/Sectors.h"
#include "shell/Parent.h"

namespace accounts {

// The lambdas hold parent by reference, so it must outlive every factory registered here.
void registerAccountWindows(shell::Parent& parent)
{
    // One line per window: parent.registerModal("Name", factory) or registerChild(...).
    parent.registerModal(QStringLiteral("ModifyAccounts"),
                         [&parent](QWidget* owner) { return new ModifyAccounts(parent, owner); });
    parent.registerModal(QStringLiteral("ModifyCustomers"),
                         [&parent](QWidget* owner) { return new ModifyCustomers(parent, owner); });
    parent.registerModal(QStringLiteral("ModifySuppliers"),
                         [&parent](QWidget* owner) { return new ModifySuppliers(parent, owner); });
    parent.registerModal(QStringLiteral("ModifyBanks"),
                         [&parent](QWidget* owner) { return new ModifyBanks(parent, owner); });
    parent.registerModal(QStringLiteral("Sectors"), [&parent](QWidget* owner) { return new Sectors(parent, owner); });
    parent.registerModal(QStringLiteral("Employees"), [&parent](QWidget* owner) { return new Employees(parent, owner); });
    parent.registerModal(QStringLiteral("Regions"), [&parent](QWidget* owner) { return new Regions(parent, owner); });
}

} // namespace accounts

/*
 * Ties the name of each shell dialog to a factory that builds it, then lets registerNavigation add
 * its own entries. Nothing is created here; a dialog comes into being when its factory is called
 * with an owner.
 */
#include "shell/ShellWindows.h"

#include "shell/About.h"
#include "shell/CompanyInfo.h"
#include "shell/HelpForm.h"
#include "shell/InventorySettings.h"
#include "shell/Navigation.h"
#include "shell/Parent.h"
#include "shell/Password.h"
#include "shell/UserLogins.h"
#include "shell/UserRights.h"

namespace shell {

// The names are the keys that Parent::openWindow takes, so a renamed entry must be renamed at its
// callers too. The factories hold `parent` by reference and may run only while it exists.
void registerShellWindows(Parent& parent)
{
    // One line per window: parent.registerModal("Name", factory) or registerChild(...).
    parent.registerModal(QStringLiteral("CompanyInfo"), [&parent](QWidget* owner) { return new CompanyInfo(parent, owner); });
    parent.registerModal(QStringLiteral("UserLogins"), [&parent](QWidget* owner) { return new UserLogins(parent, owner); });
    parent.registerModal(QStringLiteral("UserRights"), [&parent](QWidget* owner) { return new UserRights(parent, owner); });
    parent.registerModal(QStringLiteral("Password"), [&parent](QWidget* owner) { return new Password(parent, owner); });
    parent.registerModal(QStringLiteral("InventorySettings"),
                         [&parent](QWidget* owner) { return new InventorySettings(parent, owner); });
    parent.registerModal(QStringLiteral("HelpForm"), [&parent](QWidget* owner) { return new HelpForm(parent, owner); });
    parent.registerModal(QStringLiteral("About"), [&parent](QWidget* owner) { return new About(parent, owner); });
    registerNavigation(parent);
}

} // namespace shell

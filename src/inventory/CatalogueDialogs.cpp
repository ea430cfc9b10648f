/*
 * Gives the shell a named factory for each window; nothing is built here, as each lambda creates a
 * new window only when it is run.
 */
#include "inventory/CatalogueDialogs.h"

#include "inventory/BulkSettingsForms.h"
#include "inventory/InvBelowReorder.h"
#include "inventory/LocationsBrandsForms.h"
#include "shell/Parent.h"

namespace inventory {

void registerCatalogueDialogs(shell::Parent& parent)
{
    // The lambdas copy this pointer, so the Parent must still exist whenever one runs.
    shell::Parent* p = &parent;
    parent.registerModal(QStringLiteral("InvLocations"), [p](QWidget* owner) { return new InvLocations(*p, owner); });
    parent.registerModal(QStringLiteral("InvBrands"), [p](QWidget* owner) { return new InvBrands(*p, owner); });
    parent.registerModal(QStringLiteral("InvPrices"), [p](QWidget* owner) { return new InvPrices(*p, owner); });
    parent.registerModal(QStringLiteral("InvReorderSettings"),
                         [p](QWidget* owner) { return new InvReorderSettings(*p, owner); });
    parent.registerModal(QStringLiteral("InvValuation"), [p](QWidget* owner) { return new InvValuation(*p, owner); });
    // Registered as a child, not a modal: its factory takes no owner widget, so the window gets
    // only the Parent.
    parent.registerChild(QStringLiteral("InvBelowReorder"), [p] { return new InvBelowReorder(*p); });
}

} // namespace inventory

#include "accounts/AccountWindows.h"

#include "accounts/Sectors.h"
#include "shell/Parent.h"

namespace accounts {

void registerAccountWindows(shell::Parent& parent)
{
    // One line per window: parent.registerModal("Name", factory) or registerChild(...).
    parent.registerModal(QStringLiteral("Sectors"), [&parent](QWidget* owner) { return new Sectors(parent, owner); });
}

} // namespace accounts

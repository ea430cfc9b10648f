#pragma once
// The log category of the window kit ("tarvo.platform.ui"). A failure the window keeps off the screen (a
// list left empty, a look-up that ends quietly) is written here, one line with its reason, so
// that it is never lost without a trace.

#include <QLoggingCategory>

namespace ui {

Q_DECLARE_LOGGING_CATEGORY(uiLog)

} // namespace ui

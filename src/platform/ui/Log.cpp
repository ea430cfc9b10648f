#include "platform/ui/Log.h"

namespace ui {

Q_LOGGING_CATEGORY(uiLog, "tarvo.platform.ui")

} // namespace ui

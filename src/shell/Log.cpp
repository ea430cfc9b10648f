#include "shell/Log.h"

namespace shell {

Q_LOGGING_CATEGORY(shellLog, "tarvo.shell")

} // namespace shell

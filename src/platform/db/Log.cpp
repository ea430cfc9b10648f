#include "platform/db/Log.h"

namespace db {

Q_LOGGING_CATEGORY(dbLog, "tarvo.platform.db")

} // namespace db

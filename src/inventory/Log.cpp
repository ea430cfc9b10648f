/*
 * Defines the logging category that the inventory code's warnings go to.
 */
#include "inventory/Log.h"

namespace inventory {

Q_LOGGING_CATEGORY(inventoryLog, "tarvo.inventory")

} // namespace inventory

#pragma once
// The printed chart of accounts: a shaded line per main type, a line per sub type and a line
// per account, each with code and name.

#include "platform/report/Layout.h"

namespace accounts {

// The layout `AccList` as designed: captions of CoName and PrintByLbl are set when it starts.
report::Layout accListLayout();

} // namespace accounts

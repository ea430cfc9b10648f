#!/usr/bin/env bash
# Times the day book on a book of 1,000,000 ledger lines: builds the bench program, which
# creates the book in a temporary folder and opens a day, a month and the whole year as
# "Display" does. Needs only what scripts/setup.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j"${JOBS:-3}" --target bench_daybook >/dev/null
QT_QPA_PLATFORM=offscreen "$build/tests/reports/accounts/bench_daybook"
cmake --build "$build" -j"${JOBS:-3}" --target bench_receivables >/dev/null
QT_QPA_PLATFORM=offscreen "$build/tests/reports/receivables/bench_receivables"

#!/usr/bin/env bash
# Times the reports on a book of about 1,000,000 ledger lines. Builds the bench programs,
# each of which creates its book in a temporary folder (the account reports use the large
# book of tests/fixtures) and prints its timings beside plain SQL of the same result.
# Needs only what scripts/setup.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
benches=(bench_large_book bench_daybook bench_account_reports bench_inventory_reports)
cmake --build "$build" -j"${JOBS:-3}" --target "${benches[@]}" >/dev/null
# The table of goals of the large book: every row, the program's time beside plain SQL.
QT_QPA_PLATFORM=offscreen "$build/tests/reports/accounts/bench_large_book"
echo
QT_QPA_PLATFORM=offscreen "$build/tests/reports/accounts/bench_daybook"
echo
QT_QPA_PLATFORM=offscreen "$build/tests/reports/accounts/bench_account_reports"
echo
cmake --build "$build" -j"${JOBS:-3}" --target bench_receivables >/dev/null
QT_QPA_PLATFORM=offscreen "$build/tests/reports/receivables/bench_receivables"
echo
cmake --build "$build" -j"${JOBS:-3}" --target bench_inventory_reports >/dev/null
QT_QPA_PLATFORM=offscreen "$build/tests/reports/inventory/bench_inventory_reports"
echo
cmake --build "$build" -j"${JOBS:-3}" --target bench_trade_reports >/dev/null
QT_QPA_PLATFORM=offscreen "$build/tests/reports/sales/bench_trade_reports"

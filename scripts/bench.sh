#!/usr/bin/env bash
# Times the reports on a book of about 1,000,000 ledger lines, and Save PDF of a long report. Builds the bench programs
# (they are built only with the CMake option TARVO_BENCH, which this script turns on), each of
# which creates its book in a temporary folder (the account reports use the large book of
# tests/fixtures) and prints its timings beside plain SQL of the same result. Every program
# runs (or only those named: scripts/bench.sh bench_order_tracking); the script exits non-zero
# when any of them failed or missed a goal.
# Needs only what scripts/setup.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVO_BENCH=ON >/dev/null
benches=(
  reports/accounts/bench_large_book
  reports/accounts/bench_daybook
  reports/accounts/bench_account_reports
  reports/receivables/bench_receivables
  reports/inventory/bench_inventory_reports
  reports/sales/bench_trade_reports
  reports/receivables/bench_skewed_book
  reports/sales/bench_order_tracking
  platform/report/bench_save_pdf
)
if [ $# -gt 0 ]; then
  named=()
  for bench in "${benches[@]}"; do
    for wanted in "$@"; do
      [ "${bench##*/}" = "$wanted" ] && named+=("$bench")
    done
  done
  if [ ${#named[@]} -ne "$#" ]; then
    echo "Benches are: ${benches[*]##*/}" >&2
    exit 2
  fi
  benches=("${named[@]}")
fi
cmake --build "$build" -j"${JOBS:-3}" --target "${benches[@]##*/}" >/dev/null
# The first is the table of goals of the large book: every row, the program's time beside
# plain SQL.
failed=()
for bench in "${benches[@]}"; do
  if ! QT_QPA_PLATFORM=offscreen "$build/tests/$bench"; then
    failed+=("${bench##*/}")
  fi
  echo
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "Failed or missed a goal: ${failed[*]}" >&2
  exit 1
fi

#!/usr/bin/env bash
# Builds the program and starts it with ./data/ as its working folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="$root/build"
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target tarvo backup_utility
mkdir -p "$root/data"
# The program starts its back-up utility from its own folder, by file name.
cp --remove-destination "$build/Back-Up Utility" "$root/data/Back-Up Utility"
cd "$root/data"
exec "$build/tarvo" "$@"

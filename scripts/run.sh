#!/usr/bin/env bash
# Builds the program where its sources changed and starts it with ./data/ as its working folder.
# With nothing to build it starts in a few seconds: the build folder is configured only once
# (a changed CMakeLists.txt configures it again by itself), and only the program and its back-up
# utility are built, never the tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="$root/build"
if [ ! -f "$build/CMakeCache.txt" ]; then
  launcher=()
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target tarvo backup_utility
mkdir -p "$root/data"
# The program starts its back-up utility from its own folder, by file name.
if ! cmp -s "$build/Back-Up Utility" "$root/data/Back-Up Utility"; then
  cp --remove-destination "$build/Back-Up Utility" "$root/data/Back-Up Utility"
fi
cd "$root/data"
exec "$build/tarvo" "$@"

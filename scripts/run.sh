#!/usr/bin/env bash
# Builds the program where its sources changed and starts it with ./data/ as its working folder.
# With nothing to build it starts in a few seconds: the build folder is configured only once
# (a changed CMakeLists.txt configures it again by itself), only the program and its back-up
# utility are built, never the tests, and the build is not even asked for while no file the
# program is built from (src/, cmake/, CMakeLists.txt) changed since the last build it asked
# for (asking cmake alone takes most of a minute on a busy machine).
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
# The build's stamp takes the time its build started, so that a file saved meanwhile is built
# at the next start.
stamp="$build/run-build.stamp"
stale=yes
if [ -f "$stamp" ] && [ -x "$build/tarvo" ] && [ -x "$build/Back-Up Utility" ]; then
  stale="$(find "$root/src" "$root/cmake" "$root/CMakeLists.txt" -newer "$stamp" -print -quit)"
fi
if [ -n "$stale" ]; then
  touch "$stamp.next"
  cmake --build "$build" -j"$(nproc)" --target tarvo backup_utility
  mv "$stamp.next" "$stamp"
fi
mkdir -p "$root/data"
# The program starts its back-up utility from its own folder, by file name.
if ! cmp -s "$build/Back-Up Utility" "$root/data/Back-Up Utility"; then
  cp --remove-destination "$build/Back-Up Utility" "$root/data/Back-Up Utility"
fi
cd "$root/data"
exec "$build/tarvo" "$@"

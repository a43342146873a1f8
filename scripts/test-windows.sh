#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, cross-builds the core libraries (model, display, opponent, storage)
# and their tests for 64-bit Windows with mingw-w64 in build/mingw, and runs every test under
# Wine with CTest. Wine's prefix lives in the build folder and is made once; Wine stays up for
# the whole run and is shut down at the end, so nothing is left running.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh" --only cmake ninja-build g++-mingw-w64-x86-64-posix googletest wine wine64

wine_run=("$root/cmake/run-under-wine.sh" "$root/build/mingw/wine-prefix")
cmake --preset mingw
trap '"${wine_run[@]}" --stop' EXIT
# The build runs each test program once to list its tests.
"${wine_run[@]}" --start
cmake --build --preset mingw
ctest --preset mingw

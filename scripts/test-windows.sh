#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Qt for Windows when its cache lacks it
# (scripts/build-qt-windows.sh), cross-builds the whole game and all its tests for 64-bit Windows
# with mingw-w64 in build/mingw-ui, and runs every test under Wine with CTest, as many at once as
# the machine has cores unless CTEST_PARALLEL_LEVEL says otherwise. The Linux test
# build (build/dev) gives the icon renderer that draws the program's icon and the seeded game the
# black-box game compares the Windows one with. Wine's prefix lives in the build folder and is
# made once; Wine stays up for the whole run and is shut down at the end, so nothing is left
# running.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh" g++-mingw-w64-x86-64-posix googletest wine wine64 x11-apps libwine-dev

# Its messages (the source fetched, the build's log, "Built Qt for Windows in N s") stay in
# sight on standard error; the folder comes on standard output.
AQUASTREL_WINDOWS_QT=$("$root/scripts/build-qt-windows.sh")
export AQUASTREL_WINDOWS_QT
cmake --preset dev >/dev/null
cmake --build --preset dev --target render_icons seeded_game
export AQUASTREL_ICON_RENDERER=$root/build/dev/tools/render_icons
export AQUASTREL_LINUX_GAME=$root/build/dev/tests/seeded_game

wine_run=("$root/cmake/run-under-wine.sh" "$root/build/mingw-ui/wine-prefix")
# A build made with another Qt (the cache's key changed) is configured afresh.
qt_stamp=build/mingw-ui/windows-qt
fresh=()
[ "$(cat "$qt_stamp" 2>/dev/null)" = "$AQUASTREL_WINDOWS_QT" ] || fresh=(--fresh)
cmake --preset mingw-ui "${fresh[@]}"
echo "$AQUASTREL_WINDOWS_QT" >"$qt_stamp"
trap '"${wine_run[@]}" --stop' EXIT
# The build runs each test program once to list its tests.
"${wine_run[@]}" --start
cmake --build --preset mingw-ui
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
ctest --preset mingw-ui
# The storage tests once more as an ordinary user, whom permissions stop as they stop a player
# (Wine run as root lets every file through); about 35 s.
if [ "$(id -u)" = 0 ]; then
    "$root/scripts/wine-as-user.sh" build/mingw-ui/tests/storage_tests.exe
fi

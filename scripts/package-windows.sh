#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes what a Windows player downloads: build/package/aquastrel-<version>-windows-x64.zip with
# the game (aquastrel.exe, optimised and stripped; Qt and the C++ run time are linked in, so it
# needs nothing beside it), the README and the licence. Builds Qt for Windows first where its
# cache lacks it (scripts/build-qt-windows.sh) and the Linux icon renderer that draws the
# program's icon. Prints the zip's size and, on its last line, its path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh" --game g++-mingw-w64-x86-64-posix qt6-svg-dev zip

AQUASTREL_WINDOWS_QT=$("$root/scripts/build-qt-windows.sh" | tail -n1)
export AQUASTREL_WINDOWS_QT
cmake --preset release >/dev/null
cmake --build --preset release --target render_icons
export AQUASTREL_ICON_RENDERER=$root/build/release/ui/render_icons
build=build/mingw-release
qt_stamp=$build/windows-qt
fresh=()
[ "$(cat "$qt_stamp" 2>/dev/null)" = "$AQUASTREL_WINDOWS_QT" ] || fresh=(--fresh)
cmake --preset mingw-release "${fresh[@]}" >/dev/null
echo "$AQUASTREL_WINDOWS_QT" >"$qt_stamp"
cmake --build --preset mingw-release --target aquastrel

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=aquastrel-$version-windows-x64
staging=$build/zip/$name
rm -rf "$build/zip"
mkdir -p "$staging" build/package
x86_64-w64-mingw32-strip -o "$staging/aquastrel.exe" "$build/ui/aquastrel.exe"
# Text files with Windows line ends and names that open in a text editor.
sed 's/$/\r/' README.md >"$staging/README.txt"
sed 's/$/\r/' LICENSE >"$staging/LICENSE.txt"
# The same bytes from the same sources: the files' times are the last commit's.
stamp=$(git log -1 --format=%cI 2>/dev/null || echo 2026-01-01T00:00:00Z)
find "$build/zip" -exec touch -d "$stamp" {} +
zip_file=$root/build/package/$name.zip
rm -f "$zip_file"
(cd "$build/zip" && TZ=UTC zip -q -X -9 "$zip_file" "$name/aquastrel.exe" "$name/README.txt" \
    "$name/LICENSE.txt")
echo "$(stat -c %s "$zip_file") bytes ($(du -h "$zip_file" | cut -f1))"
echo "$zip_file"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes what a Windows player downloads, in build/package: aquastrel-<version>-windows-x64.zip
# with the game (aquastrel.exe, optimised and stripped; Qt and the C++ run time are linked in,
# so it needs nothing beside it), the player's README and the licence; and the installer
# aquastrel-<version>-windows-x64.msi with the same three files (packaging/windows/aquastrel.wxs,
# built with msitools' wixl). Builds Qt for Windows first where its cache lacks it
# (scripts/build-qt-windows.sh) and the Linux icon renderer that draws the program's icon.
# Prints the sizes, then the installer's path and, on its last line, the zip's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh" --game g++-mingw-w64-x86-64-posix qt6-svg-dev zip wixl msitools

# Its messages (the source fetched, the build's log, "Built Qt for Windows in N s") stay in
# sight on standard error; the folder comes on standard output.
AQUASTREL_WINDOWS_QT=$("$root/scripts/build-qt-windows.sh")
export AQUASTREL_WINDOWS_QT
cmake --preset release >/dev/null
cmake --build --preset release --target render_icons
export AQUASTREL_ICON_RENDERER=$root/build/release/tools/render_icons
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
# Text files with Windows line ends and names that open in a text editor; the README, in UTF-8,
# starts with the byte-order mark by which Notepad knows it.
{
    printf '\xef\xbb\xbf'
    sed 's/$/\r/' packaging/windows/README.txt
} >"$staging/README.txt"
sed 's/$/\r/' LICENSE >"$staging/LICENSE.txt"
# The same bytes from the same sources: the files' times are the last commit's.
stamp=$(git log -1 --format=%cI 2>/dev/null || echo 2026-01-01T00:00:00Z)
find "$build/zip" -exec touch -d "$stamp" {} +
zip_file=$root/build/package/$name.zip
rm -f "$zip_file"
(cd "$build/zip" && TZ=UTC zip -q -X -9 "$zip_file" "$name/aquastrel.exe" "$name/README.txt" \
    "$name/LICENSE.txt")

# The installer. wixl 0.101 leaves the database's code page neutral and drops every string
# outside ASCII from its tables (the summary keeps them), so the Russian names are written
# afterwards, once the code page is Cyrillic (1251); the test reads them back.
msi_file=$root/build/package/$name.msi
rm -f "$msi_file"
wixl -a x64 -D Version="$version" -D Folder="$staging" \
    -D Icon="$build/ui/windows-icon/aquastrel.ico" -o "$msi_file" packaging/windows/aquastrel.wxs
printf '\r\n\r\n1251\t_ForceCodepage\r\n' >"$build/_ForceCodepage.idt"
msibuild "$msi_file" -i "$build/_ForceCodepage.idt"
russian=(
    "UPDATE Property SET Value = 'Аквастрел' WHERE Property = 'ProductName'"
    "UPDATE Property SET Value = 'Морской бой с компьютером' WHERE Property = 'ARPCOMMENTS'"
    "UPDATE Directory SET DefaultDir = 'Аквастрел' WHERE Directory = 'PLAYDIR'"
    "UPDATE Shortcut SET Name = 'Аквастрел', Description = 'Морской бой с компьютером'
        WHERE Shortcut = 'StartMenuShortcut'"
    "UPDATE LaunchCondition SET Description = 'Уже установлена более новая версия «Аквастрела».'
        WHERE Condition = 'NOT WIX_DOWNGRADE_DETECTED'"
)
for query in "${russian[@]}"; do
    msibuild "$msi_file" -q "$query"
done

echo "zip: $(stat -c %s "$zip_file") bytes ($(du -h "$zip_file" | cut -f1)); installer:" \
    "$(stat -c %s "$msi_file") bytes ($(du -h "$msi_file" | cut -f1))"
echo "$msi_file"
echo "$zip_file"

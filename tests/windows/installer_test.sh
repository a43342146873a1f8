#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Windows installer as a player meets it, the player being the unprivileged user
# 65534 in a fresh Wine prefix of its own on a virtual X server (run as root, to switch users):
#   tests/windows/installer_test.sh build/package/aquastrel-<version>-windows-x64.msi
# - the package asks for no administrator, and msiexec installs it quietly for that user: the
#   program in %LOCALAPPDATA%\Programs\Aquastrel, the shortcut "Аквастрел" in the Start menu,
#   an entry in the list of programs;
# - the shortcut starts the game in Documents\Аквастрел, and a whole game writes f1.stt there;
# - msiexec /x removes the program, the shortcut, the entry and the registry values, and keeps
#   f1.stt; installing again brings the program back beside the same f1.stt.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ "$(id -u)" != 0 ]; then
    echo "installer: needs root to act as an ordinary user" >&2
    exit 2
fi
msi=$(realpath "$1")
fail() {
    echo "installer: $*" >&2
    exit 1
}

# Per user: the summary's word count has "no elevation needed" (8), and nothing sets ALLUSERS.
word_count=$(msiinfo suminfo "$msi" | sed -n 's/^Source: \([0-9]*\).*/\1/p')
[ $((word_count & 8)) -eq 8 ] || fail "the package asks for an administrator (word count $word_count)"
properties=$(msiinfo export "$msi" Property)
! grep -q '^ALLUSERS' <<<"$properties" || fail "the package installs for all users"
property() { sed -n "s/^$1\t//p" <<<"$properties" | tr -d '\r'; }
product=$(property ProductCode)
# What "Apps" shows: the name, the version of the file's name, the program's icon.
version=$(basename "$msi" .msi)
version=${version#aquastrel-}
version=${version%-windows-x64}
[ "$(property ProductName)" = Аквастрел ] || fail "the product is named \"$(property ProductName)\""
[ "$(property ProductVersion)" = "$version" ] || fail "the product's version is $(property ProductVersion)"
icon=$(property ARPPRODUCTICON)
if [ -z "$icon" ] || ! msiinfo streams "$msi" | grep -qxF "Icon.$icon"; then
    fail "the product has no icon"
fi

home=$(mktemp -d)
chmod 755 "$home"
cp "$msi" "$home/aquastrel.msi"
chown -R 65534:65534 "$home"
xvfb=
# shellcheck source=scripts/xvfb.sh
. "$root/scripts/xvfb.sh"
start_xvfb "$home"
as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups env -i PATH=/usr/bin:/bin
    LANG=C.UTF-8 HOME="$home" WINEPREFIX="$home/prefix" WINEDEBUG=-all
    WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY="$DISPLAY")
cleanup() {
    "${as_user[@]}" wineserver -k 2>/dev/null || true
    "${as_user[@]}" wineserver -w 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb"
    rm -rf "$home"
}
trap cleanup EXIT
cd "$home"
"${as_user[@]}" sh -c 'wine wineboot --init && wineserver -w' </dev/null >/dev/null 2>&1

user=$(id -un 65534)
profile=$home/prefix/drive_c/users/$user
program=$profile/AppData/Local/Programs/Aquastrel
shortcut=$profile/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Аквастрел.lnk
play=$profile/Documents/Аквастрел
shortcut_windows="C:\\users\\$user\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Аквастрел.lnk"
msiexec() {
    "${as_user[@]}" wine msiexec "$@" 'Z:'"${home//\//\\}"'\aquastrel.msi' /qn </dev/null ||
        fail "msiexec $* ended with status $?"
}
listed() { "${as_user[@]}" wine uninstaller --list </dev/null 2>/dev/null | grep -qF "$product"; }
registry() { "${as_user[@]}" wine reg query 'HKCU\Software\Aquastrel' </dev/null >/dev/null 2>&1; }

installed() {
    for file in aquastrel.exe README.txt LICENSE.txt; do
        [ -s "$program/$file" ] || fail "$1: no $file in the program's folder"
    done
    [ -s "$shortcut" ] || fail "$1: no shortcut \"Аквастрел\" in the Start menu"
    [ -d "$play" ] || fail "$1: no folder Documents\\Аквастрел"
    listed || fail "$1: the programs list lacks $product"
}
msiexec /i
installed "installed"

# Started by its shortcut, as the Start menu starts it, from a folder that is not its own. Wine
# returns once the game runs; the Wine server ends with it.
# shellcheck disable=SC2016 # expanded by the inner shell
python3 "$here/installer_game.py" "$play" "${as_user[@]}" sh -c 'wine "$0" && exec wineserver -w' \
    "$shortcut_windows"
"${as_user[@]}" wineserver -k 2>/dev/null || true
"${as_user[@]}" wineserver -w 2>/dev/null || true
cp "$play/f1.stt" "$home/f1.stt.played"

msiexec /x
[ ! -e "$program" ] || fail "uninstalled: the program's folder stays: $(ls -A "$program")"
[ ! -e "$shortcut" ] || fail "uninstalled: the shortcut stays"
! listed || fail "uninstalled: the programs list still has $product"
! registry || fail "uninstalled: HKCU\\Software\\Aquastrel stays"
cmp -s "$play/f1.stt" "$home/f1.stt.played" || fail "uninstalled: f1.stt is gone or changed"

msiexec /i
installed "installed again"
cmp -s "$play/f1.stt" "$home/f1.stt.played" || fail "installed again: f1.stt is gone or changed"
echo "installer: installs for an ordinary user, its shortcut's game writes f1.stt in" \
    "Documents\\Аквастрел, uninstalling keeps it, and it installs again"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian package that scripts/package.sh made, as root on a Debian machine:
#   scripts/check-package.sh build/package/aquastrel_<version>_amd64.deb
# - the desktop entry and the metainfo pass their validators, lintian finds no error and no
#   warning beyond those the README lists;
# - the icons are the rendered drawing: right sizes, not blank, dark green inside the corner;
# - installs into a DESTDIR, run by an unprivileged user, write nothing outside it, and a second
#   one leaves the same files;
# - the package installs with apt-get, reinstalls over itself, starts from a scratch folder
#   under a virtual X server and shows its window without writing a file there, and purging it
#   leaves nothing of it under /usr.
# Installs the tools it needs through scripts/setup.sh.
set -euo pipefail
# Installing and purging the package, and the installs as an unprivileged user, need root.
if [ "$(id -u)" -ne 0 ]; then
    echo "check-package: run as root; it installs and purges the package on this machine" >&2
    exit 1
fi
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --game lintian desktop-file-utils appstream imagemagick xvfb xdotool
deb=$(realpath "$1")
build="$root/build/release"
app_id=io.github.aquastrel.Aquastrel
# Warnings lintian may give, each with its reason in the README.
allowed_warnings=(initial-upload-closes-no-bugs)

work=$(mktemp -d)
chmod 755 "$work" # apt reads the package as its own unprivileged user
cleanup() {
    [ -n "${game:-}" ] && kill "$game" 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "check-package: $*" >&2
    exit 1
}
step() { echo "== $*"; }

step "validators"
tree="$work/tree"
dpkg-deb -x "$deb" "$tree"
desktop-file-validate "$tree/usr/share/applications/$app_id.desktop"
report=$(appstreamcli validate --no-net "$tree/usr/share/metainfo/$app_id.metainfo.xml" 2>&1) ||
    fail "appstreamcli: $report"
grep -qE '^[EW]:' <<<"$report" && fail "appstreamcli: $report"

step "lintian"
lint=0
lintian --fail-on error "$deb" >"$work/lintian" 2>&1 || lint=$?
grep -v 'running with root privileges' "$work/lintian" || true
[ "$lint" -eq 0 ] || fail "lintian found errors"
while read -r kind _ tag _; do
    [ "$kind" = W: ] || continue
    [[ " ${allowed_warnings[*]} " == *" $tag "* ]] || fail "lintian warning not in the README: $tag"
done <"$work/lintian"

step "icons"
# The drawing is a rounded square whose corners are rounded with a radius of an eighth of the
# side; the pixel at (side/8, side/8), the centre of that rounding, lies wholly inside the dark
# green background, clear of the light lines of the ship.
for side in 16 22 24 32 48 64 128 256; do
    png="$tree/usr/share/icons/hicolor/${side}x${side}/apps/$app_id.png"
    at=$((side / 8))
    read -r width height colours corner < <(identify -format "%w %h %k %[hex:p{$at,$at}]\n" "$png")
    [ "$width x $height" = "$side x $side" ] || fail "$png is $width x $height"
    [ "$colours" -gt 2 ] || fail "$png is blank ($colours colours)"
    [ "$corner" = 005A28FF ] || fail "$png has $corner at ($at, $at), not the dark green 005A28FF"
done
svg="$tree/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
grep -q 'fill="#005a28"' "$svg" || fail "$svg does not draw the dark green background"

step "DESTDIR installs"
# The installs run as an unprivileged user who may write only into its own DESTDIR and the
# install manifest, so any write elsewhere fails. That user must be able to read the build and
# the sources; where they lie in a private folder (a clone in /root, say), the same release
# configuration is built for it from a copy of the sources in the scratch folder.
as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
installed_from=$build
if ! as_nobody test -r "$build/cmake_install.cmake" -a -r "$root/CMakeLists.txt"; then
    echo "(the build is private to its owner: building a readable copy)"
    mkdir "$work/src"
    tar -C "$root" --exclude=./build --exclude=./.git -c . | tar -C "$work/src" -x
    bindir=$(sed -n 's/^AQUASTREL_INSTALL_BINDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
    cmake -S "$work/src" --preset release -DAQUASTREL_INSTALL_BINDIR="$bindir" >/dev/null
    cmake --build "$work/src/build/release" >/dev/null
    installed_from="$work/src/build/release"
fi
dest="$work/dest"
mkdir "$dest"
chown 65534:65534 "$dest"
: >"$installed_from/install_manifest.txt"
chown 65534 "$installed_from/install_manifest.txt"
install_to_dest() {
    as_nobody env DESTDIR="$dest" cmake --install "$installed_from" --prefix /usr >/dev/null ||
        fail "a DESTDIR install failed"
    (cd "$dest" && find . ! -type d | sort)
}
first=$(install_to_dest)
second=$(install_to_dest)
rm -f "$installed_from/install_manifest.txt"
[ "$first" = "$second" ] || fail "a second DESTDIR install left other files: $second"
packaged=$(cd "$tree" && find . ! -type d | sort)
[ "$first" = "$packaged" ] || fail "a DESTDIR install and the package differ: $(diff <(echo "$first") <(echo "$packaged"))"

step "apt-get install, reinstall"
cp "$deb" "$work/"
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "$work/$(basename "$deb")" >/dev/null
apt-get install -y -qq --reinstall "$work/$(basename "$deb")" >/dev/null
dpkg --verify aquastrel || fail "installed files differ from the package"
installed=$(dpkg-query -L aquastrel)

step "start the installed game"
program=$(grep -E '/(games|bin)/aquastrel$' <<<"$installed")
scratch="$work/scratch"
mkdir "$scratch"
# shellcheck source=scripts/xvfb.sh
source "$root/scripts/xvfb.sh"
start_xvfb "$work"
(cd "$scratch" && exec "$program") >"$work/game.log" 2>&1 &
game=$!
sleep 3
kill -0 "$game" 2>/dev/null || fail "the game is not running after 3 s: $(cat "$work/game.log")"
xdotool search --onlyvisible --pid "$game" --name '^Аквастрел$' >/dev/null ||
    fail "the game shows no window"
kill "$game"
wait "$game" 2>/dev/null || true
game=
[ -z "$(ls -A "$scratch")" ] || fail "the game wrote into its folder: $(ls -A "$scratch")"

step "purge"
apt-get purge -y -qq aquastrel >/dev/null
status=$(dpkg-query -W -f='${Status}' aquastrel 2>/dev/null || true)
case "$status" in "" | *not-installed) ;; *) fail "aquastrel is still known to dpkg: $status" ;; esac
while read -r path; do
    [ -d "$path" ] && continue # shared folders such as /usr/share/applications stay
    [ -e "$path" ] && fail "purging left $path"
done <<<"$installed"
left=$(find /usr -iname '*aquastrel*' 2>/dev/null)
[ -z "$left" ] || fail "purging left: $left"
echo "package checks passed"

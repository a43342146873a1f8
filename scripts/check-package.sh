#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian package that scripts/package.sh made, as root on a Debian machine:
#   scripts/check-package.sh build/package/aquastrel_<version>_amd64.deb
# - the desktop entry and the metainfo pass their validators, lintian finds no error and no
#   warning beyond those docs/packaging.md lists;
# - the icons are the rendered drawing: right sizes, not blank, dark green inside the corner;
# - installs into a DESTDIR, run by an unprivileged user, write nothing outside it, and a second
#   one leaves the same files;
# - every picture or file the installed README links to is in the package;
# - the package installs with apt-get, reinstalls over itself, starts from a scratch folder
#   under a virtual X server and shows its window without writing a file there, and purging it
#   leaves nothing of it under /usr;
# - in a fresh Debian 12 root (debootstrap, minbase) apt-get would fetch what the download
#   figures of docs/figures.txt say, within their tolerance; scripts/setup.sh, run there by a
#   user who may not use sudo, says why and prints the line to run as root; apt-get installs the
#   package with everything it needs, the fonts included; every caption fits with the fonts
#   installed there (the caption test of build/dev against that root's font configuration), and
#   the game started there shows the placement stage exactly as the same program does with
#   those fonts here; the line setup.sh printed, run as root, installs what it needs; there
#   scripts/play.sh builds the game, after which "cmake --install" installs it; and after a
#   sudoer's setup.sh, purging the package and the README's removal command leave exactly the
#   packages there were before the scripts ran. What debootstrap made is kept in
#   build/fresh-root/minbase.tar.
# Installs the tools it needs through scripts/setup.sh. It installs and purges the package on
# this machine: run it on a machine kept for such tests.
set -euo pipefail
# Installing and purging the package, and the installs as an unprivileged user, need root.
if [ "$(id -u)" -ne 0 ]; then
    echo "check-package: run as root; it installs and purges the package on this machine" >&2
    exit 1
fi
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --game lintian desktop-file-utils appstream imagemagick xvfb xdotool \
    debootstrap
deb=$(realpath "$1")
build="$root/build/package/release" # the configuration scripts/package.sh packaged
app_id=io.github.aquastrel.Aquastrel
# Warnings lintian may give, each with its reason in docs/packaging.md.
allowed_warnings=(initial-upload-closes-no-bugs)

work=$(mktemp -d)
chmod 755 "$work" # apt reads the package as its own unprivileged user
cleanup() {
    if [ -n "${game:-}" ]; then kill "$game" 2>/dev/null || true; fi
    if [ -n "${xvfb:-}" ]; then kill "$xvfb" 2>/dev/null || true; fi
    if [ -n "${fresh:-}" ]; then
        mountpoint -q "$fresh/dev/pts" && umount "$fresh/dev/pts"
        mountpoint -q "$fresh/proc" && umount "$fresh/proc"
    fi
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
    [[ " ${allowed_warnings[*]} " == *" $tag "* ]] || fail "lintian warning not in docs/packaging.md: $tag"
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

step "the README's links"
doc="$tree/usr/share/doc/aquastrel"
while read -r link; do
    [ -e "$doc/$link" ] || fail "the installed README links $link, which the package lacks"
done < <(grep -oE '\]\([^):]+\)' "$doc/README.md" | sed -e 's/^](//' -e 's/)$//' -e 's/#.*//')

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
    cmake -S "$work/src" --preset release -B "$work/src/build/package" \
        -DAQUASTREL_INSTALL_BINDIR="$bindir" >/dev/null
    cmake --build "$work/src/build/package" >/dev/null
    installed_from="$work/src/build/package"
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

step "aquastrel-russian-voice"
# The installed command writes Orca's settings for the game in a scratch home and takes them back.
voice=$(grep -E '/(games|bin)/aquastrel-russian-voice$' <<<"$installed")
voice_home="$work/voice-home"
mkdir "$voice_home"
orca_file="$voice_home/.local/share/orca/app-settings/Аквастрел.conf"
env -i HOME="$voice_home" "$voice" >/dev/null || fail "aquastrel-russian-voice failed"
grep -q '"lang": "ru"' "$orca_file" || fail "aquastrel-russian-voice wrote: $(cat "$orca_file")"
env -i HOME="$voice_home" "$voice" --undo >/dev/null || fail "aquastrel-russian-voice --undo failed"
[ "$(cat "$orca_file")" = "{}" ] || fail "after --undo Orca's file holds: $(cat "$orca_file")"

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
step "a fresh Debian 12 root"
# shellcheck source=scripts/fresh-root.sh
source "$root/scripts/fresh-root.sh"
fresh_dir="$root/build/fresh-root"
fresh="$fresh_dir/root"
make_fresh_root "$fresh" "$work/fresh.log" || fail "no fresh Debian 12 root"

step "the download figures"
"$root/scripts/update-figures.sh" --check-downloads "$fresh" || fail "the download figures are stale"

step "setup.sh where sudo cannot be used"
# As a user without sudo, then as one who is no sudoer, without a terminal and at one: the
# reason, the line to run as root (installing the metapackage it made) and status 2, and nothing
# installed.
mkdir -p "$fresh/tmp/project/scripts" "$fresh/tmp/project/packaging/build-deps"
cp "$root/scripts/setup.sh" "$fresh/tmp/project/scripts/"
cp "$root/packaging/build-deps/control.in" "$fresh/tmp/project/packaging/build-deps/"
in_fresh "$fresh" useradd --create-home player
in_fresh "$fresh" chown -R player:player /tmp/project # the player's own copy
# shellcheck disable=SC2016 # the braces are dpkg-query's own field syntax
packages_there() { in_fresh "$fresh" dpkg-query -W -f='${Package} ${Status}\n' | grep ' installed$' | sort; }
metapackage=/tmp/project/build/build-deps/aquastrel-build-deps_1.$("$root/scripts/setup.sh" --list --game | sort -u | wc -l)_all.deb
line="  apt-get update && apt-get install -y --no-install-recommends $metapackage"
# Runs setup.sh as that user, without a terminal, or with "at a terminal" on one of its own
# (script(1)), where sudo may ask; says what is being tried (1), what it must say (2) and the
# status it must end with (3, by default 2, with the line to run as root last).
setup_as_player() {
    local status=0 command=(/tmp/project/scripts/setup.sh --game)
    [[ "$1" == *"at a terminal"* ]] && command=(script -qec "${command[*]}" /dev/null)
    setsid chroot --userspec=player:player "$fresh" env -i PATH=/usr/bin:/bin HOME=/home/player \
        "${command[@]}" </dev/null 2>&1 | tr -d '\r' >"$work/setup.out" || status=${PIPESTATUS[0]}
    [ "$status" -eq "${3:-2}" ] || fail "setup.sh $1 ended with status $status: $(cat "$work/setup.out")"
    [ -z "$2" ] || grep -qF "$2" "$work/setup.out" || fail "setup.sh $1 did not say \"$2\": $(cat "$work/setup.out")"
    [ -n "${3:-}" ] || [ "$(tail -n1 "$work/setup.out")" = "$line" ] ||
        fail "setup.sh $1 printed not the line to run as root: $(cat "$work/setup.out")"
}
setup_as_player "without sudo" "Neither root nor sudo is available."
in_fresh "$fresh" apt-get install -y -qq --no-install-recommends sudo >"$work/sudo.log" 2>&1 ||
    fail "apt-get install sudo in the fresh root: $(tail -n 20 "$work/sudo.log")"
# What the scripts' removal command must bring the root back to.
packages_before=$(packages_there)
setup_as_player "as no sudoer" "sudo cannot be used here without a password"
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$fresh/dev/pts"
setup_as_player "as no sudoer at a terminal" "sudo cannot be used here by player"
umount "$fresh/dev/pts"
[ "$(packages_there)" = "$packages_before" ] || fail "setup.sh installed packages where it could not"

step "apt-get install in the fresh root"
cp "$deb" "$fresh/tmp/"
archives() { cat "$fresh"/var/cache/apt/archives/*.deb 2>/dev/null | wc -c; }
fetched_before=$(archives)
in_fresh "$fresh" apt-get install -y -qq "/tmp/$(basename "$deb")" >"$work/fresh-apt.log" 2>&1 ||
    fail "apt-get in the fresh root: $(tail -n 20 "$work/fresh-apt.log")"
# What "apt install ./…deb" brings to a fresh system besides the package (docs/packaging.md).
mapfile -t brought < <(comm -13 <(echo "$packages_before") <(packages_there) | cut -d' ' -f1 |
    grep -vx aquastrel)
# shellcheck disable=SC2016 # the braces are dpkg-query's own field syntax
installed_kib=$(in_fresh "$fresh" dpkg-query -W -f='${Installed-Size}\n' "${brought[@]}" |
    awk '{ kib += $1 } END { print kib }')
echo "the package brought ${#brought[@]} packages: $((($(archives) - fetched_before) / 1000000)) MB" \
    "downloaded, $((installed_kib / 1024)) MiB installed"
# Qt's Wayland plugin comes with the game, so that a Wayland desktop gets the same window
# whatever else is installed (docs/desktops.md).
dpkg-deb -f "$deb" Depends | grep -qE '(^|, )qt6-wayland(,|$| )' ||
    fail "the package does not depend on qt6-wayland"
fonts=$(dpkg-deb -f "$deb" Depends | grep -oE '\bfonts-[a-z0-9.+-]+' || true)
[ -n "$fonts" ] || fail "the package depends on no fonts"
for font in $fonts; do
    # shellcheck disable=SC2016 # the braces are dpkg-query's own field syntax
    in_fresh "$fresh" dpkg-query -W -f='${Status}' "$font" 2>/dev/null | grep -q 'install ok installed' ||
        fail "installing the package in the fresh root did not bring $font"
done

# The caption test of the development build, on the fonts and font configuration of that root.
captions="$root/build/dev/tests/caption_tests"
if [ ! -x "$captions" ]; then
    "$root/scripts/setup.sh"
    cmake -S "$root" --preset dev >/dev/null
    cmake --build "$root/build/dev" --target caption_tests >/dev/null
fi
mkdir "$work/home"
HOME="$work/home" XDG_CONFIG_HOME="$work/home" XDG_CACHE_HOME="$work/home" \
    FONTCONFIG_SYSROOT="$fresh" QT_QPA_PLATFORM=offscreen "$captions" >"$work/captions.log" 2>&1 ||
    fail "with the fonts of the fresh root: $(grep -A4 Failure "$work/captions.log")"

# The placement stage, drawn by the game installed in the root and by the same program here
# with the root's fonts (the configuration the caption test measured): the same pixels.
# Starts PROGRAM..., presses "OK" of the settings and saves the window to PNG.
placement() {
    local png=$1 window before shot last="" tries
    shift
    "$@" >>"$fresh_dir/game.log" 2>&1 &
    game=$!
    for tries in $(seq 100); do
        window=$(xdotool search --onlyvisible --classname aquastrel 2>/dev/null | head -n1) || true
        [ -n "$window" ] && break
        kill -0 "$game" 2>/dev/null || fail "the game ended: $(cat "$fresh_dir/game.log")"
        sleep 0.1
    done
    [ -n "$window" ] || fail "the game shows no window after 10 s"
    eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y, WIDTH, HEIGHT
    # The settings stage, once painted: more than one colour.
    before="$work/before.png"
    for tries in $(seq 50); do
        import -window "$window" "$before"
        [ "$(identify -format %k "$before")" -gt 1 ] && break
        sleep 0.1
    done
    # "OK" at (354, 247) of the client area, which lies below the menu bar
    # shellcheck disable=SC2153 # X, Y and HEIGHT come from the geometry above
    xdotool mousemove $((X + 354)) $((Y + HEIGHT - 333 + 247)) click 1 mousemove 0 0
    # Until the picture has changed and holds still.
    for tries in $(seq 50); do
        shot="$work/shot-$tries.png"
        import -window "$window" "$shot"
        if ! compare -metric AE "$shot" "$before" null: 2>/dev/null &&
            [ -n "$last" ] && compare -metric AE "$shot" "$last" null: 2>/dev/null; then
            break
        fi
        last=$shot
        sleep 0.1
    done
    mv "$shot" "$png"
    kill "$game"
    wait "$game" 2>/dev/null || true
    game=
    # Until the server has let its windows go.
    for tries in $(seq 50); do
        xdotool search --classname aquastrel >/dev/null 2>&1 || break
        sleep 0.1
    done
}
: >"$fresh_dir/game.log"
mkdir "$fresh/tmp/player"
# (chroot itself, not a function, so that the process killed is the game's)
placement "$fresh_dir/placement.png" chroot "$fresh" env -i DISPLAY="$DISPLAY" HOME=/tmp/player \
    LANG=C.UTF-8 sh -c 'cd /tmp/player && exec /usr/games/aquastrel'
placement "$fresh_dir/placement-here.png" env -i DISPLAY="$DISPLAY" HOME="$work/home" LANG=C.UTF-8 \
    FONTCONFIG_SYSROOT="$fresh" "$build/ui/aquastrel"
differ=$(compare -metric AE "$fresh_dir/placement.png" "$fresh_dir/placement-here.png" null: 2>&1) ||
    fail "the game in the fresh root draws the placement stage otherwise ($differ pixels" \
        "differ): compare $fresh_dir/placement.png with the same stage drawn here"
step "the line to run as root, in the fresh root"
# The admin runs the line setup.sh printed for the player, after which setup.sh finds nothing
# missing.
in_fresh "$fresh" sh -c "$line" >"$work/admin.log" 2>&1 ||
    fail "the line to run as root failed: $(tail -n 20 "$work/admin.log")"
setup_as_player "after the line was run as root" "" 0
[ ! -s "$work/setup.out" ] || fail "setup.sh after the line run as root said: $(cat "$work/setup.out")"

step "scripts/play.sh and cmake --install in the fresh root"
# A newcomer's way: the game built with what scripts/play.sh installs (no desktop here, so it
# stops after the build), then installed under a prefix of its own, icons and manual pages too.
mkdir "$fresh/tmp/newcomer"
tar -C "$root" --exclude=./build --exclude=./.git -c . | tar -C "$fresh/tmp/newcomer" -x
status=0
in_fresh "$fresh" sh -c 'cd /tmp/newcomer && exec scripts/play.sh' >"$work/play.log" 2>&1 || status=$?
if [ "$status" -ne 1 ] || ! grep -q 'The game needs a desktop' "$work/play.log"; then
    fail "scripts/play.sh in the fresh root ended with status $status: $(tail -n 20 "$work/play.log")"
fi
in_fresh "$fresh" cmake --install /tmp/newcomer/build/release --prefix /tmp/newcomer-prefix \
    >"$work/install.log" 2>&1 || fail "cmake --install after scripts/play.sh: $(tail -n 20 "$work/install.log")"
for file in bin/aquastrel share/icons/hicolor/256x256/apps/$app_id.png \
    share/icons/hicolor/scalable/apps/$app_id.svg share/man/man6/aquastrel.6.gz; do
    [ -s "$fresh/tmp/newcomer-prefix/$file" ] || fail "cmake --install after scripts/play.sh left out $file"
done

step "removing what the scripts installed, in the fresh root"
# A sudoer's run installs one package more through sudo; then the removal command of the README,
# through sudo, and the package's own purge leave the packages there were before the scripts.
in_fresh "$fresh" useradd --create-home builder
echo 'builder ALL=(ALL) NOPASSWD:ALL' >"$fresh/etc/sudoers.d/builder"
chmod 440 "$fresh/etc/sudoers.d/builder"
cp -r "$fresh/tmp/project" "$fresh/home/builder/project"
in_fresh "$fresh" chown -R builder:builder /home/builder/project
as_builder() {
    chroot --userspec=builder:builder "$fresh" env -i PATH=/usr/bin:/bin HOME=/home/builder "$@"
}
as_builder /home/builder/project/scripts/setup.sh --only tree >"$work/sudoer.log" 2>&1 ||
    fail "setup.sh as a sudoer: $(tail -n 20 "$work/sudoer.log")"
in_fresh "$fresh" test -x /usr/bin/tree || fail "setup.sh as a sudoer did not install tree"
in_fresh "$fresh" apt-get purge -y -qq --autoremove aquastrel >"$work/purge.log" 2>&1 ||
    fail "purging the package in the fresh root: $(tail -n 20 "$work/purge.log")"
as_builder sudo apt-get purge -y -qq --autoremove -o APT::AutoRemove::SuggestsImportant=false \
    aquastrel-build-deps >>"$work/purge.log" 2>&1 ||
    fail "the removal command failed: $(tail -n 20 "$work/purge.log")"
packages_after=$(packages_there)
[ "$packages_after" = "$packages_before" ] || fail "after the removal command the packages differ" \
    "from those before the scripts ran: $(diff <(echo "$packages_before") <(echo "$packages_after"))"
drop_fresh_root "$fresh"
echo "package checks passed"

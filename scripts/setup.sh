#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building and testing Аквастрел needs, where they are missing;
# with "--game" first, only those that building, installing and playing the game needs
# (scripts/play.sh); with "--only" first, only the packages named after it
# (scripts/test-windows.sh). Extra package names may be given as arguments. With "--list" before
# all that, it prints the packages, one a line, and installs nothing.
# It installs them through a metapackage of its own, aquastrel-build-deps (made with dpkg-deb
# from packaging/build-deps/control.in), which depends on every package the scripts asked for,
# this time and before; apt counts what it brings in as installed automatically, so
#   apt-get purge --autoremove -o APT::AutoRemove::SuggestsImportant=false aquastrel-build-deps
# removes all of that again (the option: see the README). As root it runs apt-get directly, otherwise through sudo where that
# works; where it does not (no sudo, no sudoer, a password and no terminal to ask it in) it says
# why, prints the exact command to run as root and exits with status 2.
set -euo pipefail

game_packages=(
    cmake ninja-build g++ pkg-config libboost-dev
    qt6-base-dev qt6-qpa-plugins libgl-dev fonts-dejavu-core
    # the Wayland plugin, which the package depends on: the same platform the package gives
    qt6-wayland
    # the icon renderer, so that the game can be installed with "cmake --install"
    qt6-svg-dev
    # the faces the window was laid out for, as its package depends on them
    fonts-liberation2
    # the toolkit's own texts in Russian (file dialogs, context menus)
    qt6-translations-l10n
)
# The tests, the benchmarks and the fuzz targets.
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    # the format hook's test: a scratch repository checked by clang-format
    git clang-format
    # the shell scripts' linter
    shellcheck
    # the Python scripts' linter (scripts/check-python.sh)
    flake8
    # the screen-reader tests: a virtual X server, a D-Bus session and the accessibility bus,
    # and Orca with speech-dispatcher (its dummy module plays through libao's plugin), xdotool
    xvfb dbus at-spi2-core python3-pyatspi
    orca speech-dispatcher speech-dispatcher-audio-plugins xdotool util-linux
    # the Russian session builds its locale from these sources (localedef)
    locales
    # the window under X11 (its Motif hints read with xprop) and under Wayland (Weston, headless)
    x11-utils weston
    # the window under GNOME's compositor, headless, its keys through its remote desktop service
    # (40 MB to fetch, 39 packages, about 200 MB installed; the test skips without it), and
    # KDE's on its virtual backend (39 MB, 140 packages with KDE Frameworks on Qt 5, 178 MB)
    mutter kwin-wayland
)

list_only=
if [ "${1:-}" = --list ]; then
    list_only=1
    shift
fi
packages=("${game_packages[@]}")
if [ "${1:-}" = --game ]; then
    shift
elif [ "${1:-}" = --only ]; then
    packages=()
    shift
else
    packages+=("${test_packages[@]}")
fi
packages+=("$@")
if [ -n "$list_only" ]; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

export DEBIAN_FRONTEND=noninteractive
# Another package manager (unattended upgrades, a software centre) may hold the package
# database: this waits up to ten minutes for it, and says so.
wait_lock=(-o DPkg::Lock::Timeout=600)
lock_holder() {
    local lock inode
    for lock in /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock; do
        inode=$(stat -c %i "$lock" 2>/dev/null) || continue
        awk -v inode="$inode" '{ split($6, id, ":"); if (id[3] == inode) { print $5; exit } }' \
            /proc/locks 2>/dev/null
    done | head -n1
}
# Runs an apt command once no other process holds the locks, polling for up to ten minutes;
# apt's own timeout covers a lock taken in between.
run_apt() {
    local holder waited=0
    while holder=$(lock_holder) && [ -n "$holder" ] && [ $waited -lt 600 ]; do
        [ $waited -eq 0 ] && echo "Waiting for another package manager to finish (process" \
            "$holder, $(cat "/proc/$holder/comm" 2>/dev/null || echo unknown)); up to 10 minutes"
        sleep 2
        waited=$((waited + 2))
    done
    "$@"
}
# Makes the metapackage, $deb: everything asked for now and by earlier runs (the Depends of the
# one installed), with a version that grows with its list, so that apt takes each new one as an
# upgrade. Made just before it is installed, so that it holds what another run installed
# meanwhile.
root=$(cd "$(dirname "$0")/.." && pwd)
metapackage=aquastrel-build-deps
make_metapackage() {
    local before depends list work
    # shellcheck disable=SC2016 # the braces are dpkg-query's own field syntax
    before=$({ dpkg-query -W -f='${Status}\t${Depends}\n' "$metapackage" 2>/dev/null || true; } |
        sed -n 's/^install ok installed\t//p' | tr -d ' ' | tr ',' '\n')
    mapfile -t depends < <(printf '%s\n' "${packages[@]}" "$before" | sed '/^$/d' | sort -u)
    work=$root/build/build-deps
    if ! mkdir -p "$work" 2>/dev/null || [ ! -w "$work" ]; then
        work=$(mktemp -d "${TMPDIR:-/tmp}/aquastrel-build-deps.XXXXXX")
    fi
    deb=$work/${metapackage}_1.${#depends[@]}_all.deb
    rm -rf "$work/tree"
    mkdir -p "$work/tree/DEBIAN"
    list=$(printf '%s, ' "${depends[@]}")
    sed -e "s/@VERSION@/1.${#depends[@]}/" -e "s/@DEPENDS@/${list%, }/" \
        "$root/packaging/build-deps/control.in" >"$work/tree/DEBIAN/control"
    dpkg-deb --root-owner-group -Zxz --build "$work/tree" "$deb" >/dev/null
    rm -rf "$work/tree"
    chmod -R a+rX "$work" 2>/dev/null || true # apt reads it as its own user
}

# The line a user who may not use sudo here would run as root.
refuse() {
    make_metapackage
    echo "$* Install the packages (${missing[*]}) as root with:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends $(printf '%q' "$deb")" >&2
    exit 2
}
apt=(apt-get)
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || refuse "Neither root nor sudo is available."
    # sudo without a question first; at a terminal it may ask for the password once, and there
    # it also tells a user who is no sudoer.
    if ! sudo -n true 2>/dev/null; then
        (: </dev/tty) 2>/dev/null || refuse "sudo cannot be used here without a password, and there is no" \
            "terminal to ask for one (or $(id -un) is no sudoer)."
        sudo -v || refuse "sudo cannot be used here by $(id -un): no sudoer, or no password given."
    fi
    apt=(sudo DEBIAN_FRONTEND=noninteractive apt-get)
fi
echo "Installing missing packages: ${missing[*]} (through $metapackage; the README's" \
    "\"Removing what the scripts installed\" removes them again)"
run_apt "${apt[@]}" "${wait_lock[@]}" update -qq
make_metapackage
# dpkg's "Reading database" progress goes, its other messages stay.
run_apt "${apt[@]}" "${wait_lock[@]}" install -y -qq --no-install-recommends \
    -o Dpkg::Use-Pty=0 "$deb" | grep -v '^(Reading database' || true
for p in "$metapackage" "${missing[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || {
        echo "apt-get did not install $p (through $deb); run this again" >&2
        exit 1
    }
done

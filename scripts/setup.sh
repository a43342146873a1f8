#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building and testing Аквастрел needs, where they are missing;
# with "--game" first, only those that building and playing the game needs (scripts/play.sh).
# As root it runs apt-get directly, otherwise through sudo; with neither it prints the exact
# command to run and stops. Extra package names may be given as arguments.
set -euo pipefail

game_packages=(
    cmake ninja-build g++ pkg-config libboost-dev
    qt6-base-dev qt6-qpa-plugins libgl-dev fonts-dejavu-core
)
# The tests, the benchmarks, the fuzz targets and the icon renderer of the installable game.
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev qt6-svg-dev
    clang libclang-rt-14-dev
    # the format hook's test: a scratch repository checked by clang-format
    git clang-format
    # the screen-reader test: a virtual X server, a D-Bus session and the accessibility bus
    xvfb dbus at-spi2-core python3-pyatspi
)

packages=("${game_packages[@]}")
if [ "${1:-}" = --game ]; then
    shift
else
    packages+=("${test_packages[@]}")
fi
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
elif command -v sudo >/dev/null 2>&1; then
    sudo apt-get update -qq
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "Neither root nor sudo is available. Install the packages with:" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
fi

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the release configuration in a folder of its own, build/package/release, and makes the
# Debian package of the game with CPack: build/package/aquastrel_<version>-<revision>_amd64.deb.
# Prints the package's sizes (the figures of docs/measurements.md), then its path last.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --game dpkg-dev file
out="$root/build/package"
build="$out/release"
# Debian keeps the programs of the games section in /usr/games. That setting stays in this
# folder's cache alone: build/release installs to bin/ as before.
cmake -S "$root" --preset release -B "$build" -DAQUASTREL_INSTALL_BINDIR=games >/dev/null
cmake --build "$build"
rm -f "$out"/aquastrel_*.deb
# Every file dated at the newest changelog entry, as Debian's reproducible builds do: the same
# sources give the same package, byte for byte, and so the same size.
trailer=$(sed -n 's/^ -- .*>  //p' "$root/packaging/changelog.Debian" | head -n1)
SOURCE_DATE_EPOCH=$(date -d "$trailer" +%s)
export SOURCE_DATE_EPOCH
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/aquastrel_*.deb)

# 1234567 -> 1,234,567
grouped() { sed -e ':a' -e 's/\B[0-9]\{3\}\>/,&/' -e 'ta' <<<"$1"; }
# The size of one file of the package in KiB, rounded up as dpkg counts.
kib_of() {
    dpkg-deb -c "$deb" | awk -v path="./usr/$1" '$6 == path { print int(($3 + 1023) / 1024) }'
}
echo "Sizes of $(basename "$deb"): the package is $(grouped "$(stat -c %s "$deb")") bytes;" \
    "installed it takes $(dpkg-deb -f "$deb" Installed-Size) KiB (its Installed-Size), of which" \
    "the program is $(kib_of games/aquastrel) KiB and the licence text" \
    "$(kib_of share/doc/aquastrel/LICENSE) KiB"
echo "$deb"

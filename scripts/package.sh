#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the release configuration and makes the Debian package of the game with CPack:
# build/package/aquastrel_<version>-<revision>_amd64.deb. Prints the package's path last.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --game qt6-svg-dev dpkg-dev file
# Debian keeps the programs of the games section in /usr/games.
cmake -S "$root" --preset release -DAQUASTREL_INSTALL_BINDIR=games >/dev/null
cmake --build "$root/build/release"
out="$root/build/package"
rm -f "$out"/aquastrel_*.deb
(cd "$root/build/release" && cpack -G DEB -B "$out" >/dev/null)
ls "$out"/aquastrel_*.deb

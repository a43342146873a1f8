#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the game in release mode and starts it. The statistics file
# "f1.stt" is kept in the directory this script is started from.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --game
cmake -S "$root" --preset release >/dev/null
cmake --build "$root/build/release" --target aquastrel
exec "$root/build/release/ui/aquastrel" "$@"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Windows build's caption test under Wine with Qt's own Windows platform, on a virtual
# X server, with only the fonts of the given Debian packages (Wine takes the Linux fonts through
# the font configuration that run.sh makes):
#   tests/captions/run-windows.sh cmake/run-under-wine.sh caption_tests.exe PACKAGE...
# Wine's prefix is a fresh one of its own: a prefix whose desktop was started without a display
# (the other tests run without one) makes no windows on it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$1 program=$2
shift 2
scratch=$(mktemp -d)
xvfb=
trap '"$wine_run" "$scratch/wine-prefix" --stop; [ -z "$xvfb" ] || kill "$xvfb"; rm -rf "$scratch"' EXIT
# shellcheck source=scripts/xvfb.sh
. "$here/../../scripts/xvfb.sh"
start_xvfb "$scratch"
printf '#!/bin/sh\nAQUASTREL_WINE_DISPLAY=%s exec %q %q %q\n' "$DISPLAY" "$wine_run" \
    "$scratch/wine-prefix" "$program" >"$scratch/launch"
chmod +x "$scratch/launch"
AQUASTREL_CAPTIONS_PLATFORM=windows "$here/run.sh" "$scratch/launch" "$@"

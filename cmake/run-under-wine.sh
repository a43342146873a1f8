#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Usage: run-under-wine.sh PREFIX PROGRAM.exe [ARGUMENTS...]
#        run-under-wine.sh PREFIX --start | --stop
# Runs a Windows program under Wine in the given prefix: quietly, without a display (unless
# AQUASTREL_WINE_DISPLAY names one) and without offering to install Mono or Gecko; the exit
# status is the program's. The emulator of the mingw build (cmake/mingw-w64-x86_64.cmake). --start keeps Wine up until --stop, which ends every
# Wine process of the prefix; without them, Wine ends three seconds after its last program.
set -eu
mkdir -p "$1"
prefix=$(cd "$1" && pwd) # Wine takes only an absolute one
shift
export WINEPREFIX="$prefix"
export WINEDEBUG=-all
# AQUASTREL_WINE_DLL_OVERRIDES adds the caller's load orders (a native DLL for one program).
export WINEDLLOVERRIDES="mscoree,mshtml=${AQUASTREL_WINE_DLL_OVERRIDES:+;$AQUASTREL_WINE_DLL_OVERRIDES}"
# No display, unless AQUASTREL_WINE_DISPLAY names one for the program's windows.
unset DISPLAY WAYLAND_DISPLAY
if [ -n "${AQUASTREL_WINE_DISPLAY:-}" ]; then
    export DISPLAY="$AQUASTREL_WINE_DISPLAY"
fi
# Wine keeps Qt's variables (QT_*) from its programs unless they come as WINEQT_*.
for name in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
    eval "export WINE$name=\"\$$name\""
done
wine=wine
if command -v wine64 >/dev/null 2>&1; then
    wine=wine64
fi

if [ "${1:-}" = --stop ]; then
    wineserver -k 2>/dev/null || true
    exec wineserver -w
fi

# The prefix is made once, by one caller at a time (tests start in parallel), and takes some
# seconds. wineboot returns before the prefix is done: the server ends only after that.
if [ ! -e "$prefix/.ready" ]; then
    # shellcheck disable=SC2016 # expanded by the inner shell
    flock -o "$prefix/.lock" sh -c '[ -e "$WINEPREFIX/.ready" ] ||
        { "$1" wineboot --init && wineserver -w && touch "$WINEPREFIX/.ready"; }' sh "$wine" \
        </dev/null >/dev/null 2>&1
fi

# Wine's server and its background programs, started by whichever program comes first, would
# keep that program's output open until they end, and CTest would wait for them. So when none
# runs they are started here, apart from any output, with a program that ends at once (the
# server refuses to start when one runs already). The lock is not handed down to them.
persist=3
[ "${1:-}" = --start ] && persist=
# shellcheck disable=SC2016 # expanded by the inner shell
flock -o "$prefix/.lock" sh -c 'wineserver -p$2 && "$1" cmd /c exit || true' sh "$wine" "$persist" \
    </dev/null >/dev/null 2>&1
[ "${1:-}" = --start ] && exit 0
exec "$wine" "$@"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Usage: wine-as-user.sh PROGRAM.exe [ARGUMENTS...]
# Runs a Windows test program under Wine as the unprivileged user 65534, in a Wine prefix of that
# user's own (Wine runs only in a prefix its user owns), so that file permissions stop it as they
# stop a player: run as root, Wine lets every file and folder through. Needs root to switch
# users. The folder it works in is made anew and removed at the end, with that user's Wine ended.
# The exit status is the program's.
set -euo pipefail
if [ "$(id -u)" != 0 ]; then
    echo "wine-as-user: needs root to act as another user" >&2
    exit 2
fi
program=$1
shift
home=$(mktemp -d)
chmod 755 "$home"
cp "$program" "$home/"
chown -R 65534:65534 "$home"
as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups env -i PATH=/usr/bin:/bin
    LANG=C.UTF-8 HOME="$home" WINEPREFIX="$home/prefix" WINEDEBUG=-all
    WINEDLLOVERRIDES="mscoree,mshtml=")
cleanup() {
    "${as_user[@]}" wineserver -k 2>/dev/null || true
    "${as_user[@]}" wineserver -w 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT
# The prefix is made first; wineboot returns before it is done, the server ends only after.
"${as_user[@]}" sh -c 'wine wineboot --init && wineserver -w' </dev/null >/dev/null 2>&1
cd "$home"
"${as_user[@]}" wine "$home/$(basename "$program")" "$@" </dev/null

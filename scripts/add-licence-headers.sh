#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Adds the licence line to every file that scripts/check-licence-headers.sh finds without it:
# as a "//" comment in C++ and a "#" comment elsewhere, first in the file or right after a
# shebang line. Running it again changes nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
line='SPDX-License-Identifier: GPL-3.0-or-later'

mapfile -t files < <(scripts/check-licence-headers.sh 2>/dev/null || true)
for file in "${files[@]}"; do
    case "$file" in
        *.cpp | *.h) comment="// $line" ;;
        *) comment="# $line" ;;
    esac
    tmp=$(mktemp)
    if head -c 2 -- "$file" | grep -q '^#!'; then
        { head -n 1 -- "$file"; echo "$comment"; tail -n +2 -- "$file"; } >"$tmp"
    else
        { echo "$comment"; cat -- "$file"; } >"$tmp"
    fi
    cat "$tmp" >"$file" # keeps the file's mode
    rm -f "$tmp"
    echo "added: $file"
done

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a tracked C++ source, script or CMake file lacks the licence line within its first
# lines, printing each such file on its own line on standard output and a summary on standard
# error. With --fix it adds the line to each of them instead, as a "//" comment in C++ and a "#"
# comment elsewhere, first in the file or right after a shebang line; running it again then
# finds nothing.
#   scripts/check-licence-headers.sh [--fix]
set -euo pipefail
case "${1:-}" in
    "") fix=false ;;
    --fix) fix=true ;;
    *)
        echo "usage: $0 [--fix]" >&2
        exit 2
        ;;
esac
cd "$(dirname "$0")/.."
line='SPDX-License-Identifier: GPL-3.0-or-later'
head_lines=5

add_line() {
    local file=$1 comment tmp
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
}

missing=0
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue
    case "$file" in
        *.cpp | *.h | *.sh | *.py | *.cmake | CMakeLists.txt | */CMakeLists.txt) ;;
        *) head -c 2 -- "$file" | grep -q '^#!' || continue ;; # other scripts by their shebang
    esac
    head -n "$head_lines" -- "$file" | grep -qF "$line" && continue
    if $fix; then
        add_line "$file"
        echo "added: $file"
    else
        echo "$file"
        missing=$((missing + 1))
    fi
done < <(git ls-files -z)

if [ "$missing" -gt 0 ]; then
    echo "$missing file(s) above lack \"$line\" in their first $head_lines lines;" \
        "$0 --fix adds it" >&2
    exit 1
fi

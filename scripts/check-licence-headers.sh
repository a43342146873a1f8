#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a tracked C++ source, script or CMake file lacks the licence line within its first
# lines. Prints each such file on its own line on standard output (scripts/add-licence-headers.sh
# reads that list), and a summary on standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
line='SPDX-License-Identifier: GPL-3.0-or-later'
head_lines=5

missing=0
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue
    case "$file" in
        *.cpp | *.h | *.sh | *.py | *.cmake | CMakeLists.txt | */CMakeLists.txt) ;;
        *) head -c 2 -- "$file" | grep -q '^#!' || continue ;; # other scripts by their shebang
    esac
    if ! head -n "$head_lines" -- "$file" | grep -qF "$line"; then
        echo "$file"
        missing=$((missing + 1))
    fi
done < <(git ls-files -z)

if [ "$missing" -gt 0 ]; then
    echo "$missing file(s) above lack \"$line\" in their first $head_lines lines;" \
        "scripts/add-licence-headers.sh adds it" >&2
    exit 1
fi

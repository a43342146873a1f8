#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs flake8 (pyflakes and pycodestyle, set up in .flake8) over every tracked Python file: the
# *.py files and any other whose first line starts it with Python. Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --only flake8
files=()
while IFS= read -r file; do
    case "$file" in
        *.py) files+=("$file") ;;
        *) [ -f "$file" ] && head -n1 -- "$file" | grep -Eq '^#!.*python' && files+=("$file") ;;
    esac
done < <(git ls-files)
# flake8 without files would read the whole folder, build trees and all.
[ ${#files[@]} -eq 0 ] || flake8 "${files[@]}"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes scripts/pre-commit this clone's pre-commit hook (a link, so that it stays current), so
# that a commit of badly formatted C++ is refused before it reaches CI's format check.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
hooks=$(git -C "$root" rev-parse --path-format=absolute --git-path hooks)
mkdir -p "$hooks"
if [ -e "$hooks/pre-commit" ] && [ "$(realpath "$hooks/pre-commit")" != "$root/scripts/pre-commit" ]; then
    echo "install-hooks: $hooks/pre-commit exists; left as it is" >&2
    exit 1
fi
ln -sf "$root/scripts/pre-commit" "$hooks/pre-commit"
echo "installed $hooks/pre-commit"

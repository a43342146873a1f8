#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes git run this clone's hooks from scripts/ (core.hooksPath), so that scripts/pre-commit
# refuses a commit of badly formatted C++ before it reaches CI's format check. The path is
# relative, so every worktree of the clone runs the hooks of its own checkout.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
current=$(git -C "$root" config --get core.hooksPath || true)
if [ -n "$current" ] && [ "$current" != scripts ]; then
    echo "install-hooks: core.hooksPath is already $current; left as it is" >&2
    exit 1
fi
git -C "$root" config core.hooksPath scripts
echo "install-hooks: git runs the hooks in scripts/ (core.hooksPath = scripts)"

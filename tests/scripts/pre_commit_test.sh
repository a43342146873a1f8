#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The pre-commit hook in a scratch repository with the project's .clang-format and a copy of its
# hook scripts, installed by scripts/install-hooks.sh: it refuses a commit whose staged C++ is
# badly formatted and names the file, and it judges the staged text, not what lies in the
# working tree.
#   pre_commit_test.sh PROJECT_ROOT
set -euo pipefail
root=$(realpath "$1")
# shellcheck source=tests/scripts/scratch_repo.sh
source "$(dirname "$0")/scratch_repo.sh"
cp "$root/.clang-format" .
git add .clang-format
git commit -q -m "the style"
base=$(git rev-parse HEAD)
mkdir scripts
cp "$root/scripts/install-hooks.sh" "$root/scripts/pre-commit" "$root/scripts/check-format.sh" scripts/
scripts/install-hooks.sh >/dev/null
[ "$(git config core.hooksPath)" = scripts ] || { echo "FAIL install-hooks.sh left core.hooksPath unset"; exit 1; }

good=$'int Twice(int x) {\n    return 2 * x;\n}\n'
bad=$'int Twice(int x){return 2*x;}\n'
failures=0
# Each case: a name, what is staged, what the working tree holds afterwards, the outcome.
check() {
    local name=$1 staged=$2 tree=$3 expected=$4 output status=0
    printf '%s' "$staged" >twice.cpp
    git add twice.cpp
    printf '%s' "$tree" >twice.cpp
    output=$(git commit -q -m "$name" 2>&1) || status=$?
    if [ "$expected" = refused ]; then
        if [ "$status" -eq 0 ] || ! grep -q 'twice.cpp' <<<"$output"; then
            echo "FAIL $name: expected a refusal naming twice.cpp, got status $status: $output"
            failures=$((failures + 1))
        fi
    elif [ "$status" -ne 0 ]; then
        echo "FAIL $name: expected the commit, got status $status: $output"
        failures=$((failures + 1))
    fi
    git reset -q --hard "$base"
}
check "badly formatted staged" "$bad" "$bad" refused
check "formatted staged" "$good" "$good" committed
check "formatted staged, bad in the tree" "$good" "$bad" committed
check "bad staged, fixed only in the tree" "$bad" "$good" refused
exit "$failures"

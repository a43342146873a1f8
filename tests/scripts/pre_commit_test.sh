#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The pre-commit hook in a scratch repository with the project's .clang-format and a copy of its
# hook scripts, installed as configuring installs it (cmake/git_hook.cmake): it refuses a commit
# whose staged C++ is badly formatted and names the file, and it judges the staged text, not
# what lies in the working tree. The installing leaves alone a folder that is no checkout's top
# and a clone with hooks of its own.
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
cp "$root/scripts/pre-commit" "$root/scripts/check-format.sh" scripts/
install_hook() { cmake -DSOURCE="$1" -P "$root/cmake/git_hook.cmake" >/dev/null; }

# Where it must not install: a folder outside any repository, a subfolder of one (an unpacked
# source inside another project), a clone with another hooks folder or hooks in git's own.
outside=$(mktemp -d)
trap 'rm -rf "$repo" "$outside"' EXIT
install_hook "$outside"
[ ! -e "$outside/.git" ] || { echo "FAIL installing made a repository outside git"; exit 1; }
install_hook "$repo/scripts"
[ -z "$(git config core.hooksPath)" ] || { echo "FAIL installed from a subfolder"; exit 1; }
git config core.hooksPath elsewhere
install_hook "$repo"
[ "$(git config core.hooksPath)" = elsewhere ] || { echo "FAIL replaced another hooksPath"; exit 1; }
git config --unset core.hooksPath
mkdir -p .git/hooks && printf '#!/bin/sh\n' >.git/hooks/pre-push
install_hook "$repo"
[ -z "$(git config core.hooksPath)" ] || { echo "FAIL silenced the clone's own hooks"; exit 1; }
rm .git/hooks/pre-push
install_hook "$repo"
[ "$(git config core.hooksPath)" = scripts ] || { echo "FAIL configuring left core.hooksPath unset"; exit 1; }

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

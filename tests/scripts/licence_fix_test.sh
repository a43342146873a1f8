#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The licence-line check in a scratch repository with a copy of the script: it names the files
# that lack the line, --fix adds it in each file's own comment form (after a shebang, keeping the
# file's mode), and afterwards the check passes and --fix changes nothing.
#   licence_fix_test.sh PROJECT_ROOT
set -euo pipefail
root=$(realpath "$1")
# shellcheck source=tests/scripts/scratch_repo.sh
source "$(dirname "$0")/scratch_repo.sh"
mkdir scripts
cp "$root/scripts/check-licence-headers.sh" scripts/
line='SPDX-License-Identifier: GPL-3.0-or-later'
printf 'int x;\n' >bare.cpp
printf '#!/bin/sh\necho hi\n' >tool
chmod 755 tool
printf 'notes\n' >notes.txt
printf '// %s\nint y;\n' "$line" >done.cpp
git add -A
failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

status=0
listed=$(scripts/check-licence-headers.sh 2>/dev/null) || status=$?
[ "$status" -eq 1 ] || fail "the check passed with files lacking the line"
[ "$listed" = $'bare.cpp\ntool' ] || fail "the check listed: $listed"

scripts/check-licence-headers.sh --fix >/dev/null
[ "$(cat bare.cpp)" = "// $line"$'\nint x;' ] || fail "C++ file after --fix: $(cat bare.cpp)"
[ "$(cat tool)" = $'#!/bin/sh\n'"# $line"$'\necho hi' ] || fail "script after --fix: $(cat tool)"
[ -x tool ] || fail "--fix dropped the script's mode"
[ "$(cat notes.txt)" = notes ] || fail "--fix touched a text file"

scripts/check-licence-headers.sh >/dev/null 2>&1 || fail "the check fails after --fix"
before=$(git diff)
scripts/check-licence-headers.sh --fix >/dev/null
[ "$(git diff)" = "$before" ] || fail "a second --fix changed files"
exit "$failures"

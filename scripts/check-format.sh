#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The format check: fails when C++ sources are not formatted with the project's .clang-format,
# and names them. CI runs it on the tree; the pre-commit hook runs it on what is staged.
#   scripts/check-format.sh            every tracked C++ file of the project, as in the working tree
#   scripts/check-format.sh --staged   the C++ files staged in the current repository, as staged
set -euo pipefail
case "${1:-}" in
    "") staged=false ;;
    --staged) staged=true ;;
    *)
        echo "usage: $0 [--staged]" >&2
        exit 2
        ;;
esac
if $staged; then
    top=$(git rev-parse --show-toplevel)
else
    top=$(cd "$(dirname "$0")/.." && pwd)
fi
cd "$top"
if ! command -v clang-format >/dev/null 2>&1; then
    echo "check-format: clang-format is not installed (scripts/setup.sh clang-format)" >&2
    # A missing tool does not hold up a commit; CI's check fails on it.
    if $staged; then exit 0; else exit 1; fi
fi

bad=()
if $staged; then
    # The staged text, not the working tree's: that is what the commit takes.
    while IFS= read -r -d '' file; do
        git show ":$file" |
            clang-format --style="file:$top/.clang-format" --assume-filename="$top/$file" \
                --dry-run -Werror || bad+=("$file")
    done < <(git diff --cached --name-only --diff-filter=ACMR -z -- '*.cpp' '*.h')
else
    mapfile -d '' -t files < <(git ls-files -z -- '*.cpp' '*.h')
    [ ${#files[@]} -eq 0 ] && exit 0
    # One run over all of them; its messages name the files.
    if ! report=$(clang-format --dry-run -Werror -- "${files[@]}" 2>&1); then
        printf '%s\n' "$report" >&2
        mapfile -t bad < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' <<<"$report" | sort -u)
        [ ${#bad[@]} -gt 0 ] || bad=("(see above)")
    fi
fi
[ ${#bad[@]} -eq 0 ] && exit 0
echo "check-format: not formatted with .clang-format: ${bad[*]}" >&2
if $staged; then
    echo "check-format: run clang-format -i on them and stage the result" >&2
else
    echo "check-format: run clang-format -i on them" >&2
fi
exit 1

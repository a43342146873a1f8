#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the documents without building anything:
#   scripts/check-docs.sh [FOLDER]   (FOLDER: a copy of the project, this one by default)
# - every link of README.md and docs/*.md to a file of the project names one that exists, and a
#   link to a heading ("file.md#heading") names a heading of that file;
# - a newcomer meets "How to play" within the README's first 60 lines;
# - the figures blocks say what docs/figures.txt holds (scripts/update-figures.sh writes both).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tree=$(cd "${1:-$root}" && pwd)
failed=0
fail() {
    echo "check-docs: $*" >&2
    failed=1
}

# The anchors of the headings of a Markdown file, as the forges make them: lower case, spaces to
# hyphens, other punctuation dropped.
anchors() {
    grep -E '^#{1,6} ' "$1" | sed -E -e 's/^#+ +//' -e 's/.*/\L&/' -e 's/[^[:alnum:] _-]//g' -e 's/ /-/g'
}

cd "$tree"
for doc in README.md docs/*.md; do
    folder=$(dirname "$doc")
    # Links of the form [text](target), outside code spans; addresses with a scheme are left out.
    # shellcheck disable=SC2016 # the backquotes below are Markdown's code spans, not a command
    while read -r target; do
        case "$target" in *://* | mailto:*) continue ;; esac
        file=${target%%#*}
        anchor=
        [ "$file" != "$target" ] && anchor=${target#*#}
        if [ -z "$file" ]; then
            path=$doc
        else
            path="$folder/$file"
        fi
        if [ ! -e "$path" ]; then
            fail "$doc links $target, and $path does not exist"
        elif [ -n "$anchor" ] && ! anchors "$path" | grep -qxF -- "$anchor"; then
            fail "$doc links $target, and $path has no heading of that anchor"
        fi
    done < <(sed -e 's/`[^`]*`//g' "$doc" | grep -oE '\]\([^) ]+\)' | sed -e 's/^](//' -e 's/)$//')
done

line=$(grep -nE '^## How to play$' README.md | head -n1 | cut -d: -f1)
if [ -z "$line" ]; then
    fail "README.md has no \"## How to play\""
elif [ "$line" -gt 60 ]; then
    fail "README.md reaches \"How to play\" only at line $line, not within its first 60"
fi

"$root/scripts/update-figures.sh" --tree "$tree" --check-text || failed=1
[ "$failed" -eq 0 ] && echo "the documents' links resolve, and they quote docs/figures.txt"
exit "$failed"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The documents' checks on a scratch copy of README.md, LICENSE and docs/: the project's own
# copy passes; a figure edited by hand, a figure that no longer matches what was measured, a
# dangling link or heading, and a README whose "How to play" comes too late each fail; writing
# the figures from a measurement puts them in the documents.
#   docs_check_test.sh PROJECT_ROOT
set -euo pipefail
root=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}
copy=$scratch/copy
fresh_copy() {
    rm -rf "$copy"
    mkdir -p "$copy"
    cp -r "$root/README.md" "$root/LICENSE" "$root/docs" "$copy/"
}
check_docs() { "$root/scripts/check-docs.sh" "$copy" >"$scratch/out" 2>&1; }
figures() { "$root/scripts/update-figures.sh" --tree "$copy" "$@" >"$scratch/out" 2>&1; }
# FILE with the figure NAME of docs/figures.txt set to VALUE.
with_figure() {
    awk -v name="$2" -v value="$3" '$1 == name { $2 = value } { print }' "$1" >"$1.new"
    mv "$1.new" "$1"
}

fresh_copy
check_docs || fail "the project's own documents: $(cat "$scratch/out")"
tests=$(awk '$1 == "tests" { print $2 }' "$copy/docs/figures.txt")

# Each edit of the documents must make the check fail: "file~sed script~what it breaks".
while IFS='~' read -r file edit what; do
    fresh_copy
    sed -i -e "$edit" "$copy/$file"
    check_docs && fail "the check passed with $what"
done <<EOF
docs/measurements.md~s/^| tests of the \`dev\` preset | $tests |/| tests of the \`dev\` preset | $((tests + 1)) |/~a test count edited by hand
README.md~/^<!-- figures:downloads:begin/{n;s/[0-9][0-9]* MB/1 MB/}~a download figure edited by hand
docs/figures.txt~s/^tests .*/tests $((tests + 1))/~a stored figure the documents do not quote
README.md~s|(docs/saves.md)|(docs/lost.md)|~a link to a missing file
README.md~s|(docs/accessibility.md)|(docs/accessibility.md#no-such-heading)|~a link to a missing heading
EOF
fresh_copy
{ seq 60 && cat "$root/README.md"; } >"$copy/README.md"
check_docs && fail 'the check passed with "How to play" after line 60'

# Measured figures against the stored ones: sizes and counts exactly, downloads within 10 %.
fresh_copy
stored="$copy/docs/figures.txt"
grep -v '^#' "$stored" >"$scratch/measured"
figures --check --measured "$scratch/measured" || fail "figures equal to the measured ones: $(cat "$scratch/out")"
while read -r mode name value verdict; do
    grep -v '^#' "$stored" >"$scratch/measured"
    [ "$value" = same ] || with_figure "$scratch/measured" "$name" \
        "$(awk -v name="$name" -v f="$value" '$1 == name { printf "%d", $2 * f }' "$stored")"
    result=passes
    args=("$mode")
    [ "$mode" = --check-downloads ] && args+=(none) # the root it would measure in
    figures "${args[@]}" --measured "$scratch/measured" || result=fails
    [ "$result" = "$verdict" ] || fail "$mode with $name at $value times the figure $result"
done <<EOF
--check tests 2 fails
--check package_bytes 1.001 fails
--check program_kib 2 fails
--check-downloads play_download_mb 1.05 passes
--check-downloads test_installed_mb 0.95 passes
--check-downloads play_download_mb 1.15 fails
--check-downloads test_packages 0.8 fails
EOF

# Writing from a measurement: the documents then quote it, and the check of the text passes.
grep -v '^#' "$stored" >"$scratch/measured"
with_figure "$scratch/measured" tests 999
with_figure "$scratch/measured" package_bytes 1234567
figures --measured "$scratch/measured" || fail "writing the figures: $(cat "$scratch/out")"
# shellcheck disable=SC2016 # the backquotes are the document's own
grep -qF '| tests of the `dev` preset | 999 |' "$copy/docs/measurements.md" ||
    fail "the written test count is not in docs/measurements.md"
grep -qF '1,234,567 bytes' "$copy/docs/measurements.md" ||
    fail "the written package size is not in docs/measurements.md"
check_docs || fail "the documents after writing the figures: $(cat "$scratch/out")"

[ "$failures" -eq 0 ] && echo "all cases passed"
exit "$failures"

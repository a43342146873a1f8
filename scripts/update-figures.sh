#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The figures the documents quote (test count, package sizes, downloads) are measured here and
# kept in docs/figures.txt; the blocks between "figures:…begin" and "figures:…end" in README.md
# and docs/measurements.md are written from that file alone.
#   scripts/update-figures.sh               measures the tests (ctest -N of build/dev) and the
#                                           package (scripts/package.sh) and rewrites the figures
#   scripts/update-figures.sh --downloads   also measures what scripts/play.sh and scripts/test.sh
#                                           download in a fresh Debian 12 root (root only)
#   scripts/update-figures.sh --check       measures the tests and the package and fails unless
#                                           the figures are exactly those, and the blocks are
#                                           what the figures write
#   scripts/update-figures.sh --check-downloads ROOT
#                                           fails unless what apt would download in ROOT, a fresh
#                                           root with its package lists, is within 10 % of the
#                                           figures (the archive moves with point releases)
#   scripts/update-figures.sh --bench       runs the benchmarks, the shots survey and the start-up
#                                           measurement (about two minutes) and writes their
#                                           figures into docs/measurements.md; timings move from
#                                           run to run, so nothing checks them against a later one
#   scripts/update-figures.sh --skips       runs the tests of build/dev as an ordinary user (as
#                                           root: as nobody) and writes the ones that skip, with
#                                           their own reasons, into docs/testing.md
#   scripts/update-figures.sh --check-text  fails unless the blocks are what the figures write
#                                           (measures nothing; scripts/check-docs.sh runs it)
# --measured FILE takes the measured "name value" lines from FILE instead of measuring, and
# --tree FOLDER works on the documents of another copy of the project (both for the tests).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tree=$root
mode="write"
downloads=
fresh=
measured=
tolerance=10 # per cent, for the downloads
while [ $# -gt 0 ]; do
    case "$1" in
    --downloads) downloads=1 ;;
    --bench) mode=bench ;;
    --skips) mode=skips ;;
    --check) mode=check ;;
    --check-text) mode=check-text ;;
    --check-downloads)
        mode=check-downloads
        fresh=$2
        shift
        ;;
    --measured)
        measured=$2
        shift
        ;;
    --tree)
        tree=$(cd "$2" && pwd)
        shift
        ;;
    *)
        echo "update-figures: unknown argument $1" >&2
        exit 2
        ;;
    esac
    shift
done
figures="$tree/docs/figures.txt"
# shellcheck source=scripts/fresh-root.sh
source "$root/scripts/fresh-root.sh"
work=$(mktemp -d)
cleanup() {
    [ -n "${own_root:-}" ] && drop_fresh_root "$own_root"
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "update-figures: $*" >&2
    exit 1
}

# The value of NAME in the "name value" lines of FILE.
value() { awk -v name="$2" '$1 == name { print $2; found = 1 } END { exit !found }' "$1" ||
    fail "$1 has no figure $2"; }

# The test count and the package's sizes, as "name value" lines.
measure_build() {
    [ -f "$root/build/dev/CMakeCache.txt" ] || cmake -S "$root" --preset dev >/dev/null
    cmake --build "$root/build/dev" >/dev/null
    echo "tests $(ctest --test-dir "$root/build/dev" -N | sed -n 's/^Total Tests: //p')"
    local sizes
    sizes=$("$root/scripts/package.sh" | grep '^Sizes of ') || fail "scripts/package.sh printed no sizes"
    sed -E -e 's/,//g' -e 's/^Sizes of ([^:]*): the package is ([0-9]+) bytes; installed it takes ([0-9]+) KiB .* the program is ([0-9]+) KiB and the licence text ([0-9]+) KiB.*/package \1\npackage_bytes \2\ninstalled_kib \3\nprogram_kib \4\nlicence_kib \5/' <<<"$sizes"
}

# What apt-get would fetch for scripts/play.sh ("play") and scripts/test.sh ("test") in the fresh
# root FOLDER: "<which>_packages", "<which>_download_mb" and "<which>_installed_mb" lines.
measure_downloads() {
    local folder=$1 which list out
    for which in play test; do
        if [ $which = play ]; then
            list=$("$root/scripts/setup.sh" --list --game)
        else
            list=$("$root/scripts/setup.sh" --list)
        fi
        # shellcheck disable=SC2086 # the list is one package name a word
        out=$(in_fresh "$folder" apt-get install --assume-no --no-install-recommends $list 2>&1 || true)
        awk -v which=$which '
            function mb(number, unit) {
                gsub(",", "", number)
                return number * (unit == "GB" ? 1000 : unit == "kB" ? 0.001 : unit == "B" ? 1e-6 : 1)
            }
            / newly installed/ { printf "%s_packages %d\n", which, $3 }
            /^Need to get / { printf "%s_download_mb %d\n", which, mb($4, $5) + 0.5 }
            /^After this operation, / { printf "%s_installed_mb %d\n", which, mb($4, $5) + 0.5 }
        ' <<<"$out"
    done >"$work/apt-sizes"
    [ "$(wc -l <"$work/apt-sizes")" -eq 6 ] || fail "apt-get printed no sizes in $folder: $out"
    cat "$work/apt-sizes"
}

# 1234567 -> 1,234,567
grouped() { sed -e ':a' -e 's/\B[0-9]\{3\}\>/,&/' -e 'ta' <<<"$1"; }
# 865 -> 865 MB, 1440 -> 1.44 GB
megabytes() { awk -v mb="$1" 'BEGIN { if (mb >= 1000) printf "%.2f GB", mb / 1000; else printf "%d MB", mb }'; }

# The blocks' text, from the figures in FILE.
downloads_block() {
    local f=$1
    fmt -w 98 <<EOF
On a fresh Debian 12 system \`scripts/play.sh\` downloads about $(megabytes "$(value "$f" play_download_mb)") of
packages ($(value "$f" play_packages) packages, $(megabytes "$(value "$f" play_installed_mb)") once installed: the compiler,
CMake, Qt 6 and the fonts); \`scripts/test.sh\` about $(megabytes "$(value "$f" test_download_mb)") ($(value "$f" test_packages)
packages, $(megabytes "$(value "$f" test_installed_mb)") installed, with the test tools).
EOF
}
measurements_block() {
    local f=$1
    cat <<EOF
| figure | value | measured by |
|---|---|---|
| tests of the \`dev\` preset | $(value "$f" tests) | \`ctest --preset dev -N\` |
| the package \`$(value "$f" package)\` (GCC 12.2, Release, stripped) | $(grouped "$(value "$f" package_bytes)") bytes | \`scripts/package.sh\` |
| installed (its Installed-Size) | $(value "$f" installed_kib) KiB | \`scripts/package.sh\` |
| of that, the program | $(value "$f" program_kib) KiB | \`scripts/package.sh\` |
| of that, the licence text | $(value "$f" licence_kib) KiB | \`scripts/package.sh\` |
| \`scripts/play.sh\` downloads in a fresh Debian 12 root | $(megabytes "$(value "$f" play_download_mb)"), $(value "$f" play_packages) packages, $(megabytes "$(value "$f" play_installed_mb)") installed | \`apt-get\` there |
| \`scripts/test.sh\` downloads in a fresh Debian 12 root | $(megabytes "$(value "$f" test_download_mb)"), $(value "$f" test_packages) packages, $(megabytes "$(value "$f" test_installed_mb)") installed | \`apt-get\` there |
EOF
}

# DOC with the block named NAME (the lines between its markers) replaced by the file CONTENT.
with_block() {
    local doc=$1 name=$2 content=$3
    if ! grep -q "<!-- figures:$name:begin" "$doc" ||
        ! grep -q "<!-- figures:$name:end -->" "$doc"; then
        fail "$doc lacks the markers of the figures block \"$name\""
    fi
    awk -v name="$name" -v content="$content" '
        index($0, "<!-- figures:" name ":begin") == 1 {
            print
            while ((getline line < content) > 0) print line
            skip = 1
            next
        }
        index($0, "<!-- figures:" name ":end -->") == 1 { skip = 0 }
        !skip
    ' "$doc"
}

# Writes (or, with "check", compares) the block NAME of DOC from the figures in FILE.
block() {
    local doc=$1 name=$2 f=$3 how=$4
    "${name}_block" "$f" >"$work/block"
    with_block "$tree/$doc" "$name" "$work/block" >"$work/new"
    if [ "$how" = check ]; then
        cmp -s "$work/new" "$tree/$doc" ||
            fail "the figures in $doc are not those of docs/figures.txt:" \
                "$(diff "$tree/$doc" "$work/new" || true)"
    elif ! cmp -s "$work/new" "$tree/$doc"; then
        cat "$work/new" >"$tree/$doc"
    fi
}

# Fails unless every figure named in NAMES is the same in the measured and the stored file,
# within TOLERANCE per cent.
compare() {
    local have=$1 want=$2 tolerance=$3 name measured stored
    shift 3
    for name in "$@"; do
        measured=$(value "$have" "$name")
        stored=$(value "$want" "$name")
        if [ "$tolerance" -eq 0 ]; then
            [ "$measured" = "$stored" ] && continue
        elif awk -v m="$measured" -v s="$stored" -v t="$tolerance" \
            'BEGIN { d = m - s; if (d < 0) d = -d; exit !(d * 100 <= t * s) }'; then
            continue
        fi
        fail "$name is $measured, but docs/figures.txt says $stored; run scripts/update-figures.sh" \
            "$([ "$tolerance" -ne 0 ] && echo "--downloads (as root)")" \
            "and commit what it writes"
    done
}
build_figures=(tests package package_bytes installed_kib program_kib licence_kib)
download_figures=(play_packages play_download_mb play_installed_mb test_packages test_download_mb
    test_installed_mb)

if [ "$mode" = check-downloads ]; then
    if [ -n "$measured" ]; then cp "$measured" "$work/measured"; else measure_downloads "$fresh" >"$work/measured"; fi
    compare "$work/measured" "$figures" "$tolerance" "${download_figures[@]}"
    echo "the download figures are within $tolerance % of what apt-get would fetch now"
    exit 0
fi
# The benchmarks' medians, the shots survey and the start-up pairs, as the block "bench".
bench_block() {
    local bin="$root/build/bench/bench" name
    echo "One run of \`scripts/update-figures.sh --bench\` on $(date -u +%Y-%m-%d):" \
        "$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1), $(nproc) cores," \
        "$(gcc --version | head -n1 | sed 's/ ([^)]*)//'), the \`bench\` preset (Release), load average" \
        "$(cut -d' ' -f1 /proc/loadavg) at the start."
    echo
    echo "| benchmark (median of 10 repetitions) | time |"
    echo "|---|---|"
    for name in model display opponent; do
        "$bin/${name}_bench" --benchmark_color=false 2>/dev/null
    done | awk '
        $1 ~ /_median$/ {
            name = $1
            sub(/\/repeats:[0-9]+_median$/, "", name)
            us = $2 * ($3 == "ns" ? 0.001 : $3 == "ms" ? 1000 : $3 == "s" ? 1e6 : 1)
            time[name] = us
            order[++n] = name
        }
        END {
            for (i = 1; i <= n; i++)
                printf(time[order[i]] < 1 ? "| `%s` | %.2f µs |\n" : "| `%s` | %.1f µs |\n", order[i], time[order[i]])
            ratio("BM_DrawEmptyFields", "BM_PlainFillSameBytes")
            ratio("BM_ComputerGame/1", "BM_ComputerGameLowerBound/1")
            ratio("BM_ComputerGame/2", "BM_ComputerGameLowerBound/2")
        }
        function ratio(a, b) {
            if (a in time && b in time)
                printf "| `%s` against `%s` | %.1f× |\n", a, b, time[a] / time[b]
        }'
    echo
    echo "Shots to sink a random fleet (\`shots_survey\`, fixed seeds, nearest-rank percentiles):"
    echo
    echo "| who shoots | mean | median | 5th pct. | 95th pct. |"
    echo "|---|---|---|---|---|"
    "$bin/shots_survey" | awk '
        NF >= 5 && $(NF - 3) ~ /^[0-9.]+$/ && $NF ~ /^[0-9]+$/ {
            who = $0
            sub(/[[:space:]]+[0-9.]+[[:space:]]+[0-9.]+[[:space:]]+[0-9]+[[:space:]]+[0-9]+[[:space:]]*$/, "", who)
            printf "| %s | %.1f | %g | %d | %d |\n", who, $(NF - 3), $(NF - 2), $(NF - 1), $NF
        }'
    echo
    echo "Start-up to the first complete frame, both fields painted (\`bench/startup/measure.sh\`,"
    echo "200 pairs a platform; medians, the ratio's quartiles in brackets), and the peak resident"
    echo "memory up to that frame:"
    echo
    echo "| platform | game | bare main window | ratio | game's memory | bare's | ratio |"
    echo "|---|---|---|---|---|---|---|"
    "$root/bench/startup/measure.sh" 2>/dev/null | awk '
        /^== / { platform = $2 }
        $1 == "time_ms" { time = sprintf("%s ms | %s ms | %s %s", $3, $5, $7, $8) }
        $1 == "peak_rss_kib" {
            printf "| %s | %s | %d KiB | %d KiB | %s %s |\n", platform, time, $3, $5, $7, $8
        }' | sed -e 's/(\([0-9.]*\)-\([0-9.]*\))/(\1–\2)/g'
    echo
    echo "A click on the computer's field against the same repaint of the two fields on a bare"
    echo "window (\`bench/click/measure.sh\`, 40 processes of 304 paired clicks; the medians over the"
    echo "processes of each one's median, quartiles in brackets):"
    echo
    echo "| platform | click | bare repaint | ratio | bare repaint saying one message | ratio |"
    echo "|---|---|---|---|---|---|"
    "$root/bench/click/measure.sh" 2>/dev/null | awk '
        /^== / { platform = substr($0, 4) }
        $1 == "processes" {
            printf "| %s | %s %s µs | %s %s µs | %s %s | %s %s µs | %s %s |\n", platform, $5, $6,
                $10, $11, $14, $15, $18, $19, $22, $23
        }' | sed -e 's/(\([0-9.]*\)-\([0-9.]*\))/(\1–\2)/g'
}
if [ "$mode" = bench ]; then
    "$root/scripts/setup.sh"
    cmake -S "$root" --preset bench >/dev/null
    cmake --build "$root/build/bench" >/dev/null
    bench_block >"$work/bench-block"
    with_block "$tree/docs/measurements.md" bench "$work/bench-block" >"$work/new"
    cat "$work/new" >"$tree/docs/measurements.md"
    cat "$work/bench-block"
    # The package carries this document: its sizes are measured again below.
    mode="write"
fi
# The tests that skip for an ordinary user, from CTest's log of a run as one, as the block
# "skips": each with the reason it gives, variants of one test with the same reason together.
skips_block() {
    local log=$1
    echo "| test | why it skips |"
    echo "|---|---|"
    awk '
        /^[0-9]+\/[0-9]+ Testing: / { name = $0; sub(/^[^:]*: /, "", name); sub(/  # .*/, "", name); why = "" }
        /: Skipped$/ { getline why }
        /^skipped: / && why == "" { why = $0; sub(/^skipped: /, "", why) }
        /^Skip regular expression found/ || /^Skip return code/ || /^Test Skipped/ { print name "\t" why }
    ' "$log" | awk -F'\t' '
        {
            base = $1
            if (base ~ /\/(Named|Unnamed)$/) sub(/\/[^\/]*$/, "/*", base)
            key = base "\t" $2
            if (!(key in seen)) { seen[key] = 1; order[++n] = key }
        }
        END { for (i = 1; i <= n; i++) { split(order[i], f, "\t"); printf "| `%s` | %s |\n", f[1], f[2] } }
    '
}
if [ "$mode" = skips ]; then
    cmake --build "$root/build/dev" >/dev/null
    testing="$root/build/dev/Testing/Temporary"
    mkdir -p "$testing"
    rm -f "$testing/LastTest.log"
    if [ "$(id -u)" -eq 0 ]; then
        # CTest writes its log there; the tests write only into scratch folders of their own.
        chown 65534 "$testing"
        mkdir "$work/home"
        chown 65534 "$work/home"
        chmod 755 "$work"
        (cd "$work/home" && setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$work/home" \
            ctest --test-dir "$root/build/dev" -j"$(nproc)" >"$work/ctest.out" 2>&1) || true
        chown 0 "$testing"
    else
        (cd "$work" && ctest --test-dir "$root/build/dev" -j"$(nproc)" >"$work/ctest.out" 2>&1) || true
    fi
    [ -s "$testing/LastTest.log" ] || fail "the tests left no log: $(tail -n 5 "$work/ctest.out")"
    skips_block "$testing/LastTest.log" >"$work/skips-block"
    with_block "$tree/docs/testing.md" skips "$work/skips-block" >"$work/new"
    cat "$work/new" >"$tree/docs/testing.md"
    cat "$work/skips-block"
    # The package carries this document: its sizes are measured again below.
    mode="write"
fi
if [ "$mode" = check-text ]; then
    block README.md downloads "$figures" check
    block docs/measurements.md measurements "$figures" check
    exit 0
fi
if [ "$mode" = check ]; then
    if [ -n "$measured" ]; then cp "$measured" "$work/measured"; else measure_build >"$work/measured"; fi
    compare "$work/measured" "$figures" 0 "${build_figures[@]}"
    block README.md downloads "$figures" check
    block docs/measurements.md measurements "$figures" check
    echo "the figures are those measured, and the documents quote them"
    exit 0
fi

# The downloads first: the README quotes them, and the package carries the README.
if [ -n "$downloads" ]; then
    [ "$(id -u)" -eq 0 ] || fail "measuring the downloads needs root (it makes a fresh Debian 12 root)"
    "$root/scripts/setup.sh" --only debootstrap
    own_root="$root/build/fresh-root/figures"
    make_fresh_root "$own_root" "$work/fresh.log"
    measure_downloads "$own_root" >"$work/downloads"
else
    [ -f "$figures" ] || fail "no docs/figures.txt yet: run scripts/update-figures.sh --downloads (as root)"
    for name in "${download_figures[@]}"; do echo "$name $(value "$figures" "$name")"; done >"$work/downloads"
fi
if [ -n "$measured" ]; then
    grep -vE "^(play|test)_" "$measured" >"$work/build" || true
    if grep -qE "^(play|test)_" "$measured"; then grep -E "^(play|test)_" "$measured" >"$work/downloads"; fi
fi
block README.md downloads "$work/downloads" write
# The package carries the documents, but not the table of its own sizes: one measurement after
# the README is written is final. Measured once more to make sure of it.
for attempt in 1 2; do
    [ -n "$measured" ] || measure_build >"$work/build"
    {
        echo "# SPDX-License-Identifier: GPL-3.0-or-later"
        echo "# Written by scripts/update-figures.sh from what it measured; run it, do not edit."
        cat "$work/build" "$work/downloads"
    } >"$work/figures"
    cmp -s "$work/figures" "$figures" && break
    cp "$work/figures" "$figures"
    block docs/measurements.md measurements "$figures" write
    [ -z "$measured" ] || break
    [ "$attempt" -eq 1 ] || fail "the package's sizes changed with the table of its own sizes"
done
cat "$figures"

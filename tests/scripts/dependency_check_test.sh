#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The library dependency check (cmake/dependency_check.cmake) on small trees in a scratch folder,
# with files in subfolders: a tree that keeps the rules passes; a module pair that includes each
# other fails, named, wherever the two lie, and so does an include of a library not linked from
# a subfolder.
#   dependency_check_test.sh PROJECT_ROOT
set -euo pipefail
check=$(realpath "$1")/cmake/dependency_check.cmake
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
rules="model=|storage=model|ui=model,storage"

# tree NAME FILE=INCLUDED[,INCLUDED...]...: a tree of empty sources, each including the others
# named after it.
tree() {
    local dir=$scratch/$1 entry file included header
    shift
    for entry in "$@"; do
        file=${entry%%=*}
        mkdir -p "$(dirname "$dir/$file")"
        : >"$dir/$file"
        IFS=, read -ra included <<<"${entry#*=}"
        for header in "${included[@]}"; do
            echo "#include \"$header\"" >>"$dir/$file"
        done
    done
}

failures=0
# expect NAME passes|"the fault it must name" FILE=INCLUDED...
expect() {
    local name=$1 expected=$2 output status=0
    shift 2
    tree "$name" "$@"
    output=$(cmake -DROOT="$scratch/$name" "-DRULES=$rules" -P "$check" 2>&1) || status=$?
    if [ "$expected" = passes ]; then
        [ "$status" -eq 0 ] && return
        echo "FAIL $name: expected it to pass, got status $status: $output"
    else
        [ "$status" -ne 0 ] && grep -qF "$expected" <<<"$output" && return
        echo "FAIL $name: expected a failure naming \"$expected\", got status $status: $output"
    fi
    failures=$((failures + 1))
}

expect one-way passes \
    model/board.h= model/board.cpp=model/board.h model/rules/fleet.cpp=model/board.h \
    ui/widgets/field.h=model/board.h ui/window/window.cpp=ui/widgets/field.h,storage/file.h \
    storage/file.h=model/board.h
expect pair-in-subfolders "ui/speech/announcer and ui/window/window include each other" \
    ui/speech/announcer.h= ui/speech/announcer.cpp=ui/window/window.h \
    ui/window/window.h=ui/speech/announcer.h
expect pair-through-a-system-source "storage/file and storage/system include each other" \
    storage/file.h= storage/file_posix.cpp=storage/system.h storage/system.h=storage/file.h
expect unlinked-from-a-subfolder "model/rules/fleet.cpp includes ui/ without linking it" \
    model/rules/fleet.cpp=ui/widgets/field.h ui/widgets/field.h=
exit "$failures"

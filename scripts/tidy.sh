#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy with the project's .clang-tidy over the core libraries, the window, the build
# tools, the tests (with tests/.clang-tidy) and the benchmarks, with every header they include
# from the project, using the compile commands of a build folder (build/dev by default),
# configuring it with the dev preset where it has none: configuring is enough, as no source
# includes a generated file.
# Fails on any finding.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/dev}
"$root/scripts/setup.sh" clang-tidy
[ -f "$build/compile_commands.json" ] || cmake -S "$root" -B "$build" --preset dev >/dev/null
jobs=$(nproc)
run-clang-tidy -p "$build" -j "$jobs" -quiet "$root/(model|display|opponent|storage|flow|autoplay|ui|tools|tests|bench)/.*\.cpp$"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs shellcheck at its strictest (every severity down to style) over every tracked shell
# script: the scripts, CI's entry point and each *.sh. Fails on any finding; a script silences
# one only with a directive that says why.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --only shellcheck
mapfile -t files < <(git ls-files -- scripts .ci/run '*.sh' | sort -u)
shellcheck --severity=style --external-sources "${files[@]}"

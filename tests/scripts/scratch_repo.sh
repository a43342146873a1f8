# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the script tests: makes an empty git repository in a scratch folder that goes when
# the test ends, and enters it ($repo). The developer's own git settings (a signing key, another
# hooks folder) stay out of it.
export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
repo=$(mktemp -d)
trap 'rm -rf "$repo"' EXIT
cd "$repo" || exit 1
git init -q .
git config user.email test@example.org
git config user.name test

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the caption test program with only the fonts of the given Debian packages:
#   tests/captions/run.sh build/dev/tests/caption_tests fonts-liberation2
# A private font configuration in a scratch folder names the packages' font folders and the
# system's rules (aliases, hinting), so that what the machine has beside them does not count.
# The test draws on Qt's offscreen platform, or on the one AQUASTREL_CAPTIONS_PLATFORM names.
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: $0 TEST-PROGRAM FONT-PACKAGE..." >&2
    exit 2
fi
program=$1
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

folders=()
for package in "$@"; do
    if ! files=$(dpkg-query -L "$package" 2>/dev/null) ||
        ! dpkg-query -W -f='${Status}' "$package" | grep -q 'install ok installed'; then
        echo "captions: the font package $package is not installed (scripts/setup.sh installs it)" >&2
        exit 1
    fi
    while read -r folder; do
        folders+=("$folder")
    done < <(grep -iE '\.(ttf|otf|ttc|pfb|pcf\.gz)$' <<<"$files" | xargs -r -n1 dirname | sort -u)
done
if [ ${#folders[@]} -eq 0 ]; then
    echo "captions: the packages $* hold no fonts" >&2
    exit 1
fi
{
    echo '<?xml version="1.0"?>'
    echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
    echo '<fontconfig>'
    for folder in "${folders[@]}"; do
        echo "  <dir>$folder</dir>"
    done
    echo "  <cachedir>$scratch/cache</cachedir>"
    echo '  <include ignore_missing="yes">/etc/fonts/conf.d</include>'
    echo '</fontconfig>'
} >"$scratch/fonts.conf"
# The user's own fonts and settings (~/.fonts, ~/.config/fontconfig) stay out too.
mkdir "$scratch/home"
echo "Fonts: ${folders[*]}"
HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_DATA_HOME="$scratch/home/.local" \
    XDG_CACHE_HOME="$scratch/home/.cache" FONTCONFIG_FILE="$scratch/fonts.conf" \
    QT_QPA_PLATFORM="${AQUASTREL_CAPTIONS_PLATFORM:-offscreen}" "$program"

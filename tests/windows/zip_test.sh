#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Windows zip as a player meets it:
#   tests/windows/zip_test.sh build/package/aquastrel-<version>-windows-x64.zip RENDER-ICONS
# the three files in one folder; the README a player's page (Windows' line ends, UTF-8 that
# Notepad knows, Russian first and English after, the keys and f1.stt named, no Markdown links
# and no build steps); the program a Windows GUI program importing only the system's
# DLLs, with its version information and the pictures the Linux build's icon renderer
# (RENDER-ICONS) draws; then, unpacked in a fresh Wine prefix on a virtual X server, the game
# started by itself from that folder shows the settings stage.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
zip_file=$(realpath "$1") render_icons=$2
scratch=$(mktemp -d)
xvfb=
wine_run=("$root/cmake/run-under-wine.sh" "$scratch/wine-prefix")
trap '"${wine_run[@]}" --stop; [ -z "$xvfb" ] || kill "$xvfb"; rm -rf "$scratch"' EXIT

name=$(basename "$zip_file" .zip)
version=${name#aquastrel-}
version=${version%-windows-x64}
listed=$(unzip -Z1 "$zip_file" | sort | tr '\n' ' ')
wanted="$name/ $name/LICENSE.txt $name/README.txt $name/aquastrel.exe "
if [ "$listed" != "$wanted" ] && [ "$listed" != "${wanted#"$name/ "}" ]; then
    echo "zip: holds $listed" >&2
    exit 1
fi
(cd "$scratch" && unzip -q "$zip_file")
exe=$scratch/$name/aquastrel.exe

readme=$scratch/$name/README.txt
bad_readme() {
    echo "zip: README.txt $*" >&2
    exit 1
}
[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] || bad_readme "lacks the UTF-8 mark"
iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null || bad_readme "is not UTF-8"
if [ "$(grep -c $'\r$' "$readme")" != "$(wc -l <"$readme")" ] ||
    [ "$(tail -c 2 "$readme" | od -An -tx1 | tr -d ' ')" != 0d0a ]; then
    bad_readme "has lines without Windows' line end"
fi
text=$(tr -d '\r' <"$readme")
for word in f1.stt F2 Tab Enter "Пробел" Space "Документы\\Аквастрел" "Documents\\Аквастрел"; do
    grep -qF "$word" <<<"$text" || bad_readme "does not name $word"
done
russian=$(grep -n -m1 'КАК ИГРАТЬ' <<<"$text" | cut -d: -f1)
english=$(grep -n -m1 'HOW TO PLAY' <<<"$text" | cut -d: -f1)
if [ -z "$russian" ] || [ -z "$english" ] || [ "$russian" -gt "$english" ]; then
    bad_readme "does not tell how to play in Russian first, then in English"
fi
if grep -nE '\]\(|\[[^]]*\]\(|^#|```|\b(apt|apt-get|sudo|cmake|ctest|git|debian)\b|scripts/|\.md\b' \
    -i <<<"$text"; then
    bad_readme "has Markdown or build steps (above)"
fi

dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p')
if grep -iE '^(qt|lib|mingw)' <<<"$dlls"; then
    echo "zip: the program needs the DLLs above, which a Windows machine does not have" >&2
    exit 1
fi
sides=(16 24 32 48 64 128 256)
"$render_icons" "$scratch/icons" aquastrel "${sides[@]}"
pngs=()
for side in "${sides[@]}"; do
    pngs+=("$scratch/icons/${side}x$side/apps/aquastrel.png")
done
python3 "$here/check_exe.py" "$exe" "$version" "${pngs[@]}"

# shellcheck source=scripts/xvfb.sh
. "$root/scripts/xvfb.sh"
start_xvfb "$scratch"
export AQUASTREL_WINE_DISPLAY=$DISPLAY
"${wine_run[@]}" --start
# Started from its own folder, as a double-click starts it; ended with Wine at the end.
(cd "$scratch/$name" && exec "${wine_run[@]}" "$exe" >"$scratch/game.log" 2>&1) &
disown
python3 "$here/settings_stage.py"
echo "zip: $(basename "$zip_file") unpacks, and its game starts in the settings stage under Wine"

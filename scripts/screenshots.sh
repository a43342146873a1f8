#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the two screenshots of the README: builds the game in release mode, runs it under a
# virtual X server (Xvfb), plays it with the mouse through xdotool and captures the window with
# ImageMagick. Writes docs/screenshot-placement.png and docs/screenshot-battle.png, and nothing
# when a caption does not fit: with the fonts of the package (the caption test) or with this
# machine's, which draw the pictures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" xdotool imagemagick

# The game keeps its statistics file in its working directory: use a scratch one.
work=$(mktemp -d)
cleanup() {
    if [ -n "${app:-}" ]; then kill "$app" 2>/dev/null || true; fi
    if [ -n "${xvfb:-}" ]; then kill "$xvfb" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

cmake -S "$root" --preset dev >/dev/null
cmake --build "$root/build/dev" --target caption_tests
refuse() {
    echo "screenshots: $1; no pictures written" >&2
    grep -A4 -E 'Failure|captions:' "$work/captions.log" >&2 || cat "$work/captions.log" >&2
    exit 1
}
(cd "$root" && ctest --preset dev -R '^captions_fit_with_the_package_fonts$') >"$work/captions.log" 2>&1 ||
    refuse "a caption does not fit with the package's fonts"
QT_QPA_PLATFORM=offscreen "$root/build/dev/tests/caption_tests" >"$work/captions.log" 2>&1 ||
    refuse "a caption does not fit with this machine's fonts"

cmake -S "$root" --preset release >/dev/null
cmake --build "$root/build/release" --target aquastrel
game="$root/build/release/ui/aquastrel"
# shellcheck source=scripts/xvfb.sh
source "$root/scripts/xvfb.sh"
start_xvfb "$work"

(cd "$work" && exec "$game") >"$work/game.log" 2>&1 &
app=$!
window=$(xdotool search --sync --onlyvisible --name "Аквастрел" | head -n1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y, WIDTH, HEIGHT
menu=$((HEIGHT - 333))                                  # the client area lies below the menu

# Clicks at a point of the client area.
click() {
    xdotool mousemove $((X + $1)) $((Y + menu + $2)) click 1
    sleep 0.3
}
# The cells' centres: the player's field starts at (22, 49), the computer's at (478, 50).
my_cell() { click $((22 + 21 * $2 + 10)) $((49 + 21 * $1 + 10)); }
c_cell() { click $((478 + 21 * $2 + 10)) $((50 + 21 * $1 + 10)); }
# The placement panel's buttons, left of their captions.
rb4() { click 287 78; }
rb2() { click 287 101; }
rb3() { click 287 126; }
rb1() { click 287 149; }
vertical() { click 295 203; }
horizontal() { click 351 203; }

click 354 247 # "OK" of the settings
# A few ships placed by hand.
horizontal
rb4
my_cell 1 1
rb3
my_cell 3 5
vertical
my_cell 5 0
rb2
my_cell 6 3
rb1
my_cell 9 9
my_cell 0 8
xdotool mousemove $((X + 600)) $((Y + menu + 320))
sleep 0.5
import -window "$window" "$work/screenshot-placement.png"

click 127 316 # "Автоматическая расстановка"
click 73 290  # "Играть"
for cell in "4 4" "4 5" "2 2" "7 7" "0 0" "9 0" "5 8" "1 6" "8 3" "3 1" "6 6" "2 8" "8 8" \
    "0 5" "5 2" "7 1" "1 3" "9 5" "3 7" "6 0"; do
    # shellcheck disable=SC2086
    c_cell $cell
done
xdotool mousemove $((X + 600)) $((Y + menu + 320))
sleep 0.5
import -window "$window" "$work/screenshot-battle.png"
mv "$work/screenshot-placement.png" "$work/screenshot-battle.png" "$root/docs/"
echo "Saved docs/screenshot-placement.png and docs/screenshot-battle.png"

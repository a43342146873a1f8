// SPDX-License-Identifier: GPL-3.0-or-later
// seeded_game: the game as the player starts it, except that its random source counts up from a
// fixed seed instead of reading the clock, so that a screen-reader run meets the same fleets and
// the same shots of the computer every time.
#include "autoplay/counting_clock.h"
#include "ui/window/game_main.h"

int main(int argc, char* argv[]) {
    return aquastrel::RunGame(argc, argv, aquastrel::CountingClock(1));
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Linked with the game's own main into seeded_game: the game as the player starts it, except
// that its random source counts up from a fixed seed instead of reading the clock, so that a
// screen-reader run meets the same fleets and the same shots of the computer every time. The
// clock is replaced the moment the application object exists, before the window is made.
#include "autoplay/counting_clock.h"
#include "model/game.h"

#include <QCoreApplication>

namespace {

void FixTheSeed() {
    aquastrel::game.random.SetClock(aquastrel::CountingClock(1));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(FixTheSeed)

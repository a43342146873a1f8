// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start: its title and icon, the window shown, the event loop run. The game's own
// main calls it; so does the seeded game of the tests, with a clock of its own.
#pragma once

#include "model/random_source.h"

namespace aquastrel {

// Returns the event loop's exit code. The clock reseeds the game's random source; an empty one
// keeps the source's own (the time).
int RunGame(int argc, char* argv[], RandomSource::Clock clock = {});

} // namespace aquastrel

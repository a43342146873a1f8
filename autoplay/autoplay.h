// SPDX-License-Identifier: GPL-3.0-or-later
// A game without the window: the computer shoots at the player's fleet until it has sunk it.
// For tests, benchmarks and measuring tools; the game itself never links it.
#pragma once

#include "model/board.h"

#include <cstdint>

namespace aquastrel {

struct TAutoplayResult {
    // Shots the computer fired, and the turns it took (one per run of ComputerTurn that shot).
    std::int32_t shots = 0;
    std::int32_t turns = 0;
};

// Sets up a game as a new game does, with the strategy given and aiMode amHunt, then places the
// player's fleet at random into myShips and paints it. The random source is reseeded from its
// clock for each of the two fleets.
void SetUpAutoplay(std::int32_t strategy);
// The same with the player's fleet taken from the board given (any values, as a loaded file).
void SetUpAutoplay(std::int32_t strategy, const TBoard& playerFleet);

// Runs ComputerTurn, turn after turn, until the computer has 20 hits or a turn fires no shot (a
// fleet that breaks the rules can leave nothing to shoot at); at most MaxAutoplayTurns turns.
TAutoplayResult PlayOutComputer();

inline constexpr std::int32_t MaxAutoplayTurns = 1000;

} // namespace aquastrel

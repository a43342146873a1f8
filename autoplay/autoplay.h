// SPDX-License-Identifier: GPL-3.0-or-later
// A game without the window: the computer shoots at the player's fleet until it has sunk it.
// For tests, benchmarks and measuring tools; the game itself never links it.
#pragma once

#include "model/board.h"
#include "model/computer_shots.h"
#include "model/game.h"

#include <cstdint>
#include <functional>

namespace aquastrel {

struct TAutoplayResult {
    // Shots the computer fired, and the turns it took (one per run of ComputerTurn that shot).
    std::int32_t shots = 0;
    std::int32_t turns = 0;
};

// Sets up a game as a new game does, with the strategy given and aiMode amHunt, then places the
// player's fleet at random into myShips and paints it. The random source is reseeded from its
// clock for each of the two fleets.
void SetUpAutoplay(Game& game, TStrategy strategy);
// The same with the player's fleet taken from the board given (any values, as a loaded file).
void SetUpAutoplay(Game& game, TStrategy strategy, const TBoard& playerFleet);

// Told each shot, after the pass that fired it has outlined sunk ships and read the misses back.
using AfterShot = std::function<void(const TComputerShot& shot)>;

// One turn of the computer played pass by pass as ComputerTurn plays it, telling each shot as the
// pass that fired it ends; returns the shots fired.
std::int32_t PlayTurn(Game& game, const AfterShot& afterShot);

// Plays the computer's turns as PlayTurn does, until the computer has 20 hits
// or a turn fires no shot (a fleet that breaks the rules can leave nothing to shoot at); at most
// MaxAutoplayTurns turns.
TAutoplayResult PlayOutComputer(Game& game, const AfterShot& afterShot = {});

// Shots the computer has fired since the game was last reset.
inline std::int64_t ComputerShotCount(const Game& game) {
    return game.opponent.computerShots.count;
}

inline constexpr std::int32_t MaxAutoplayTurns = 1000;

} // namespace aquastrel

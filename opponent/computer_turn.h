// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's turn: shots at the player's fleet, hunting, probing and following a hit.
#pragma once

#include "model/computer_shots.h"
#include "model/game.h"

#include <optional>
#include <vector>

namespace aquastrel {

// One pass of the turn: a hunting, probing or following step by the opponent's aiMode, then the
// outlining of sunk ships and the misses read back after a hit.
struct TComputerPass {
    // The shot fired; none when the pass gave a ship up, or found nothing left to shoot at.
    std::optional<TComputerShot> shot;
    // Whether the turn goes on after the pass: a hit, or a ship given up without a shot.
    bool goOn = false;
};
TComputerPass ComputerPass(Game& game);

// Whether either side has hit all 20 cells of the other's fleet.
bool EitherSideWon(const Game& game);

// Fires shots at the player's fleet, pass after pass, until one misses or either side has 20
// hits, and returns them in order. A turn that starts with 20 hits on either side fires nothing,
// and so does one with no field cell unknown.
std::vector<TComputerShot> ComputerTurn(Game& game);

} // namespace aquastrel

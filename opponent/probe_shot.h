// SPDX-License-Identifier: GPL-3.0-or-later
// Probing: the shots around the first hit on a ship, one neighbour at a time.
#pragma once

#include "model/board.h"
#include "model/game.h"

namespace aquastrel {

// Shoots one open neighbour of the first hit, turning clockwise from dir, and sets dir to the
// direction shot. Returns whether the turn goes on: a hit, or the ship given up without a shot.
bool ProbeShot(Game& game, TDirection& dir);

} // namespace aquastrel

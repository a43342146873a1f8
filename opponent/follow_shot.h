// SPDX-License-Identifier: GPL-3.0-or-later
// Following: the shots along the line through the first two hits on a ship.
#pragma once

#include "model/board.h"
#include "model/game.h"

namespace aquastrel {

// Shoots one cell on the line through the first hit in direction dir, or on its far side.
// Returns whether the turn goes on, as ProbeShot.
bool FollowShot(Game& game, TDirection dir);

} // namespace aquastrel

// SPDX-License-Identifier: GPL-3.0-or-later
// The board side of a new game, shared by the window and the game played without it.
#pragma once

#include "flow/outcomes.h"
#include "model/game.h"

namespace aquastrel {

// Empty pictures, cleared boards, the computer's fleet placed, hit counters, the player's record
// of shots and the computer's probing state reset.
TSetupOutcome SetUpNewGameBoards(Game& game);

} // namespace aquastrel

// SPDX-License-Identifier: GPL-3.0-or-later
// The hunting shot: a random cell under the fit test, which strategy 2 may redirect.
#pragma once

#include "model/game.h"

#include <cstdint>

namespace aquastrel {

// One hunting shot at a random cell that passes the fit test (strategy 2 may redirect it).
// Returns whether it hit; false also when no field cell is left to shoot at.
bool HuntShot(Game& game);
// Sets targetRow and targetCol from the drawn cell, by strategy.
void ChooseTarget(Game& game, std::int32_t row, std::int32_t col);
// The largest size, 1 to 4, among the player's ships afloat.
std::int32_t LargestAfloat(const Game& game);
// Whether the largest ship afloat could lie across the cell on cells still unknown.
bool LargestShipFits(const Game& game, std::int32_t row, std::int32_t col);

} // namespace aquastrel

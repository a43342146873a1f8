// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's shooting: whole turns, hunting, probing and following a hit.
#pragma once

#include "model/board.h"
#include "model/field_picture.h"

#include <cstdint>

namespace aquastrel {

// What cShots records for a hit on a cell whose value is above 4 (only a loaded fleet holds
// such values): never MissMark, never the code of a ship that can be completed.
inline constexpr std::int32_t OddHitMark = -6;

// Fires shots at the player's fleet until one misses or either side has 20 hits. A turn that
// starts with 20 hits on either side fires nothing, and so does one with no field cell unknown.
void ComputerTurn();
// One hunting shot at a random cell that passes the fit test (strategy 2 may redirect it).
// Returns whether it hit; false also when no field cell is left to shoot at.
bool HuntShot(TFieldPicture& picture);
// Sets targetRow and targetCol from the drawn cell, by strategy.
void ChooseTarget(std::int32_t row, std::int32_t col);
// The largest size, 1 to 4, among the player's ships afloat.
std::int32_t LargestAfloat();
// Whether the largest ship afloat could lie across the cell on unshot cells.
bool LargestShipFits(std::int32_t row, std::int32_t col);
// Whether cShots holds 0 at the cell.
bool NotShotYet(std::int32_t row, std::int32_t col);
// Shoots one open neighbour of the first hit, turning clockwise from dir, and sets dir to the
// direction shot. Returns whether the turn goes on: a hit, or the ship given up without a shot.
bool ProbeShot(TFieldPicture& picture, TDirection& dir);
// Shoots one cell on the line through the first hit in direction dir, or on its far side.
// Returns whether the turn goes on, as ProbeShot.
bool FollowShot(TFieldPicture& picture, TDirection dir);

} // namespace aquastrel

// SPDX-License-Identifier: GPL-3.0-or-later
// What every shot of the computer shares: which cells it still knows nothing of, the code a hit
// leaves in cShots, the step that fires at a cell, records it and notes what it did, and the
// count of hits on the ship under attack.
#pragma once

#include "model/board.h"
#include "model/game.h"

#include <cstdint>

namespace aquastrel {

// Whether the computer knows nothing of the cell yet: it lies on the field and cShots holds 0
// there. Every shot goes to such a cell.
bool NotShotYet(const Game& game, std::int32_t row, std::int32_t col);

// What cShots records for a hit on a cell whose value is above 4 (only a loaded fleet holds
// such values): never MissMark, never the code of a ship that can be completed.
inline constexpr std::int32_t OddHitMark = -6;

// Sizes 1 to 4 have a myAfloat counter; a loaded fleet can hold other values.
inline constexpr bool HasAfloatCounter(std::int32_t size) {
    return size >= 1 && size <= 4;
}

// A hit on a ship part of this size: its negated size, or OddHitMark for a value above 4, whose
// negation would read as MissMark (for 5) or as no code of the board at all.
inline constexpr std::int32_t HitCode(std::int32_t size) {
    return HasAfloatCounter(size) ? -size : OddHitMark;
}

// The step every shot shares: fires at the cell and records what it held. A miss becomes
// MissMark in cShots and a dot on myField; a hit is counted in cHits and recorded in cShots
// by its HitCode, its painting left to the caller, which knows whether it sank a ship. Either way
// the shot is noted in the opponent's computerShots. Returns the value of the player's cell: above
// 0 for a hit.
std::int32_t FireAt(Game& game, TCell cell);

// The last shot fired completed the ship it hit, as the shooting counts it.
void NoteSinking(Game& game);

// One more cell of the ship under attack hit (shipHits), and the next following shot one cell
// further out (hitDist). A following hit that sinks the ship is not counted: the attack ends.
void CountHitOnShip(Game& game);

// Ends the attack on the current ship without a shot: the next pass of the turn hunts, so the
// turn goes on and this returns true. Only a fleet that breaks the placement rules gets here.
bool GiveUpShip(Game& game);

} // namespace aquastrel

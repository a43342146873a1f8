// SPDX-License-Identifier: GPL-3.0-or-later
// Where a ship may stand, and a whole fleet placed at random. Column before row throughout.
#pragma once

#include "model/board.h"
#include "model/game.h"
#include "model/random_source.h"

#include <array>
#include <cstdint>

namespace aquastrel {

// The ship's far end lies on the field (k is the size less one).
bool FitsOnBoard(std::int32_t col, std::int32_t row, std::int32_t k, TOrientation orient);
// Every cell of the ship's box (the ship and its eight-neighbourhood) holds water. Never reads
// outside the board: a box that would reach past it answers false.
bool CanPlace(std::int32_t col, std::int32_t row, std::int32_t k, TOrientation orient,
              const TBoard& board);
// (Both answer false for an orientation that is neither of the two.)
// The player still has a ship of size k + 1 to place by hand.
bool HasShipsLeft(const Game& game, std::int32_t k);
// The player has placed all ten ships by hand.
bool AllShipsPlaced(const Game& game);
// The ship the player places next, from which size buttons are checked (indexed by size - 1):
// the smallest size checked, or the four-cell ship when none is. Returns the size less one.
std::int32_t ShipFromSizeButtons(const std::array<bool, 4>& checked);
// Reseeds the random source from its clock and places the ten ships one by one, each at
// a random legal position (three draws per try: column, row, orientation).
void PlaceFleetAtRandom(TBoard& board, RandomSource& random);

// Writes a ship of size k + 1 into the board at a position given as above.
void WriteShip(TBoard& board, std::int32_t col, std::int32_t row, std::int32_t k,
               TOrientation orient);

} // namespace aquastrel

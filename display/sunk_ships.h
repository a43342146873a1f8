// SPDX-License-Identifier: GPL-3.0-or-later
// Outlining sunk ships and reading miss dots back from a picture.
#pragma once

#include "model/board.h"
#include "model/field_picture.h"

#include <cstdint>

namespace aquastrel {

// Paints every fully hit ship of size k + 1 (k from 0 to 3) on the board SunkColor and dots its
// ring of neighbours. The board is only read. The scan finds the ships as if it cleared each
// ship found and marked its ring on a working copy of the board: in a row, or in a column, of
// touching runs only the first is a ship, and a run crossed by an earlier ring is none.
void MarkSunkShips(std::int32_t k, const TBoard& board, TFieldPicture& picture);
// Sets every field cell that shows a miss dot on the picture to MissMark in the board: a cell
// whose dot square has a ShipColor pixel while its corner pixel is not ShipColor.
void SyncMisses(const TFieldPicture& picture, TBoard& board);

} // namespace aquastrel

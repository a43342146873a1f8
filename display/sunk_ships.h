// SPDX-License-Identifier: GPL-3.0-or-later
// Outlining sunk ships and reading miss dots back from a picture.
#pragma once

#include "model/board.h"
#include "model/field_picture.h"

#include <cstdint>

namespace aquastrel {

// Paints every fully hit ship of size k + 1 (k from 0 to 3) on the board SunkColor and dots its
// ring of neighbours. The board is taken by value: the scan clears each ship it finds and marks
// its ring on that copy, so in a row, or in a column, of touching runs only the first is a ship,
// and a run crossed by an earlier ring is none. The caller's board is never changed.
void MarkSunkShips(std::int32_t k, TBoard board, TFieldPicture& picture);

// The two ways the sides outline their sunk ships, largest first. The player's shot paints only
// the cell it hits, so on the computer's field every size, 4 down to 1, is outlined here. The
// computer's shot that sinks a one-cell ship paints the ship and dots its ring itself, so on the
// player's field only sizes 4 down to 2 are left to outline.
void MarkSunkShipsOfEverySize(const TBoard& board, TFieldPicture& picture);
void MarkSunkShipsOfTwoCellsOrMore(const TBoard& board, TFieldPicture& picture);

// Sets every field cell that shows a miss dot on the picture to MissMark in the board: a cell
// whose dot square has a ShipColor pixel while its corner pixel is not ShipColor.
void SyncMisses(const TFieldPicture& picture, TBoard& board);

} // namespace aquastrel

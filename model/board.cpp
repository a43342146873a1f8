// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/board.h"

#include "model/game.h"

namespace aquastrel {

void ResetBoards(TBoard& first, TBoard& second, TBoard& shots) {
    first.cells.fill(Water);
    second.cells.fill(Water);
    shots.cells.fill(Water);
    game.toPlace = FleetCounts;
    game.myAfloat = FleetCounts;
    game.placedCount = 0;
    for (int i = -1; i <= FieldSize; ++i) {
        shots.at(-1, i) = MissMark;
        shots.at(i, -1) = MissMark;
    }
}

bool IsShipCell(std::int32_t col, std::int32_t row, const TBoard& board) {
    // The procedure takes the column first, as its callers do; TBoard takes the row first.
    return board.at(row, col) > 0;
}

} // namespace aquastrel

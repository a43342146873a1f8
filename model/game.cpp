// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/game.h"

namespace aquastrel {

// Starts the boards and placing counters afresh; the fill covers border cells too, so shots can
// take its MissMark border only after it.
void ResetBoards(Game& game, TBoard& first, TBoard& second, TBoard& shots) {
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

} // namespace aquastrel

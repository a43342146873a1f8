// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/placement.h"

#include "model/game.h"

#include <cassert>

namespace aquastrel {

// Tests, chooses and writes ship positions, with k as the ship's size less one. Random placing
// draws positions until one passes both tests, then writes it; placing by hand reads its progress
// from the counters in Game, which nothing here changes.
bool FitsOnBoard(std::int32_t col, std::int32_t row, std::int32_t k, TOrientation orient) {
    switch (orient) {
    case orHorizontal:
        return col + k <= FieldSize - 1;
    case orVertical:
        return row + k <= FieldSize - 1;
    }
    return false;
}

bool CanPlace(std::int32_t col, std::int32_t row, std::int32_t k, TOrientation orient,
              const TBoard& board) {
    int lastRow;
    int lastCol;
    switch (orient) {
    case orHorizontal:
        lastRow = row + 1;
        lastCol = col + k + 1;
        break;
    case orVertical:
        lastRow = row + k + 1;
        lastCol = col + 1;
        break;
    default:
        return false;
    }
    const int firstRow = row - 1;
    const int firstCol = col - 1;
    // The box may take in the border but not pass it: for a horizontal ship with k = 3, col 6
    // gives lastCol 10 and goes on, while col 7 gives 11 and is refused before any read.
    if (!InBoard(firstRow, firstCol) || !InBoard(lastRow, lastCol))
        return false;
    // Border cells are read too, so they must hold Water for a ship to stand at the edge.
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstCol; c <= lastCol; ++c)
            if (board.at(r, c) != Water)
                return false;
    return true;
}

bool HasShipsLeft(const Game& game, std::int32_t k) {
    return k >= 0 && k < 4 && game.toPlace[k] > 0;
}

bool AllShipsPlaced(const Game& game) {
    return game.placedCount == static_cast<std::int32_t>(FleetShipSizes.size());
}

std::int32_t ShipFromSizeButtons(const std::array<bool, 4>& checked) {
    for (std::int32_t k = 0; k < 4; ++k)
        if (checked[k])
            return k;
    return 3;
}

// Overwrites cells without looking at them, so the position must have passed CanPlace first.
void WriteShip(TBoard& board, std::int32_t col, std::int32_t row, std::int32_t k,
               TOrientation orient) {
    assert(orient == orHorizontal || orient == orVertical);
    // Column first in the arguments, row first on the board.
    for (int i = 0; i <= k; ++i) {
        if (orient == orHorizontal)
            board.at(row, col + i) = k + 1;
        else
            board.at(row + i, col) = k + 1;
    }
}

// Nothing here clears the board, so it must come in empty: the retry loop ends only once a
// position fits.
void PlaceFleetAtRandom(TBoard& board, RandomSource& random) {
    random.ReseedFromClock();
    for (const std::int32_t size : FleetShipSizes) {
        const std::int32_t k = size - 1;
        for (;;) {
            const std::int32_t col = random.Draw(FieldSize);
            const std::int32_t row = random.Draw(FieldSize);
            const TOrientation orient = random.Draw(2) == 0 ? orHorizontal : orVertical;
            if (CanPlace(col, row, k, orient, board) && FitsOnBoard(col, row, k, orient)) {
                WriteShip(board, col, row, k, orient);
                break;
            }
        }
    }
}

} // namespace aquastrel

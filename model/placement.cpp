#include "model/placement.h"

#include "model/game.h"

namespace aquastrel {

bool FitsOnBoard(std::int32_t col, std::int32_t row, std::int32_t k, std::int32_t orient) {
    if (orient == orHorizontal)
        return col + k <= FieldSize - 1;
    if (orient == orVertical)
        return row + k <= FieldSize - 1;
    return true;
}

bool CanPlace(std::int32_t col, std::int32_t row, std::int32_t k, std::int32_t orient,
              const TBoard& board) {
    int lastRow;
    int lastCol;
    if (orient == orHorizontal) {
        lastRow = row + 1;
        lastCol = col + k + 1;
    } else if (orient == orVertical) {
        lastRow = row + k + 1;
        lastCol = col + 1;
    } else {
        return true;
    }
    const int firstRow = row - 1;
    const int firstCol = col - 1;
    if (!InBoard(firstRow, firstCol) || !InBoard(lastRow, lastCol))
        return false;
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstCol; c <= lastCol; ++c)
            if (board.at(r, c) != Water)
                return false;
    return true;
}

bool HasShipsLeft(std::int32_t k) {
    return k >= 0 && k < 4 && game.toPlace[k] > 0;
}

void WriteShip(TBoard& board, std::int32_t col, std::int32_t row, std::int32_t k,
               std::int32_t orient) {
    for (int i = 0; i <= k; ++i) {
        if (orient == orHorizontal)
            board.at(row, col + i) = k + 1;
        else
            board.at(row + i, col) = k + 1;
    }
}

void PlaceFleetAtRandom(TBoard& board) {
    RandomSource& random = game.random;
    random.ReseedFromClock();
    for (const std::int32_t size : FleetShipSizes) {
        const std::int32_t k = size - 1;
        for (;;) {
            const std::int32_t col = random.Draw(FieldSize);
            const std::int32_t row = random.Draw(FieldSize);
            const std::int32_t orient = random.Draw(2) + 1;
            if (CanPlace(col, row, k, orient, board) && FitsOnBoard(col, row, k, orient)) {
                WriteShip(board, col, row, k, orient);
                break;
            }
        }
    }
}

} // namespace aquastrel

// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a board in tests of every library, with and without the window.
#pragma once

#include "model/board.h"

#include <cstdint>
#include <vector>

namespace aquastrel {

// The cells of the board holding the given value, row by row.
inline std::vector<TCell> CellsHolding(const TBoard& board, std::int32_t value) {
    std::vector<TCell> cells;
    for (int r = 0; r < FieldSize; ++r)
        for (int c = 0; c < FieldSize; ++c)
            if (board.at(r, c) == value)
                cells.push_back({r, c});
    return cells;
}

} // namespace aquastrel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/board.h"

namespace aquastrel {

bool IsShipCell(std::int32_t col, std::int32_t row, const TBoard& board) {
    // The procedure takes the column first, as its callers do; TBoard takes the row first.
    return board.at(row, col) > 0;
}

} // namespace aquastrel

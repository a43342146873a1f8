// SPDX-License-Identifier: GPL-3.0-or-later
// What the game keeps of the computer's shots for tests and tools: how many it has fired, where
// the last one went and who is told of each.
#pragma once

#include "model/board.h"

#include <cstdint>
#include <functional>

namespace aquastrel {

// Told the cell of each shot, after the pass of ComputerTurn that fired it has outlined sunk
// ships and synchronised the misses.
using ShotObserver = std::function<void(std::int32_t row, std::int32_t col)>;

struct TComputerShots {
    std::int64_t count = 0;
    TCell last;
    ShotObserver observer;
};

} // namespace aquastrel

// SPDX-License-Identifier: GPL-3.0-or-later
// What the game keeps of the computer's shots: how many it has fired and what the last one did,
// from which each turn reports its shots.
#pragma once

#include "model/board.h"

#include <cstdint>

namespace aquastrel {

// One shot of the computer: the cell, what it did, and the value of the player's cell there
// (the size of the ship hit; 0 or less for a miss).
struct TComputerShot {
    TCell cell;
    ShotResult result = ShotResult::Miss;
    std::int32_t value = 0;
    bool operator==(const TComputerShot&) const = default;
};

struct TComputerShots {
    std::int64_t count = 0;
    TComputerShot last;
};

} // namespace aquastrel

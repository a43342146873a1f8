// SPDX-License-Identifier: GPL-3.0-or-later
// Steps, turning and opposites of the four probing and following directions.
#pragma once

#include "model/board.h"

#include <cstdint>

namespace aquastrel {

struct TStep {
    int dRow;
    int dCol;
};

inline constexpr TStep StepOf(TDirection dir) {
    switch (dir) {
    case drUp:
        return {-1, 0};
    case drRight:
        return {0, 1};
    case drDown:
        return {1, 0};
    case drLeft:
        break;
    }
    return {0, -1};
}

// drUp -> drRight -> drDown -> drLeft -> drUp.
inline constexpr TDirection Clockwise(TDirection dir) {
    return static_cast<TDirection>(dir % 4 + 1);
}

// drUp <-> drDown, drRight <-> drLeft.
inline constexpr TDirection Opposite(TDirection dir) {
    return static_cast<TDirection>((dir + 1) % 4 + 1);
}

} // namespace aquastrel

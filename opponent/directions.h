// Steps, turning and opposites of the four probing and following directions.
#pragma once

#include "model/board.h"

#include <cstdint>

namespace aquastrel {

struct TStep {
    int dRow;
    int dCol;
};

inline constexpr bool IsDirection(std::int32_t dir) {
    return dir >= drUp && dir <= drLeft;
}

inline constexpr TStep StepOf(std::int32_t dir) {
    switch (dir) {
    case drUp:
        return {-1, 0};
    case drRight:
        return {0, 1};
    case drDown:
        return {1, 0};
    default:
        return {0, -1};
    }
}

// drUp -> drRight -> drDown -> drLeft -> drUp.
inline constexpr std::int32_t Clockwise(std::int32_t dir) {
    return dir % 4 + 1;
}

// drUp <-> drDown, drRight <-> drLeft.
inline constexpr std::int32_t Opposite(std::int32_t dir) {
    return (dir + 1) % 4 + 1;
}

} // namespace aquastrel

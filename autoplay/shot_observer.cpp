// SPDX-License-Identifier: GPL-3.0-or-later
#include "autoplay/shot_observer.h"

#include "model/game.h"

#include <utility>

namespace aquastrel {

void SetShotObserver(ShotObserver observer) {
    // Replaces the previous observer and leaves the count alone, so a swap between turns loses no
    // shots.
    game.computerShots.observer = std::move(observer);
}

std::int64_t ComputerShotCount() {
    return game.computerShots.count;
}

} // namespace aquastrel

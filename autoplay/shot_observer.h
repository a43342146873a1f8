// SPDX-License-Identifier: GPL-3.0-or-later
// A window on the computer's shooting for tests and tools: the observer that ComputerTurn tells
// of each shot as it happens, and the count of shots fired. Both reset with `game = Game{}`.
#pragma once

#include "model/computer_shots.h"

#include <cstdint>

namespace aquastrel {

// Installs the observer; an empty one removes it.
void SetShotObserver(ShotObserver observer);

// Shots the computer has fired since the game state was last reset.
std::int64_t ComputerShotCount();

} // namespace aquastrel

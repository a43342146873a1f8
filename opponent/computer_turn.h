// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's turn: shots at the player's fleet, hunting, probing and following a hit.
#pragma once

#include "model/computer_shots.h"

#include <vector>

namespace aquastrel {

// Fires shots at the player's fleet until one misses or either side has 20 hits, and returns
// them in order. A turn that starts with 20 hits on either side fires nothing, and so does one
// with no field cell unknown.
std::vector<TComputerShot> ComputerTurn();

} // namespace aquastrel

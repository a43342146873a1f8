// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's turn: shots at the player's fleet, hunting, probing and following a hit.
#pragma once

namespace aquastrel {

// Fires shots at the player's fleet until one misses or either side has 20 hits. A turn that
// starts with 20 hits on either side fires nothing, and so does one with no field cell unknown.
void ComputerTurn();

} // namespace aquastrel

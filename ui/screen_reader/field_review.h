// SPDX-License-Identifier: GPL-3.0-or-later
// The player's field for the keyboard while it takes no presses. In a battle after an automatic
// placement the field is disabled, so the keyboard cannot reach it, yet the player must be able
// to go over it and hear what the computer's shots did. A second image control shows the same
// picture at the same place over the field: Tab reaches it, the same keys move its focus cell
// and it reads as the same grid to assistive technology. Mouse presses pass through it to the
// field, which refuses them as before; it has no mouse handlers, so Space on it does nothing.
#pragma once

namespace aquastrel {

class TImage;

// Adds the review over field, shown while field is shown but disabled and battleField is
// enabled (the battle), and next after battleField in the Tab order: the focus that a hidden
// button hands on still reaches battleField first. Returns it.
TImage* AddFieldReview(TImage* field, TImage* battleField);

} // namespace aquastrel

// SPDX-License-Identifier: GPL-3.0-or-later
// The arrows on an exclusive choice of radio buttons, alike for every choice of the window: Up
// and Left check the previous button that takes input, Down and Right the next one, round from
// the last to the first; the focus goes with the check. The toolkit's own arrows look for a
// button in the arrow's direction on screen, so a row of buttons would not answer Up and Down,
// and they skip buttons that are not Tab stops.
#pragma once

#include <vector>

class QRadioButton;

namespace aquastrel {

// The buttons in their order on screen, top to bottom or left to right.
void ArrowsWalkChoice(const std::vector<QRadioButton*>& buttons);

} // namespace aquastrel

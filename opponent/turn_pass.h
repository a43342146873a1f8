// SPDX-License-Identifier: GPL-3.0-or-later
// Used by ComputerTurn only: reports the last shot to the installed observer, if any.
#pragma once

namespace aquastrel {

void TellObserver();

} // namespace aquastrel

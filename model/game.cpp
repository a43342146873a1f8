// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/game.h"

namespace aquastrel {

Game game;

} // namespace aquastrel

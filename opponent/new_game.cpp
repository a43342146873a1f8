// SPDX-License-Identifier: GPL-3.0-or-later
#include "opponent/new_game.h"

#include "display/painting.h"
#include "model/game.h"
#include "model/placement.h"

namespace aquastrel {

// Clears the display and boards before placing the computer's fleet at random, because ResetBoards
// is handed cShips too, then restarts the attack counters.
void SetUpNewGameBoards() {
    DrawEmptyFields();
    ResetBoards(game.myShips, game.cShips, game.cShots);
    PlaceFleetAtRandom(game.cShips);
    game.cHits = 0;
    game.myHits = 0;
    game.triedDirs.Clear();
    game.probeDir = drUp;
    game.hitDist = 2;
}

} // namespace aquastrel

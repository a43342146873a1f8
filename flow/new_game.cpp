// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/new_game.h"

#include "display/painting.h"
#include "model/game.h"
#include "model/placement.h"

namespace aquastrel {

TSetupOutcome SetUpNewGameBoards() {
    DrawEmptyFields();
    ResetBoards(game.myShips, game.cShips, game.cShots);
    // ResetBoards is not given this board; a leftover mark would make PlayerShot report a first
    // shot as repeated.
    game.myShots = TBoard{};
    // Must follow ResetBoards, which would wipe the fleet placed here.
    PlaceFleetAtRandom(game.cShips);
    game.cHits = 0;
    game.myHits = 0;
    game.triedDirs.Clear();
    game.probeDir = drUp;
    game.hitDist = 2;
    return {TSetupStep::NewGame, {{WholeField}, {WholeField}}};
}

} // namespace aquastrel

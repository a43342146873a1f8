// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/new_game.h"

#include "display/painting.h"
#include "model/game.h"
#include "model/placement.h"

namespace aquastrel {

TSetupOutcome SetUpNewGameBoards(Game& game) {
    DrawEmptyFields(game);
    ResetBoards(game, game.myShips, game.cShips, game.cShots);
    game.myShots = TBoard{};
    // The fleet goes in after ResetBoards, which is given cShips. Nothing here paints it, so the
    // computer's picture shows only open water and the grid.
    PlaceFleetAtRandom(game.cShips, game.random);
    game.cHits = 0;
    game.myHits = 0;
    game.opponent.triedDirs.Clear();
    game.opponent.probeDir = drUp;
    game.opponent.hitDist = 2;
    return {TSetupStep::NewGame, {game.myField.TakePainted(), game.cField.TakePainted()}};
}

} // namespace aquastrel

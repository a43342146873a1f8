// SPDX-License-Identifier: GPL-3.0-or-later
#include "opponent/shot_record.h"

#include "display/painting.h"
#include "model/game.h"

namespace aquastrel {

std::int32_t FireAt(Game& game, TCell cell) {
    const std::int32_t s = game.myShips.at(cell.row, cell.col);
    if (s <= 0) {
        game.cShots.at(cell.row, cell.col) = MissMark;
        DrawMissDot(cell.row, cell.col, game.myField);
    } else {
        game.cHits += 1;
        game.cShots.at(cell.row, cell.col) = HitCode(s);
    }
    game.opponent.computerShots.count += 1;
    // A hit that completes a ship is still stored as Hit here. The caller judges that from the
    // returned size and then calls NoteSinking, which has to happen before another shot replaces
    // last.
    game.opponent.computerShots.last = {cell, s > 0 ? ShotResult::Hit : ShotResult::Miss, s};
    return s;
}

void NoteSinking(Game& game) {
    game.opponent.computerShots.last.result = ShotResult::Sunk;
}

void CountHitOnShip(Game& game) {
    game.opponent.hitDist += 1;
    game.opponent.shipHits += 1;
}

bool GiveUpShip(Game& game) {
    game.opponent.aiMode = amHunt;
    return true;
}

bool NotShotYet(const Game& game, std::int32_t row, std::int32_t col) {
    // InField comes first so that cShots is not read far off the field: for a size 4 ship and
    // column 0, LargestShipFits starts a run at column -3.
    return InField(row, col) && game.cShots.at(row, col) == 0;
}

} // namespace aquastrel

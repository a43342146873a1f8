// SPDX-License-Identifier: GPL-3.0-or-later
#include "opponent/shot_record.h"

#include "display/painting.h"
#include "model/game.h"

namespace aquastrel {

// Fires the computer's shots and records them: FireAt marks cShots, which NotShotYet reads to rule
// out repeats, and NoteSinking amends the entry FireAt just left, so it must come after it.
std::int32_t FireAt(TCell cell, TFieldPicture& picture) {
    const std::int32_t s = game.myShips.at(cell.row, cell.col);
    if (s <= 0) {
        game.cShots.at(cell.row, cell.col) = MissMark;
        DrawMissDot(cell.row, cell.col, picture);
    } else {
        game.cHits += 1;
        game.cShots.at(cell.row, cell.col) = HitCode(s);
    }
    game.computerShots.count += 1;
    // Keeps the raw cell value: a 5 stays 5 here, while cShots holds -6.
    game.computerShots.last = {cell, s > 0 ? ShotResult::Hit : ShotResult::Miss, s};
    return s;
}

void NoteSinking() {
    game.computerShots.last.result = ShotResult::Sunk;
}

void CountHitOnShip() {
    game.hitDist += 1;
    game.shipHits += 1;
}

bool GiveUpShip() {
    game.aiMode = amHunt;
    return true;
}

bool NotShotYet(std::int32_t row, std::int32_t col) {
    // The field test goes first, so neighbours beyond the edge count as closed.
    return InField(row, col) && game.cShots.at(row, col) == 0;
}

} // namespace aquastrel

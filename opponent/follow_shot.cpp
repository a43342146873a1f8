// SPDX-License-Identifier: GPL-3.0-or-later
#include "opponent/follow_shot.h"

#include "display/painting.h"
#include "model/game.h"
#include "opponent/directions.h"
#include "opponent/shot_record.h"

namespace aquastrel {

namespace {

TCell CellAt(std::int32_t r0, std::int32_t c0, TDirection dir, std::int32_t dist) {
    const TStep step = StepOf(dir);
    return {r0 + dist * step.dRow, c0 + dist * step.dCol};
}

void IncludeAcross(TOpponent& opponent, TDirection dir) {
    if (dir == drUp || dir == drDown) {
        opponent.triedDirs.Include(drRight);
        opponent.triedDirs.Include(drLeft);
    } else {
        opponent.triedDirs.Include(drUp);
        opponent.triedDirs.Include(drDown);
    }
}

} // namespace

bool FollowShot(Game& game, TDirection dir) {
    const std::int32_t r0 = game.opponent.targetRow;
    const std::int32_t c0 = game.opponent.targetCol;
    if (!InField(r0, c0))
        return GiveUpShip(game);
    IncludeAcross(game.opponent, dir);

    std::int32_t dist = game.opponent.hitDist;
    TCell x = CellAt(r0, c0, dir, dist);
    if (!NotShotYet(game, x.row, x.col)) {
        const TDirection back = Opposite(dir);
        // No following shot has missed yet, so the far side of the first hit is untouched: start
        // there next to the first hit and walk outward one cell per hit.
        if (game.opponent.hitDist == game.opponent.shipHits) {
            game.opponent.hitDist = 1;
            dist = 1;
        }
        x = CellAt(r0, c0, back, dist);
    }
    // Both ways are closed, which only a fleet that breaks the rules allows.
    if (!NotShotYet(game, x.row, x.col))
        return GiveUpShip(game);

    const std::int32_t s = FireAt(game, x);
    if (s <= 0) {
        game.opponent.hitDist = 1;
        return false;
    }
    if (s == game.opponent.shipHits + 1 && HasAfloatCounter(s)) {
        // Outlined and ringed with dots in the same pass, by MarkSunkShips and SyncMisses.
        game.opponent.aiMode = amHunt;
        game.myAfloat[s - 1] -= 1;
        NoteSinking(game);
    } else {
        FillCell(x.row, x.col, WoundedColor, game.myField);
        CountHitOnShip(game);
    }
    return true;
}

} // namespace aquastrel

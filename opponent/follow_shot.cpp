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

void IncludeAcross(TDirection dir) {
    if (dir == drUp || dir == drDown) {
        game.triedDirs.Include(drRight);
        game.triedDirs.Include(drLeft);
    } else {
        game.triedDirs.Include(drUp);
        game.triedDirs.Include(drDown);
    }
}

} // namespace

bool FollowShot(TFieldPicture& picture, TDirection dir) {
    const std::int32_t r0 = game.targetRow;
    const std::int32_t c0 = game.targetCol;
    if (!InField(r0, c0))
        return GiveUpShip();
    IncludeAcross(dir);

    std::int32_t dist = game.hitDist;
    TCell x = CellAt(r0, c0, dir, dist);
    if (!NotShotYet(x.row, x.col)) {
        const TDirection back = Opposite(dir);
        // No following shot has missed yet, so the far side of the first hit is untouched: start
        // there next to the first hit and walk outward one cell per hit.
        if (game.hitDist == game.shipHits) {
            game.hitDist = 1;
            dist = 1;
        }
        x = CellAt(r0, c0, back, dist);
    }
    // Both ways are closed, which only a fleet that breaks the rules allows.
    if (!NotShotYet(x.row, x.col))
        return GiveUpShip();

    const std::int32_t s = FireAt(x, picture);
    if (s <= 0) {
        game.hitDist = 1;
        return false;
    }
    if (s == game.shipHits + 1 && HasAfloatCounter(s)) {
        // Outlined and ringed with dots in the same pass, by MarkSunkShips and SyncMisses.
        game.aiMode = amHunt;
        game.myAfloat[s - 1] -= 1;
        NoteSinking();
    } else {
        FillCell(x.row, x.col, WoundedColor, picture);
        CountHitOnShip();
    }
    return true;
}

} // namespace aquastrel

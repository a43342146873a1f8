// SPDX-License-Identifier: GPL-3.0-or-later
#include "opponent/probe_shot.h"

#include "display/painting.h"
#include "model/game.h"
#include "opponent/directions.h"
#include "opponent/shot_record.h"

#include <algorithm>

namespace aquastrel {

namespace {

// The neighbour of the first hit in the direction.
TCell Neighbour(std::int32_t r0, std::int32_t c0, TDirection dir) {
    const TStep step = StepOf(dir);
    return {r0 + step.dRow, c0 + step.dCol};
}

// Every cell of the block around the two cells of a two-cell ship becomes MissMark, the ship's
// own cells excepted.
void MarkAroundPair(Game& game, std::int32_t r0, std::int32_t c0, std::int32_t r1,
                    std::int32_t c1) {
    for (std::int32_t r = std::min(r0, r1) - 1; r <= std::max(r0, r1) + 1; ++r)
        for (std::int32_t c = std::min(c0, c1) - 1; c <= std::max(c0, c1) + 1; ++c)
            if (!(r == r0 && c == c0) && !(r == r1 && c == c1))
                game.cShots.at(r, c) = MissMark;
}

} // namespace

bool ProbeShot(Game& game, TDirection& dir) {
    const std::int32_t r0 = game.opponent.targetRow;
    const std::int32_t c0 = game.opponent.targetCol;
    if (!InField(r0, c0))
        return GiveUpShip(game);
    // Turn clockwise until open; with all four neighbours known (a fleet that breaks the rules)
    // the ship is given up and the computer hunts again.
    TDirection shot = dir;
    TCell n = Neighbour(r0, c0, shot);
    for (int turns = 0; !NotShotYet(game, n.row, n.col); ++turns) {
        if (turns == 3)
            return GiveUpShip(game);
        shot = Clockwise(shot);
        n = Neighbour(r0, c0, shot);
    }
    dir = shot;

    const std::int32_t s = FireAt(game, n);
    if (s <= 0)
        return false;
    CountHitOnShip(game);
    if (s == 2) {
        // The outline and the ring of dots follow in the same pass, from MarkSunkShips.
        game.myAfloat[1] -= 1;
        NoteSinking(game);
        MarkAroundPair(game, r0, c0, n.row, n.col);
        game.opponent.aiMode = amHunt;
        FillCell(n.row, n.col, SunkColor, game.myField);
    } else {
        game.opponent.aiMode = amFollow;
        FillCell(n.row, n.col, WoundedColor, game.myField);
    }
    return true;
}

} // namespace aquastrel

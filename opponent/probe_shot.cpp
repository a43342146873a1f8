// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/painting.h"
#include "model/game.h"
#include "opponent/computer.h"
#include "opponent/directions.h"
#include "opponent/shot_record.h"

#include <algorithm>

namespace aquastrel {

namespace {

// The neighbour is off the field or already known.
bool NeighbourBlocked(std::int32_t r0, std::int32_t c0, TDirection dir) {
    const TStep step = StepOf(dir);
    const std::int32_t r = r0 + step.dRow;
    const std::int32_t c = c0 + step.dCol;
    return !InField(r, c) || game.cShots.at(r, c) != 0;
}

// Every cell of the block around the two cells of a two-cell ship becomes MissMark, the ship's
// own cells excepted.
void MarkAroundPair(std::int32_t r0, std::int32_t c0, std::int32_t r1, std::int32_t c1) {
    for (std::int32_t r = std::min(r0, r1) - 1; r <= std::max(r0, r1) + 1; ++r)
        for (std::int32_t c = std::min(c0, c1) - 1; c <= std::max(c0, c1) + 1; ++c)
            if (!(r == r0 && c == c0) && !(r == r1 && c == c1))
                game.cShots.at(r, c) = MissMark;
}

} // namespace

bool ProbeShot(TFieldPicture& picture, TDirection& dir) {
    const std::int32_t r0 = game.targetRow;
    const std::int32_t c0 = game.targetCol;
    if (!InField(r0, c0))
        return GiveUpShip();
    // Turn clockwise until open; with all four neighbours known (a fleet that breaks the rules)
    // the ship is given up and the computer hunts again.
    TDirection shot = dir;
    for (int turns = 0; NeighbourBlocked(r0, c0, shot); ++turns) {
        if (turns == 3)
            return GiveUpShip();
        shot = Clockwise(shot);
    }
    dir = shot;

    const TStep step = StepOf(shot);
    const std::int32_t r = r0 + step.dRow;
    const std::int32_t c = c0 + step.dCol;
    const std::int32_t s = FireAt({r, c}, picture);
    if (s <= 0)
        return false;
    game.hitDist += 1;
    game.shipHits += 1;
    if (s == 2) {
        // The outline and the ring of dots follow in the same pass, from MarkSunkShips.
        game.myAfloat[1] -= 1;
        MarkAroundPair(r0, c0, r, c);
        game.aiMode = amHunt;
        FillCell(r, c, SunkColor, picture);
    } else {
        game.aiMode = amFollow;
        FillCell(r, c, WoundedColor, picture);
    }
    return true;
}

} // namespace aquastrel

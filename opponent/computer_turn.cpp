// SPDX-License-Identifier: GPL-3.0-or-later
#include "opponent/computer_turn.h"

#include "display/sunk_ships.h"
#include "model/game.h"
#include "opponent/follow_shot.h"
#include "opponent/hunt_shot.h"
#include "opponent/probe_shot.h"

namespace aquastrel {

namespace {

// The lowest direction code not yet tried around the first hit.
TDirection FirstUntried(const TDirSet& tried) {
    for (const TDirection dir : {drUp, drRight, drDown, drLeft})
        if (!tried.Contains(dir))
            return dir;
    return drUp;
}

bool HuntPass() {
    game.aiMode = amHunt;
    game.hitDist = 0;
    game.shipHits = 0;
    return HuntShot(game.myField);
}

bool ProbePass() {
    game.probeDir = FirstUntried(game.triedDirs);
    const bool goOn = ProbeShot(game.myField, game.probeDir);
    game.triedDirs.Include(game.probeDir);
    if (game.triedDirs.IsFull())
        game.triedDirs.Clear();
    return goOn;
}

bool FollowPass() {
    game.triedDirs.Clear();
    game.followDir = game.probeDir;
    return FollowShot(game.myField, game.followDir);
}

bool EitherSideWon() {
    return game.cHits >= FleetShipCells || game.myHits >= FleetShipCells;
}

} // namespace

std::vector<TComputerShot> ComputerTurn() {
    std::vector<TComputerShot> shots;
    // A game already decided has nothing left for the computer to shoot at.
    if (EitherSideWon())
        return shots;
    TComputerShots& record = game.computerShots;
    bool goOn = true;
    do {
        const std::int64_t shotsBefore = record.count;
        const std::int32_t hitsBefore = game.cHits;
        switch (game.aiMode) {
        case amProbe:
            goOn = ProbePass();
            break;
        case amFollow:
            goOn = FollowPass();
            break;
        default:
            goOn = HuntPass();
            break;
        }
        // Only a hit can complete a ship. After a miss, or a pass without a shot, the outlines
        // and the dots are as the last pass left them and cShots already holds every dot, so
        // outlining and reading back again would only rewrite the same bytes. The test is any
        // hit, not a sinking: with a fleet that breaks the rules, a hit that the shooting does
        // not count as sinking can still complete a run that the outlining takes for a ship.
        if (game.cHits != hitsBefore) {
            MarkSunkShipsOfTwoCellsOrMore(game.cShots, game.myField);
            SyncMisses(game.myField, game.cShots);
        }
        if (record.count != shotsBefore) {
            shots.push_back(record.last);
            if (record.observer)
                record.observer(record.last.cell.row, record.last.cell.col);
        }
    } while (goOn && !EitherSideWon());
    return shots;
}

} // namespace aquastrel

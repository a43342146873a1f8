// SPDX-License-Identifier: GPL-3.0-or-later
#include "opponent/computer_turn.h"

#include "display/sunk_ships.h"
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

bool HuntPass(Game& game) {
    TOpponent& opponent = game.opponent;
    opponent.aiMode = amHunt;
    opponent.hitDist = 0;
    opponent.shipHits = 0;
    return HuntShot(game);
}

bool ProbePass(Game& game) {
    TOpponent& opponent = game.opponent;
    opponent.probeDir = FirstUntried(opponent.triedDirs);
    const bool goOn = ProbeShot(game, opponent.probeDir);
    opponent.triedDirs.Include(opponent.probeDir);
    if (opponent.triedDirs.IsFull())
        opponent.triedDirs.Clear();
    return goOn;
}

bool FollowPass(Game& game) {
    TOpponent& opponent = game.opponent;
    opponent.triedDirs.Clear();
    opponent.followDir = opponent.probeDir;
    return FollowShot(game, opponent.followDir);
}

} // namespace

bool EitherSideWon(const Game& game) {
    return game.cHits >= FleetShipCells || game.myHits >= FleetShipCells;
}

TComputerPass ComputerPass(Game& game) {
    TComputerPass pass;
    const TComputerShots& record = game.opponent.computerShots;
    const std::int64_t shotsBefore = record.count;
    const std::int32_t hitsBefore = game.cHits;
    switch (game.opponent.aiMode) {
    case amProbe:
        pass.goOn = ProbePass(game);
        break;
    case amFollow:
        pass.goOn = FollowPass(game);
        break;
    default:
        pass.goOn = HuntPass(game);
        break;
    }
    // Only a hit can complete a ship. After a miss, or a pass without a shot, the outlines and
    // the dots are as the last pass left them and cShots already holds every dot, so outlining
    // and reading back again would only rewrite the same bytes. The test is any hit, not a
    // sinking: with a fleet that breaks the rules, a hit that the shooting does not count as
    // sinking can still complete a run that the outlining takes for a ship.
    if (game.cHits != hitsBefore) {
        MarkSunkShipsOfTwoCellsOrMore(game.cShots, game.myField);
        SyncMisses(game.myField, game.cShots);
    }
    if (record.count != shotsBefore)
        pass.shot = record.last;
    return pass;
}

std::vector<TComputerShot> ComputerTurn(Game& game) {
    std::vector<TComputerShot> shots;
    // A game already decided has nothing left for the computer to shoot at.
    if (EitherSideWon(game))
        return shots;
    TComputerPass pass;
    do {
        pass = ComputerPass(game);
        if (pass.shot)
            shots.push_back(*pass.shot);
    } while (pass.goOn && !EitherSideWon(game));
    return shots;
}

} // namespace aquastrel

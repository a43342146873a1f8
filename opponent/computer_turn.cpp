#include "display/sunk_ships.h"
#include "model/game.h"
#include "opponent/computer.h"
#include "opponent/shot_observer.h"
#include "opponent/turn_pass.h"

namespace aquastrel {

namespace {

// The lowest direction code not yet tried around the first hit.
std::int32_t FirstUntried(const TDirSet& tried) {
    for (std::int32_t dir = drUp; dir <= drLeft; ++dir)
        if (!tried.Contains(dir))
            return dir;
    return drUp;
}

void HuntPass(bool& hit) {
    game.aiMode = amHunt;
    game.hitDist = 0;
    game.shipHits = 0;
    HuntShot(game.myField, hit);
}

void ProbePass(bool& hit) {
    game.probeDir = FirstUntried(game.triedDirs);
    ProbeShot(game.myField, hit, game.probeDir);
    game.triedDirs.Include(game.probeDir);
    if (game.triedDirs.IsFull())
        game.triedDirs.Clear();
}

void FollowPass(bool& hit) {
    game.triedDirs.Clear();
    game.followDir = game.probeDir;
    FollowShot(game.myField, hit, game.followDir, game.cShots);
}

bool EitherSideWon() {
    return game.cHits >= FleetShipCells || game.myHits >= FleetShipCells;
}

} // namespace

void ComputerTurn() {
    // A game already decided has nothing left for the computer to shoot at.
    if (EitherSideWon())
        return;
    bool hit = true;
    do {
        const std::int64_t shotsBefore = ComputerShotCount();
        switch (game.aiMode) {
        case amProbe:
            ProbePass(hit);
            break;
        case amFollow:
            FollowPass(hit);
            break;
        default:
            HuntPass(hit);
            break;
        }
        MarkSunkShips(3, game.cShots, game.myField);
        MarkSunkShips(2, game.cShots, game.myField);
        MarkSunkShips(1, game.cShots, game.myField);
        SyncMisses(game.myField, game.cShots);
        if (ComputerShotCount() != shotsBefore)
            TellObserver();
    } while (hit && !EitherSideWon());
}

} // namespace aquastrel

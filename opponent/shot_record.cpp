// SPDX-License-Identifier: GPL-3.0-or-later
#include "opponent/shot_record.h"

#include "display/painting.h"
#include "model/game.h"
#include "opponent/shot_observer.h"
#include "opponent/turn_pass.h"

#include <utility>

namespace aquastrel {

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
    game.computerShots.last = cell;
    return s;
}

bool GiveUpShip() {
    game.aiMode = amHunt;
    return true;
}

void SetShotObserver(ShotObserver observer) {
    game.computerShots.observer = std::move(observer);
}

std::int64_t ComputerShotCount() {
    return game.computerShots.count;
}

void TellObserver() {
    const TComputerShots& shots = game.computerShots;
    if (shots.observer)
        shots.observer(shots.last.row, shots.last.col);
}

} // namespace aquastrel

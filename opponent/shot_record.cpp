#include "opponent/shot_record.h"

#include "model/game.h"
#include "opponent/shot_observer.h"
#include "opponent/turn_pass.h"

#include <utility>

namespace aquastrel {

void NoteShot(std::int32_t row, std::int32_t col) {
    game.computerShots.count += 1;
    game.computerShots.last = {row, col};
}

void GiveUpShip(bool& hit) {
    game.aiMode = amHunt;
    hit = true;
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

#include "opponent/shot_record.h"

#include "model/game.h"
#include "opponent/shot_observer.h"
#include "opponent/turn_pass.h"

#include <utility>

namespace aquastrel {

namespace {

std::int64_t shotCount = 0;
std::int32_t lastRow = 0;
std::int32_t lastCol = 0;
ShotObserver observer;

} // namespace

void NoteShot(std::int32_t row, std::int32_t col) {
    ++shotCount;
    lastRow = row;
    lastCol = col;
}

void GiveUpShip(bool& hit) {
    game.aiMode = amHunt;
    hit = true;
}

void SetShotObserver(ShotObserver newObserver) {
    observer = std::move(newObserver);
}

std::int64_t ComputerShotCount() {
    return shotCount;
}

void TellObserver() {
    if (observer)
        observer(lastRow, lastCol);
}

} // namespace aquastrel

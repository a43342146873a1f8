// SPDX-License-Identifier: GPL-3.0-or-later
#include "autoplay/autoplay.h"

#include "autoplay/shot_observer.h"
#include "display/painting.h"
#include "flow/new_game.h"
#include "model/game.h"
#include "model/placement.h"
#include "opponent/computer_turn.h"

namespace aquastrel {

namespace {

void NewGame(std::int32_t strategy) {
    SetUpNewGameBoards();
    // Set after the board set-up, so these values stand when the first turn runs.
    game.strategy = strategy;
    game.aiMode = amHunt;
}

} // namespace

void SetUpAutoplay(std::int32_t strategy) {
    NewGame(strategy);
    PlaceFleetAtRandom(game.myShips);
    PaintFleet();
}

void SetUpAutoplay(std::int32_t strategy, const TBoard& playerFleet) {
    NewGame(strategy);
    for (std::int32_t r = 0; r < FieldSize; ++r)
        for (std::int32_t c = 0; c < FieldSize; ++c)
            game.myShips.at(r, c) = playerFleet.at(r, c);
    // Painting comes last: it takes no board and draws what myShips holds by now.
    PaintFleet();
}

TAutoplayResult PlayOutComputer() {
    TAutoplayResult result;
    // The count may include earlier games, so shots is a difference: 50 before and 90 after give
    // 40.
    const std::int64_t start = ComputerShotCount();
    while (game.cHits < FleetShipCells && result.turns < MaxAutoplayTurns) {
        const std::int64_t before = ComputerShotCount();
        ComputerTurn();
        // No shot means no progress; leaving before the increment keeps the empty turn out of
        // turns.
        if (ComputerShotCount() == before)
            break;
        ++result.turns;
    }
    result.shots = static_cast<std::int32_t>(ComputerShotCount() - start);
    return result;
}

} // namespace aquastrel

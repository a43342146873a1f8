// SPDX-License-Identifier: GPL-3.0-or-later
#include "autoplay/autoplay.h"

#include "display/painting.h"
#include "flow/new_game.h"
#include "model/placement.h"
#include "opponent/computer_turn.h"

namespace aquastrel {

namespace {

// Leaves the player's fleet to the caller, which must fill myShips before PaintFleet draws it.
void NewGame(Game& game, TStrategy strategy) {
    SetUpNewGameBoards(game);
    game.strategy = strategy;
    game.opponent.aiMode = amHunt;
}

} // namespace

void SetUpAutoplay(Game& game, TStrategy strategy) {
    NewGame(game, strategy);
    PlaceFleetAtRandom(game.myShips, game.random);
    PaintFleet(game);
}

void SetUpAutoplay(Game& game, TStrategy strategy, const TBoard& playerFleet) {
    NewGame(game, strategy);
    // Values are copied unchecked, so a fleet that breaks the rules enters the game as given.
    for (std::int32_t r = 0; r < FieldSize; ++r)
        for (std::int32_t c = 0; c < FieldSize; ++c)
            game.myShips.at(r, c) = playerFleet.at(r, c);
    PaintFleet(game);
}

std::int32_t PlayTurn(Game& game, const AfterShot& afterShot) {
    std::int32_t shots = 0;
    // Zero shots for a game already won also ends the loop in PlayOutComputer.
    if (EitherSideWon(game))
        return shots;
    TComputerPass pass;
    do {
        pass = ComputerPass(game);
        // A pass may fire nothing; it is not counted, and goOn alone decides whether another
        // follows.
        if (pass.shot) {
            ++shots;
            // Calling an empty std::function would throw, and PlayOutComputer passes one by
            // default.
            if (afterShot)
                afterShot(*pass.shot);
        }
    } while (pass.goOn && !EitherSideWon(game));
    return shots;
}

TAutoplayResult PlayOutComputer(Game& game, const AfterShot& afterShot) {
    TAutoplayResult result;
    // The counter may already hold earlier shots: from 12 to 50, this call reports 38.
    const std::int64_t start = ComputerShotCount(game);
    while (game.cHits < FleetShipCells && result.turns < MaxAutoplayTurns) {
        // Leaving before the increment keeps a turn without shots out of result.turns.
        if (PlayTurn(game, afterShot) == 0)
            break;
        ++result.turns;
    }
    result.shots = static_cast<std::int32_t>(ComputerShotCount(game) - start);
    return result;
}

} // namespace aquastrel

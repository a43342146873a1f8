// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/match.h"

#include "flow/game_flow.h"
#include "flow/new_game.h"
#include "storage/stats_file.h"

#include <utility>

namespace aquastrel {

TMatch::TMatch(RandomSource::Clock clock) {
    if (clock)
        game_.random.SetClock(std::move(clock));
}

void TMatch::LoadStats() {
    try {
        ReadStatsFile(game_);
    } catch (...) {
        // A read that fails partway may have filled some of the grid, so it is emptied before the
        // same exception goes on to the caller.
        game_.shipStats = StatsGrid{};
        throw;
    }
}

void TMatch::UpdateStats() {
    UpdateStatsFile(game_);
}

TSetupOutcome TMatch::NewGame() {
    game_.needPlacement = true;
    return SetUpNewGameBoards(game_);
}

void TMatch::BeginFleetLoad() {
    game_.needPlacement = false;
}

TSetupOutcome TMatch::ClearBoards() {
    // Unlike NewGame this does not set needPlacement, so the false from BeginFleetLoad survives.
    // LoadFleet paints without emptying the picture, so this set-up belongs before it.
    return SetUpNewGameBoards(game_);
}

void TMatch::Configure(const TSettings& settings) {
    game_.playerFirst = settings.playerFirst;
    game_.strategy = settings.strategy;
}

TPlaceOutcome TMatch::PlaceShip(int x, int y, std::int32_t k, TOrientation orient) {
    return PlaceShipByHand(game_, x, y, k, orient);
}

TSetupOutcome TMatch::RestartPlacement() {
    return RestartPlacementBoards(game_);
}

TSetupOutcome TMatch::PlaceFleetAutomatically() {
    // The qualified name is required: inside the class the member of the same name hides the free
    // function.
    return aquastrel::PlaceFleetAutomatically(game_);
}

TSetupOutcome TMatch::LoadFleet(const std::string* text) {
    return aquastrel::LoadFleet(game_, text);
}

TBattleStart TMatch::BeginBattle() {
    return aquastrel::BeginBattle(game_);
}

TTurnReport TMatch::Shoot(int x, int y) {
    return PlayerShot(game_, x, y);
}

} // namespace aquastrel

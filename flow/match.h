// SPDX-License-Identifier: GPL-3.0-or-later
// The window's one game, from the first set-up to the end of each battle: the match owns the game
// state and offers the steps of the window's handlers, each returning what it did. No widget
// toolkit: the handlers read and set their controls and call these.
#pragma once

#include "flow/outcomes.h"
#include "model/game.h"
#include "model/random_source.h"

#include <cstdint>
#include <string>

namespace aquastrel {

// What the settings panel decides: who shoots first and how the computer hunts.
struct TSettings {
    bool playerFirst = false;
    TStrategy strategy = TStrategy::Random;
};

class TMatch {
public:
    // The clock reseeds the game's random source; an empty one keeps the source's own.
    explicit TMatch(RandomSource::Clock clock = {});

    // The game as it stands, for the window's controls and for tests; only the steps below
    // change it.
    const Game& State() const { return game_; }

    // Loads the placement statistics; when the file cannot be read they are cleared and the
    // failure is raised (InOutError), for the window to show.
    void LoadStats();
    // Adds the player's fleet to the statistics and writes the file (InOutError on failure).
    void UpdateStats();

    // A new game that starts with the placement: the boards of a new game set up.
    TSetupOutcome NewGame();
    // A fleet file is being loaded: the game that follows needs no placement.
    void BeginFleetLoad();
    // The boards of a new game set up, the placement left as it was decided.
    TSetupOutcome ClearBoards();
    bool NeedsPlacement() const { return game_.needPlacement; }

    // The settings confirmed.
    void Configure(const TSettings& settings);

    TPlaceOutcome PlaceShip(int x, int y, std::int32_t k, TOrientation orient);
    TSetupOutcome RestartPlacement();
    TSetupOutcome PlaceFleetAutomatically();
    TSetupOutcome LoadFleet(const std::string* text);
    TBattleStart BeginBattle();
    TTurnReport Shoot(int x, int y);

private:
    Game game_;
};

} // namespace aquastrel

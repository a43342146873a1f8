// SPDX-License-Identifier: GPL-3.0-or-later
// What each step of a game did, as the step itself decided it: the window repaints and tells the
// screen reader from these, and works nothing out again from the boards or the pictures.
#pragma once

#include "model/board.h"
#include "model/computer_shots.h"
#include "model/field_picture.h"

#include <cstdint>
#include <vector>

namespace aquastrel {

// The cells a step painted, on the player's picture and on the computer's, as the pictures kept
// them.
struct TPaintedCells {
    std::vector<TCellBox> my;
    std::vector<TCellBox> c;
    bool operator==(const TPaintedCells&) const = default;
};

// A press on the player's field while placing a ship of size k + 1.
struct TPlaceOutcome {
    // False for a press off the picture, which does nothing: then only fleetComplete is set.
    bool onField = false;
    std::int32_t k = 0;
    TOrientation orient = orVertical;
    // The ship's first and last cell, where it stands or would have stood.
    TCellBox ship;
    bool placed = false;
    // Every reason that refused the ship; none of them when it was placed.
    bool noShipsLeft = false;
    bool doesNotFit = false;
    bool touches = false;
    // After the press: no ship of this size is left to place; all ten ships stand.
    bool sizeUsedUp = false;
    bool fleetComplete = false;
    TPaintedCells painted;
};

// The player's shot at the computer's field.
struct TPlayerShot {
    TCell cell;
    ShotResult result = ShotResult::Miss;
    // The player had shot at this cell before.
    bool again = false;
    // The size of the ship hit; 0 for a miss.
    std::int32_t ship = 0;
    bool operator==(const TPlayerShot&) const = default;
};

// A release over the computer's field: the player's shot, and after a miss the computer's turn.
struct TTurnReport {
    // False for a release off the picture, which fires nothing.
    bool onField = false;
    TPlayerShot shot;
    // The computer's shots after the player's miss, in order.
    std::vector<TComputerShot> computer;
    // The end tests after the shot: both can hold.
    bool computerWon = false;
    bool playerWon = false;
    TPaintedCells painted;
};

// The battle begun: the computer's opening shots, none when the player moves first.
struct TBattleStart {
    std::vector<TComputerShot> opening;
    TPaintedCells painted;
};

// The steps that lay out the boards afresh.
enum class TSetupStep { NewGame, Restart, AutoPlacement, FleetLoaded, FleetRepainted };

struct TSetupOutcome {
    TSetupStep step = TSetupStep::NewGame;
    TPaintedCells painted;
};

} // namespace aquastrel

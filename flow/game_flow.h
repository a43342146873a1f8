// SPDX-License-Identifier: GPL-3.0-or-later
// The board side of the window's handlers: plain steps over the game they are given, kept apart
// from the widgets so that they run and are tested without a window. Each returns what it did.
#pragma once

#include "flow/outcomes.h"
#include "model/game.h"

#include <cstdint>
#include <string>

namespace aquastrel {

// Places a ship of size k + 1 by hand at the press position (x, y) on the player's picture, if
// it may stand there: paints it sparing the grid, records it and counts it. A position outside
// the picture is ignored.
TPlaceOutcome PlaceShipByHand(Game& game, int x, int y, std::int32_t k, TOrientation orient);

// The board part of a restart: both pictures empty, the player's fleet and shots cleared.
TSetupOutcome RestartPlacementBoards(Game& game);
// The board part of the automatic placement: cleared, empty, fleet placed and painted.
TSetupOutcome PlaceFleetAutomatically(Game& game);
// The board part of a fleet load once the new game is set up: the text, when one was read, goes
// into the player's fleet (a bad value raises GameError, with the cells before it written); then
// the fleet is painted, also when no file was chosen.
TSetupOutcome LoadFleet(Game& game, const std::string* text);

// The player's shot at the release position (x, y) on the computer's picture. A hit paints and
// negates the cell and outlines sunk ships; a miss dots the cell and hands the turn to the
// computer. Then the end tests: when the computer has 20 hits its hits are outlined as sunk
// ships on the player's picture. A position outside the picture is ignored.
TTurnReport PlayerShot(Game& game, int x, int y);

// The battle's first steps shared by both ways into it: hunting mode, and the computer's
// opening run when the player does not move first.
TBattleStart BeginBattle(Game& game);

} // namespace aquastrel

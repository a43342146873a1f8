// SPDX-License-Identifier: GPL-3.0-or-later
// The board side of the window's handlers: plain steps over the shared game state, kept apart
// from the widgets so that they run and are tested without a window.
#pragma once

#include "model/board.h"

#include <cstdint>
#include <string>

namespace aquastrel {

// Places a ship of size k + 1 by hand at the press position (x, y) on the player's picture, if
// it may stand there: paints it sparing the grid, records it and counts it. A position outside
// the picture is ignored. Returns whether a ship was placed.
bool PlaceShipByHand(int x, int y, std::int32_t k, TOrientation orient);

// The board part of a restart: both pictures empty, the player's fleet and shots cleared.
void RestartPlacementBoards();
// The board part of the automatic placement, up to painting: cleared, empty, fleet placed.
void PlaceFleetAutomatically();

// The player's shot at the release position (x, y) on the computer's picture.
enum class ShotResult { Ignored, Hit, Miss };
// A hit paints and negates the cell and outlines sunk ships; a miss dots the cell and hands the
// turn to the computer. A position outside the picture is ignored.
ShotResult PlayerShot(int x, int y);

// The battle's first steps shared by both ways into it: hunting mode, and the computer's
// opening run when the player does not move first.
void BeginBattle();

// The computer has won: its twenty hits are outlined as sunk ships on the player's picture.
void OutlineComputerVictory();

} // namespace aquastrel

// SPDX-License-Identifier: GPL-3.0-or-later
// The state the whole game shares. There is exactly one instance, `game`; a test resets
// everything with `game = Game{};`.
#pragma once

#include "model/board.h"
#include "model/computer_shots.h"
#include "model/field_picture.h"
#include "model/random_source.h"

#include <array>
#include <cstdint>

namespace aquastrel {

using StatsGrid = std::array<std::array<double, FieldSize>, FieldSize>;

struct Game {
    // The player's fleet, the computer's fleet with the player's hits, and what the computer
    // knows of the player's field.
    TBoard myShips;
    TBoard cShips;
    TBoard cShots;
    // The player's own record of shots at the computer's field: MissMark where one missed, the
    // negated size where one hit, 0 where none went.
    TBoard myShots;

    // Weights of the player's ship cells over finished games, [row][column].
    StatsGrid shipStats{};
    // True after a start whose statistics file could not be read: the update then reads it
    // again first, so that it never writes over the history it holds.
    bool statsUnread = false;

    // Per-size counters, indexed by size - 1.
    SizeCounters toPlace{};
    SizeCounters myAfloat{};

    std::int32_t placedCount = 0;
    std::int32_t strategy = 0;
    bool playerFirst = false;
    bool needPlacement = false;
    std::int32_t cHits = 0;
    std::int32_t myHits = 0;

    // The computer's shooting state, carried from shot to shot and turn to turn.
    TAiMode aiMode = amHunt;
    std::int32_t targetRow = 0;
    std::int32_t targetCol = 0;
    TDirection probeDir = drUp;
    TDirection followDir = drUp;
    std::int32_t hitDist = 0;
    std::int32_t shipHits = 0;
    TDirSet triedDirs;
    TComputerShots computerShots;

    // The two field pictures: the player's field and the computer's field.
    TFieldPicture myField{MyFieldWidth, MyFieldHeight};
    TFieldPicture cField{CFieldWidth, CFieldHeight};

    RandomSource random;
};

extern Game game;

// Clears the three boards (the same board may be passed twice), resets game.toPlace,
// game.myAfloat and game.placedCount, and marks the top and left border of shots with MissMark.
void ResetBoards(TBoard& first, TBoard& second, TBoard& shots);

} // namespace aquastrel

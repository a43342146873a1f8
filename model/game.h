// SPDX-License-Identifier: GPL-3.0-or-later
// The state of one game: both fleets, what each side knows and has hit, the computer's shooting
// state, the two field pictures and the random source. The window's match owns one; a test or a
// benchmark owns its own, and resets everything with `game = Game{};`.
#pragma once

#include "model/board.h"
#include "model/computer_shots.h"
#include "model/field_picture.h"
#include "model/random_source.h"

#include <array>
#include <cstdint>

namespace aquastrel {

using StatsGrid = std::array<std::array<double, FieldSize>, FieldSize>;

// How the computer picks its hunting shots: at random under the fit test (strategy 1), or aimed
// by the statistics of where the player has put ships (strategy 2).
enum class TStrategy : std::int32_t { Random = 1, Statistics = 2 };

// The computer's shooting state, carried from shot to shot and turn to turn.
struct TOpponent {
    TAiMode aiMode = amHunt;
    std::int32_t targetRow = 0;
    std::int32_t targetCol = 0;
    TDirection probeDir = drUp;
    TDirection followDir = drUp;
    std::int32_t hitDist = 0;
    std::int32_t shipHits = 0;
    TDirSet triedDirs;
    TComputerShots computerShots;
};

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
    TStrategy strategy = TStrategy::Random;
    bool playerFirst = false;
    bool needPlacement = false;
    std::int32_t cHits = 0;
    std::int32_t myHits = 0;

    TOpponent opponent;

    // The two field pictures: the player's field and the computer's field.
    TFieldPicture myField{MyFieldWidth, MyFieldHeight};
    TFieldPicture cField{CFieldWidth, CFieldHeight};

    RandomSource random;
};

// Clears the three boards of the game (the same board may be passed twice), resets toPlace,
// myAfloat and placedCount, and marks the top and left border of shots with MissMark.
void ResetBoards(Game& game, TBoard& first, TBoard& second, TBoard& shots);

} // namespace aquastrel

// SPDX-License-Identifier: GPL-3.0-or-later
// What runs on the player's picture after a computer hit late in a game: outlining sunk ships of
// sizes 4, 3 and 2, then reading the miss dots back into cShots. The data is settled, as between
// two shots that change nothing of it: the ships are found and painted again each time.
#include "display/painting.h"
#include "display/sunk_ships.h"
#include "model/game.h"

#include <benchmark/benchmark.h>

#include <utility>

namespace {

using namespace aquastrel;

struct Ship {
    int size, row, col;
    bool vertical;
    bool sunk;
};

// A full fleet: the four-cell ship, both three-cell ships, two of the two-cell ships and three
// one-cell ships are sunk; one two-cell ship is hit once; one one-cell ship is intact.
constexpr Ship Fleet[] = {
    {4, 0, 0, false, true}, {3, 2, 9, true, true},   {3, 9, 5, false, true}, {2, 6, 2, false, true},
    {2, 2, 5, true, true},  {2, 6, 7, true, false},  {1, 9, 0, false, true}, {1, 2, 2, false, true},
    {1, 4, 0, false, true}, {1, 0, 6, false, false},
};

constexpr std::pair<int, int> Misses[] = {
    {1, 7}, {3, 3}, {4, 4}, {5, 6}, {7, 4}, {8, 2}, {8, 8}, {4, 6}, {0, 8},
    {5, 3}, {7, 9}, {3, 7}, {8, 0}, {6, 5}, {1, 1}, {9, 9}, {2, 7}, {4, 2},
};

// Sets up myShips, cShots and myField as the shots so far would have left them.
void SetUpLateGame(Game& game) {
    ResetBoards(game, game.myShips, game.cShips, game.cShots);
    DrawEmptyFields(game);
    for (const Ship& s : Fleet)
        for (int i = 0; i < s.size; ++i)
            game.myShips.at(s.row + (s.vertical ? i : 0), s.col + (s.vertical ? 0 : i)) = s.size;
    PaintFleet(game);
    for (const Ship& s : Fleet) {
        const int hits = s.sunk ? s.size : (s.size > 1 ? 1 : 0);
        for (int i = 0; i < hits; ++i) {
            const int r = s.row + (s.vertical ? i : 0);
            const int c = s.col + (s.vertical ? 0 : i);
            game.cShots.at(r, c) = -s.size;
            FillCell(r, c, s.size == 1 ? SunkColor : WoundedColor, game.myField);
        }
        if (s.size == 1 && s.sunk)
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    if (dr != 0 || dc != 0) {
                        DrawMissDot(s.row + dr, s.col + dc, game.myField);
                        game.cShots.at(s.row + dr, s.col + dc) = MissMark;
                    }
    }
    for (auto [r, c] : Misses) {
        game.cShots.at(r, c) = MissMark;
        DrawMissDot(r, c, game.myField);
    }
    // One round as the computer's turn does it, so the loop runs on settled data.
    MarkSunkShipsOfTwoCellsOrMore(game.cShots, game.myField);
    SyncMisses(game.myField, game.cShots);
}

// Pixels of the sunk ships the outlining finds on each call, reported so the workload is visible.
double SunkPixels(const Game& game) {
    int n = 0;
    for (int y = 0; y < game.myField.Height(); ++y)
        for (int x = 0; x < game.myField.Width(); ++x)
            n += game.myField.Pixel(x, y) == SunkColor ? 1 : 0;
    return n;
}

void BM_AfterComputerShot(benchmark::State& state) {
    Game game;
    SetUpLateGame(game);
    state.counters["sunkPixels"] = SunkPixels(game);
    int marks = 0;
    for (int r = 0; r < FieldSize; ++r)
        for (int c = 0; c < FieldSize; ++c)
            marks += game.cShots.at(r, c) == MissMark ? 1 : 0;
    state.counters["missMarks"] = marks;
    for (auto _ : state) {
        MarkSunkShipsOfTwoCellsOrMore(game.cShots, game.myField);
        SyncMisses(game.myField, game.cShots);
        benchmark::DoNotOptimize(game.cShots);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AfterComputerShot)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_MarkSunkShipsOnly(benchmark::State& state) {
    Game game;
    SetUpLateGame(game);
    for (auto _ : state) {
        MarkSunkShipsOfTwoCellsOrMore(game.cShots, game.myField);
        benchmark::DoNotOptimize(game.myField.Bits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MarkSunkShipsOnly)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_SyncMissesOnly(benchmark::State& state) {
    Game game;
    SetUpLateGame(game);
    for (auto _ : state) {
        SyncMisses(game.myField, game.cShots);
        benchmark::DoNotOptimize(game.cShots);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SyncMissesOnly)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's shooting: whole games and single hunting shots, painting and SyncMisses included,
// beside a lower bound for the same games: only the painting that no way of playing them can skip.
#include "autoplay/autoplay.h"
#include "autoplay/counting_clock.h"
#include "display/painting.h"
#include "model/game.h"
#include "opponent/computer_turn.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace aquastrel {
namespace {

void FillStats(Game& game, unsigned seed) {
    std::mt19937 random(seed);
    for (auto& row : game.shipStats)
        for (double& v : row)
            v = 0.1 * static_cast<double>(random() % 8);
}

// The whole-game benchmarks and the lower bound play the same cycle of games: the clock that
// seeds both fleets restarts every GamesInCycle games.
constexpr int GamesInCycle = 64;

void StartCycle(Game& game) {
    game.random.SetClock(CountingClock(1));
}

void SetUpGames(Game& game) {
    game = Game{};
    StartCycle(game);
    FillStats(game, 1);
}

// Setting up the game (both fleets, empty pictures) and all the computer's shots until it has
// sunk the player's fleet.
void BM_ComputerGame(benchmark::State& state) {
    const auto strategy = static_cast<TStrategy>(state.range(0));
    Game game;
    SetUpGames(game);
    std::int64_t shots = 0;
    int played = 0;
    for (auto _ : state) {
        if (played++ % GamesInCycle == 0)
            StartCycle(game);
        SetUpAutoplay(game, strategy);
        shots += PlayOutComputer(game).shots;
    }
    state.counters["shots"] =
        benchmark::Counter(static_cast<double>(shots), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ComputerGame)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// One shot of a recorded game as the lower bound replays it: the cell, and for a shot that
// sinks a ship the ship's rectangle of cells and its ring.
struct TBoundShot {
    int row = 0;
    int col = 0;
    bool sinks = false;
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

struct TRecordedGame {
    TBoard fleet;
    std::vector<TBoundShot> shots;
};

// The cells of the legal fleet's ship through (row, col), as its bounding rectangle.
TBoundShot ShipThrough(const TBoard& fleet, int row, int col) {
    TBoundShot s{row, col, true, row, col, row, col};
    const std::int32_t size = fleet.at(row, col);
    while (s.left > 0 && fleet.at(row, s.left - 1) == size)
        --s.left;
    while (s.right < FieldSize - 1 && fleet.at(row, s.right + 1) == size)
        ++s.right;
    while (s.top > 0 && fleet.at(s.top - 1, col) == size)
        --s.top;
    while (s.bottom < FieldSize - 1 && fleet.at(s.bottom + 1, col) == size)
        ++s.bottom;
    return s;
}

// Plays the cycle's games as BM_ComputerGame does and keeps each fleet and its shots.
std::vector<TRecordedGame> RecordGames(TStrategy strategy) {
    Game game;
    SetUpGames(game);
    std::vector<TRecordedGame> games(GamesInCycle);
    for (TRecordedGame& g : games) {
        SetUpAutoplay(game, strategy);
        g.fleet = game.myShips;
        TBoard hit;
        PlayOutComputer(game, [&](const TComputerShot& fired) {
            const int row = fired.cell.row;
            const int col = fired.cell.col;
            TBoundShot shot{row, col};
            if (g.fleet.at(row, col) > 0) {
                hit.at(row, col) = 1;
                const TBoundShot ship = ShipThrough(g.fleet, row, col);
                bool all = true;
                for (int r = ship.top; r <= ship.bottom; ++r)
                    for (int c = ship.left; c <= ship.right; ++c)
                        all = all && hit.at(r, c) != 0;
                if (all)
                    shot = ship;
            }
            g.shots.push_back(shot);
        });
    }
    SetUpGames(game);
    return games;
}

void PaintSunkShip(Game& game, const TBoundShot& s) {
    TFieldPicture& picture = game.myField;
    PaintSparingGrid(picture, CellLeft(s.left), CellTop(s.top), CellRight(s.right),
                     CellBottom(s.bottom), SunkColor);
    for (int r = s.top - 1; r <= s.bottom + 1; ++r)
        for (int c = s.left - 1; c <= s.right + 1; ++c)
            if (r < s.top || r > s.bottom || c < s.left || c > s.right)
                DrawMissDot(r, c, picture);
}

// The lower bound of one whole game: both pictures cleared, the fleet painted, and per shot one
// board read and the painting of one dot, one hit cell or one sunk ship with its ring. Placing
// the fleets, choosing the cells and everything the computer learns are left out.
void BM_ComputerGameLowerBound(benchmark::State& state) {
    const auto strategy = static_cast<TStrategy>(state.range(0));
    Game game;
    // Recorded once per strategy: the benchmark runs several times per repetition.
    static std::vector<TRecordedGame> recorded[3];
    std::vector<TRecordedGame>& games = recorded[static_cast<int>(strategy)];
    if (games.empty())
        games = RecordGames(strategy);
    std::size_t next = 0;
    for (auto _ : state) {
        const TRecordedGame& g = games[next];
        next = (next + 1) % games.size();
        DrawEmptyFields(game);
        game.myShips = g.fleet;
        PaintFleet(game);
        for (const TBoundShot& s : g.shots) {
            if (game.myShips.at(s.row, s.col) <= 0)
                DrawMissDot(s.row, s.col, game.myField);
            else if (s.sinks)
                PaintSunkShip(game, s);
            else
                FillCell(s.row, s.col, WoundedColor, game.myField);
        }
        benchmark::DoNotOptimize(game.myField.Bits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComputerGameLowerBound)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The computer's shots alone, the set-up left out of the timing.
void BM_ComputerGameShotsOnly(benchmark::State& state) {
    const auto strategy = static_cast<TStrategy>(state.range(0));
    Game game;
    SetUpGames(game);
    int played = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (played++ % GamesInCycle == 0)
            StartCycle(game);
        SetUpAutoplay(game, strategy);
        state.ResumeTiming();
        benchmark::DoNotOptimize(PlayOutComputer(game));
    }
}
BENCHMARK(BM_ComputerGameShotsOnly)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// One ComputerTurn in hunting mode with strategy 2 against open water: exactly one shot, a miss,
// with its painting (after a miss the turn skips the sunk-ship passes and SyncMisses). The field is
// cleared every 40 shots, outside the timing, so the shots spread over a field from empty to 40
// cells known.
void BM_HuntingShotStrategy2(benchmark::State& state) {
    Game game;
    game.random.SetClock(CountingClock(1));
    FillStats(game, 2);
    constexpr int ShotsPerField = 40;
    int shots = ShotsPerField;
    for (auto _ : state) {
        if (shots == ShotsPerField) {
            state.PauseTiming();
            SetUpAutoplay(game, TStrategy::Statistics, TBoard{});
            shots = 0;
            state.ResumeTiming();
        }
        ComputerTurn(game);
        ++shots;
    }
}
BENCHMARK(BM_HuntingShotStrategy2)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace
} // namespace aquastrel

// The computer's shooting: whole games and single hunting shots, painting and SyncMisses included.
#include "display/painting.h"
#include "model/game.h"
#include "opponent/autoplay.h"
#include "opponent/computer.h"

#include <benchmark/benchmark.h>

#include <random>

namespace aquastrel {
namespace {

void FillStats(unsigned seed) {
    std::mt19937 random(seed);
    for (auto& row : game.shipStats)
        for (double& v : row)
            v = 0.1 * static_cast<double>(random() % 8);
}

// Setting up the game (both fleets, empty pictures) and all the computer's shots until it has
// sunk the player's fleet.
void BM_ComputerGame(benchmark::State& state) {
    game = Game{};
    game.random.SetClock(RandomSource::CountingClock(1));
    FillStats(1);
    const auto strategy = static_cast<std::int32_t>(state.range(0));
    std::int64_t shots = 0;
    for (auto _ : state) {
        SetUpAutoplay(strategy);
        shots += PlayOutComputer().shots;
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

// The computer's shots alone, the set-up left out of the timing.
void BM_ComputerGameShotsOnly(benchmark::State& state) {
    game = Game{};
    game.random.SetClock(RandomSource::CountingClock(1));
    FillStats(1);
    const auto strategy = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        SetUpAutoplay(strategy);
        state.ResumeTiming();
        benchmark::DoNotOptimize(PlayOutComputer());
    }
}
BENCHMARK(BM_ComputerGameShotsOnly)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// One ComputerTurn in hunting mode with strategy 2 against open water: exactly one shot, a miss,
// with its painting, the sunk-ship passes and SyncMisses. The field is cleared every 40 shots,
// outside the timing, so the shots spread over a field from empty to 40 cells known.
void BM_HuntingShotStrategy2(benchmark::State& state) {
    game = Game{};
    game.random.SetClock(RandomSource::CountingClock(1));
    FillStats(2);
    constexpr int ShotsPerField = 40;
    int shots = ShotsPerField;
    for (auto _ : state) {
        if (shots == ShotsPerField) {
            state.PauseTiming();
            SetUpAutoplay(2, TBoard{});
            shots = 0;
            state.ResumeTiming();
        }
        ComputerTurn();
        ++shots;
    }
}
BENCHMARK(BM_HuntingShotStrategy2)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace
} // namespace aquastrel

// SPDX-License-Identifier: GPL-3.0-or-later
// Random fleet placement on a cleared board, reseed included.
#include "model/game.h"
#include "model/placement.h"

#include <benchmark/benchmark.h>

namespace aquastrel {
namespace {

void BM_PlaceFleetAtRandom(benchmark::State& state) {
    Game game;
    TBoard board;
    for (auto _ : state) {
        board.cells.fill(0);
        PlaceFleetAtRandom(board, game.random);
        benchmark::DoNotOptimize(board);
    }
}
BENCHMARK(BM_PlaceFleetAtRandom)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace
} // namespace aquastrel

// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing both empty fields against a plain fill of the same number of bytes.
#include "display/painting.h"
#include "model/game.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using namespace aquastrel;

constexpr std::size_t BothPicturesBytes =
    (std::size_t{MyFieldWidth} * MyFieldHeight + std::size_t{CFieldWidth} * CFieldHeight) * 3;

void BM_DrawEmptyFields(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        DrawEmptyFields(game);
        benchmark::DoNotOptimize(game.myField.Bits());
        benchmark::DoNotOptimize(game.cField.Bits());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BothPicturesBytes));
}
BENCHMARK(BM_DrawEmptyFields)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The floor: std::fill over as many bytes as the two pictures hold.
void BM_PlainFillSameBytes(benchmark::State& state) {
    std::vector<std::uint8_t> bytes(BothPicturesBytes);
    std::uint8_t value = 0;
    for (auto _ : state) {
        std::fill(bytes.begin(), bytes.end(), ++value);
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BothPicturesBytes));
}
BENCHMARK(BM_PlainFillSameBytes)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/random_source.h"

#include <cassert>
#include <chrono>

namespace aquastrel {

namespace {

// Supplies whole-number draws from a queue of scripted values first, and from a clock-seeded
// generator once that is empty.
std::uint64_t ClockNow() {
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

} // namespace

RandomSource::RandomSource()
    : clock_(ClockNow) {
    ReseedFromClock();
}

void RandomSource::ReseedFromClock() {
    const std::uint64_t t = clock_();
    // Both halves of the 64-bit clock value go in, as seed_seq keeps only 32 bits per element.
    std::seed_seq seq{static_cast<std::uint32_t>(t), static_cast<std::uint32_t>(t >> 32)};
    engine_.seed(seq);
}

std::int32_t RandomSource::Draw(std::int32_t n) {
    assert(n > 0);
    // A scripted draw leaves the generator's state as it was, and reseeding leaves the queue.
    if (!script_.empty()) {
        const std::int32_t v = script_.front();
        script_.pop_front();
        assert(v >= 0 && v < n);
        return v;
    }
    return std::uniform_int_distribution<std::int32_t>(0, n - 1)(engine_);
}

void RandomSource::Script(std::initializer_list<std::int32_t> draws) {
    script_.insert(script_.end(), draws.begin(), draws.end());
}

} // namespace aquastrel

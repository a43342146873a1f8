// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded game: a clock for the game's random source that counts up from a seed instead of
// reading the time, so that every fleet and every hunting draw repeats from run to run.
#pragma once

#include "model/random_source.h"

#include <cstdint>

namespace aquastrel {

// A clock that returns seed, seed + 1, ... on successive reseeds.
RandomSource::Clock CountingClock(std::uint64_t seed);

} // namespace aquastrel

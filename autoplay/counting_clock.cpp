// SPDX-License-Identifier: GPL-3.0-or-later
#include "autoplay/counting_clock.h"

namespace aquastrel {

RandomSource::Clock CountingClock(std::uint64_t seed) {
    // Post-increment on a captured copy: seed 7 yields 7, then 8.
    return [next = seed]() mutable { return next++; };
}

} // namespace aquastrel

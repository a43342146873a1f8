// SPDX-License-Identifier: GPL-3.0-or-later
// The game's one pseudo-random source. Tests can script its draws one by one and fix the clock
// that reseeds it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <random>

namespace aquastrel {

class RandomSource {
public:
    using Clock = std::function<std::uint64_t()>;

    RandomSource();

    // Takes a fresh seed from the clock.
    void ReseedFromClock();
    // A whole number from 0 to n - 1, each equally likely; scripted draws come first.
    std::int32_t Draw(std::int32_t n);

    // Queues draws to be returned, in order, before the generator is asked again.
    void Script(std::initializer_list<std::int32_t> draws);
    std::size_t ScriptedLeft() const { return script_.size(); }
    // Replaces the clock, so that a run of reseeds is repeatable.
    void SetClock(Clock clock) { clock_ = std::move(clock); }

private:
    Clock clock_;
    std::mt19937 engine_;
    std::deque<std::int32_t> script_;
};

} // namespace aquastrel

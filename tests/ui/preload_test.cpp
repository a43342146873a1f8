// SPDX-License-Identifier: GPL-3.0-or-later
// Moving a start-up thread off its creator's processor keeps it within the processors the
// program was allowed, so a limit such as `taskset` is never escaped.
#include "ui/preload.h"

#include <gtest/gtest.h>

#include <future>
#include <vector>

#include <pthread.h>
#include <sched.h>

namespace {

std::vector<int> Processors(const cpu_set_t& set) {
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set))
            cpus.push_back(cpu);
    return cpus;
}

// Limits this thread to the given processors, starts a thread (which inherits the limit), moves
// it and returns where it may run then; this thread's own limit is restored afterwards.
std::vector<int> MovedWithin(const std::vector<int>& allowed) {
    cpu_set_t before;
    EXPECT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    cpu_set_t limit;
    CPU_ZERO(&limit);
    for (int cpu : allowed)
        CPU_SET(cpu, &limit);
    EXPECT_EQ(sched_setaffinity(0, sizeof limit, &limit), 0);

    std::promise<void> release;
    std::jthread thread =
        aquastrel::Beside([done = release.get_future()]() mutable { done.wait(); });
    cpu_set_t moved;
    EXPECT_EQ(pthread_getaffinity_np(thread.native_handle(), sizeof moved, &moved), 0);
    release.set_value();
    thread.join();

    EXPECT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    return Processors(moved);
}

TEST(KeepOffThisProcessorTest, StaysWithinTheAllowedProcessors) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    const std::vector<int> cpus = Processors(all);

    // One processor allowed: the thread stays on it rather than being sent anywhere else.
    EXPECT_EQ(MovedWithin({cpus.front()}), std::vector<int>{cpus.front()});

    if (cpus.size() < 2)
        GTEST_SKIP() << "one processor only";
    // Two allowed: the thread gets the one its creator is not on, nothing outside the two.
    const std::vector<int> moved = MovedWithin({cpus[0], cpus[1]});
    ASSERT_EQ(moved.size(), 1U);
    EXPECT_TRUE(moved[0] == cpus[0] || moved[0] == cpus[1]) << moved[0];
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Two copies of the game saving "f1.stt" in one folder at the same moments, as two windows would:
// no save fails, and a reader always finds one of the complete images, also while saves are
// killed part-way.
#include "storage/stats_file.h"
#include "storage_testing.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace aquastrel {
namespace {

using testing::Image;
class TwoSavers : public testing::EitherTemporary {};

// A statistics image of its own for each saver.
StatsGrid Own(int saver) {
    StatsGrid stats{};
    stats[saver][saver] = saver + 0.5;
    return stats;
}

// A child that saves its image `rounds` times (for ever when 0), then ends with 0; a failed save
// ends it with 1 at once.
pid_t StartSaver(int saver, int rounds) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ::alarm(60);
    // An empty fleet adds nothing: every save writes the same image.
    game.shipStats = Own(saver);
    game.myShips = TBoard{};
    try {
        for (int round = 0; rounds == 0 || round < rounds; ++round)
            UpdateStatsFile();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "saver %d: %s\n", saver, e.what());
        ::_exit(1);
    }
    ::_exit(0);
}

// True while the child runs; once it has ended, its wait status.
bool Running(pid_t pid, int& status) {
    return ::waitpid(pid, &status, WNOHANG) == 0;
}

// The temporaries of a save of "f1.stt" by the process in the folder: each name besides
// "f1.stt" must be a temporary of some save, and those of the process carry its number.
std::size_t TemporariesOf(pid_t pid, const std::set<std::string>& entries) {
    const std::string head = std::string(StatsFileName) + ".";
    const std::string own = head + std::to_string(pid) + "-";
    std::size_t count = 0;
    for (const std::string& name : entries) {
        if (name == StatsFileName)
            continue;
        EXPECT_TRUE(name.starts_with(head) && name.ends_with(".tmp")) << name;
        count += name.starts_with(own) ? 1 : 0;
    }
    return count;
}

TEST_P(TwoSavers, TwoCopiesSavingTogetherNeverFailAndNeverShowAPartialFile) {
    testing::FailAfter guard(100);
    constexpr int Rounds = 1000;
    WriteBytes(StatsFileName, Image(StatsGrid{}));
    const std::set<std::string> images = {Image(StatsGrid{}), Image(Own(1)), Image(Own(2))};
    const pid_t first = StartSaver(1, Rounds);
    const pid_t second = StartSaver(2, Rounds);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    int firstStatus = 0;
    int secondStatus = 0;
    int reads = 0;
    int partial = 0;
    bool firstRuns = true;
    bool secondRuns = true;
    while (firstRuns || secondRuns) {
        partial += images.count(ReadBytes(StatsFileName)) == 0 ? 1 : 0;
        ++reads;
        firstRuns = firstRuns && Running(first, firstStatus);
        secondRuns = secondRuns && Running(second, secondStatus);
    }
    EXPECT_EQ(partial, 0) << "of " << reads << " reads";
    EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0) << firstStatus;
    EXPECT_TRUE(WIFEXITED(secondStatus) && WEXITSTATUS(secondStatus) == 0) << secondStatus;
    EXPECT_TRUE(ReadBytes(StatsFileName) == Image(Own(1)) ||
                ReadBytes(StatsFileName) == Image(Own(2)));
    EXPECT_EQ(Entries(), std::set<std::string>{StatsFileName});
    RecordProperty("reads", reads);
}

// One copy saves all along; another is started and killed, a thousand times, at points spread
// over its start-up and its saves. After each kill the file is one of the complete images, and
// the killed copy left at most the one temporary it was writing (the steady copy's own may be
// seen on its way into place).
TEST_P(TwoSavers, ACopyKilledWhileAnotherSavesLeavesACompleteFile) {
    testing::FailAfter guard(100);
    constexpr int Rounds = 1000;
    WriteBytes(StatsFileName, Image(StatsGrid{}));
    const std::set<std::string> images = {Image(StatsGrid{}), Image(Own(1)), Image(Own(2))};
    const pid_t steady = StartSaver(1, 0);
    ASSERT_GT(steady, 0);
    int strays = 0;
    for (int round = 0; round < Rounds; ++round) {
        const pid_t victim = StartSaver(2, 0);
        ASSERT_GT(victim, 0);
        ::usleep(static_cast<useconds_t>((round * 7919) % 1500));
        ::kill(victim, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(victim, &status, 0), victim);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the killed copy failed first, round " << round;
        ASSERT_EQ(images.count(ReadBytes(StatsFileName)), 1u) << "round " << round;
        const std::size_t left = TemporariesOf(victim, Entries());
        ASSERT_LE(left, 1u) << "round " << round;
        strays += static_cast<int>(left);
    }
    int status = 0;
    if (Running(steady, status)) {
        ::kill(steady, SIGKILL);
        ::waitpid(steady, &status, 0);
    } else {
        ADD_FAILURE() << "the steady copy failed: wait status " << status;
    }
    EXPECT_EQ(images.count(ReadBytes(StatsFileName)), 1u);
    RecordProperty("strays", strays);
}

INSTANTIATE_TEST_SUITE_P(, TwoSavers, ::testing::Bool(), testing::TemporaryKind);

} // namespace
} // namespace aquastrel

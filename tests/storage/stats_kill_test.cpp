// SPDX-License-Identifier: GPL-3.0-or-later
// A statistics update killed at any moment: the file holds the old or the new image, never a
// mixture, and each kill leaves at most the one temporary it was writing. No later update
// removes it: the save cannot know it is not somebody's own file.
#include "storage/stats_file.h"
#include "storage_testing.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace aquastrel {
namespace {

using testing::Decoded;
using testing::Image;
using testing::IsTemporary;
class KilledUpdates : public testing::EitherTemporary {};

TEST_P(KilledUpdates, LeaveTheOldOrTheNewFileAndOneStrayAtMost) {
    testing::FailAfter guard(100);
    const TBoard fleet = testing::SampleFleet();
    WriteBytes(StatsFileName, Image(StatsGrid{}));
    std::string current = ReadBytes(StatsFileName);
    int finished = 0;
    int strays = 0;
    for (int round = 0; round < 400; ++round) {
        StatsGrid next = Decoded(current);
        AddFleetToStats(next, fleet);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            game.shipStats = Decoded(current);
            game.myShips = fleet;
            UpdateStatsFile(game);
            ::_exit(0);
        }
        // Kill points spread over the child's start-up and the whole of its update.
        ::usleep(static_cast<useconds_t>((round * 7919) % 1500));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        if (WIFEXITED(status))
            ++finished;
        const std::string file = ReadBytes(StatsFileName);
        ASSERT_TRUE(file == current || file == Image(next)) << "round " << round;
        current = file;
        std::set<std::string> entries = Entries();
        ASSERT_EQ(entries.erase(StatsFileName), 1u) << "round " << round;
        for (const std::string& name : entries)
            ASSERT_TRUE(IsTemporary(name)) << name << " in round " << round;
        ASSERT_LE(entries.size(), static_cast<std::size_t>(strays) + 1) << "round " << round;
        strays = static_cast<int>(entries.size());
    }
    const std::set<std::string> left = Entries();
    game.shipStats = Decoded(current);
    game.myShips = fleet;
    UpdateStatsFile(game);
    EXPECT_EQ(Entries(), left);
    RecordProperty("finished", finished);
    RecordProperty("strays", strays);
}

INSTANTIATE_TEST_SUITE_P(, KilledUpdates, ::testing::Bool(), testing::TemporaryKind);

} // namespace
} // namespace aquastrel

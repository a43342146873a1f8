// SPDX-License-Identifier: GPL-3.0-or-later
// A statistics update killed at any moment: the file holds the old or the new image, never a
// mixture, and at most one temporary is left, which the next update clears.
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

using testing::Image;
using testing::StorageTest;

StatsGrid Decoded(const std::string& image) {
    std::array<std::uint8_t, StatsFileBytes> bytes{};
    std::copy(image.begin(), image.end(), bytes.begin());
    return DecodeStats(bytes);
}

TEST_F(StorageTest, KilledUpdatesLeaveTheOldOrTheNewFileAndOneStrayAtMost) {
    testing::FailAfter guard(100);
    const TBoard fleet = testing::SampleFleet();
    WriteBytes(StatsFileName, Image(StatsGrid{}));
    std::string current = ReadBytes(StatsFileName);
    const std::set<std::string> allowed = {StatsFileName, std::string(StatsFileName) + ".tmp"};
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
            UpdateStatsFile();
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
        const std::set<std::string> entries = Entries();
        strays += entries.size() > 1 ? 1 : 0;
        ASSERT_TRUE(std::includes(allowed.begin(), allowed.end(), entries.begin(), entries.end()))
            << entries.size() << " names in round " << round;
    }
    game.shipStats = Decoded(current);
    game.myShips = fleet;
    UpdateStatsFile();
    EXPECT_EQ(Entries(), std::set<std::string>{StatsFileName});
    RecordProperty("finished", finished);
    RecordProperty("strays", strays);
}

} // namespace
} // namespace aquastrel

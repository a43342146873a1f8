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
// ends it with 1 at once. It is killed when it goes out of scope, so that a failed check never
// leaves it saving into the scratch folder.
class Saver {
public:
    Saver(int saver, int rounds) {
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0)
            Run(saver, rounds);
    }
    Saver(const Saver&) = delete;
    Saver& operator=(const Saver&) = delete;
    ~Saver() { Kill(); }

    pid_t Pid() const { return pid_; }
    // True while the child runs; once it has ended, Status() is its wait status.
    bool Running() {
        if (!ended_ && ::waitpid(pid_, &status_, WNOHANG) != 0)
            ended_ = true;
        return !ended_;
    }
    int Status() const { return status_; }
    // Ends the child if it still runs; its wait status.
    int Kill() {
        if (pid_ > 0 && Running()) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status_, 0);
            ended_ = true;
        }
        return status_;
    }

private:
    [[noreturn]] static void Run(int saver, int rounds) {
        // As long as the test's own guard: the steady copy saves for the whole test, which takes
        // over a minute under a sanitizer on a busy machine.
        ::alarm(100);
        // An empty fleet adds nothing: every save writes the same image.
        Game game;
        game.shipStats = Own(saver);
        game.myShips = TBoard{};
        try {
            for (int round = 0; rounds == 0 || round < rounds; ++round)
                UpdateStatsFile(game);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "saver %d: %s\n", saver, e.what());
            ::_exit(1);
        }
        ::_exit(0);
    }

    pid_t pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
};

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
    Saver first(1, Rounds);
    Saver second(2, Rounds);
    ASSERT_GT(first.Pid(), 0);
    ASSERT_GT(second.Pid(), 0);
    int reads = 0;
    int partial = 0;
    while (first.Running() || second.Running()) {
        partial += images.contains(ReadBytes(StatsFileName)) ? 0 : 1;
        ++reads;
    }
    EXPECT_EQ(partial, 0) << "of " << reads << " reads";
    for (const Saver* saver : {&first, &second})
        EXPECT_TRUE(WIFEXITED(saver->Status()) && WEXITSTATUS(saver->Status()) == 0)
            << saver->Status();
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
    Saver steady(1, 0);
    ASSERT_GT(steady.Pid(), 0);
    int strays = 0;
    for (int round = 0; round < Rounds; ++round) {
        Saver victim(2, 0);
        ASSERT_GT(victim.Pid(), 0);
        ::usleep(static_cast<useconds_t>((round * 7919) % 1500));
        const int status = victim.Kill();
        ASSERT_TRUE(WIFSIGNALED(status)) << "the killed copy failed first, round " << round;
        ASSERT_EQ(images.count(ReadBytes(StatsFileName)), 1u) << "round " << round;
        const std::size_t left = TemporariesOf(victim.Pid(), Entries());
        ASSERT_LE(left, 1u) << "round " << round;
        strays += static_cast<int>(left);
    }
    EXPECT_TRUE(steady.Running()) << "the steady copy failed: wait status " << steady.Status();
    steady.Kill();
    EXPECT_EQ(images.count(ReadBytes(StatsFileName)), 1u);
    RecordProperty("strays", strays);
}

INSTANTIATE_TEST_SUITE_P(, TwoSavers, ::testing::Bool(), testing::TemporaryKind);

} // namespace
} // namespace aquastrel

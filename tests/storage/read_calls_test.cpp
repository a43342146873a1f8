// SPDX-License-Identifier: GPL-3.0-or-later
// Every system call of the start's read and of a fleet load failing in turn, the look failing
// with the system's own errors, and the file going between the look and the open: a read gets
// the file or shows its box, and no later save writes over a file that was not read.
#include "fake_system.h"
#include "model/errors.h"
#include "storage/fleet_file.h"
#include "storage/raw_file.h"
#include "storage/stats_file.h"
#include "storage_testing.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>
#ifdef _WIN32
#include "win32_testing.h"
#endif

namespace aquastrel {
namespace {

using testing::FakeSystem;
using testing::Image;
using testing::StorageTest;
namespace fs = std::filesystem;

StatsGrid History() {
    StatsGrid stats{};
    for (int r = 0; r < FieldSize; ++r)
        for (int c = 0; c < FieldSize; ++c)
            stats[r][c] = 14.0 - 0.1 * c;
    return stats;
}

StatsGrid WithFleet(StatsGrid stats) {
    AddFleetToStats(stats, testing::SampleFleet());
    return stats;
}

// The box a failure with the error gives.
std::string BoxOf(const std::error_code& error) {
    const int code = raw::InOutCode(error);
    return code != 0 ? InOutError(code).what() : InOutError::Other(error.value()).what();
}
std::string BoxOf(int err) {
    return BoxOf(std::error_code(err, std::generic_category()));
}

// A game ends as the window ends it after a start that showed a box: with zero statistics.
void EndGameAfterABox(Game& game) {
    game.shipStats = StatsGrid{};
    game.myShips = testing::SampleFleet();
}

TEST_F(StorageTest, AnyOneCallOfTheStartFailingReadsTheFileOrKeepsItUntilItReads) {
    const std::string history = Image(History());
    WriteBytes(StatsFileName, history);
    std::vector<std::string> clean;
    {
        FakeSystem fake;
        ReadStatsFile(game);
        clean = fake.calls;
    }
    ASSERT_EQ(clean, (std::vector<std::string>{"Look", "OpenExisting", "Read", "Close"}));
    for (const int err : {EIO, ENOSPC, EACCES, EINTR}) {
        for (std::size_t at = 1; at <= clean.size(); ++at) {
            SCOPED_TRACE(clean[at - 1] + " fails with errno " + std::to_string(err));
            testing::ResetState(game);
            std::string box;
            {
                FakeSystem fake;
                fake.failAt = at;
                fake.error = err;
                box = testing::MessageOf([&] { ReadStatsFile(game); });
            }
            if (box.empty()) {
                EXPECT_EQ(game.shipStats, History());
                game.myShips = testing::SampleFleet();
            } else {
                EXPECT_EQ(box, BoxOf(err));
                EndGameAfterABox(game);
                // A game that ends while the file still cannot be looked at writes nothing.
                FakeSystem fake;
                fake.alwaysFails = "Look";
                fake.alwaysError = err;
                EXPECT_EQ(testing::MessageOf([&] { UpdateStatsFile(game); }), BoxOf(err));
                EXPECT_EQ(ReadBytes(StatsFileName), history);
            }
            UpdateStatsFile(game);
            EXPECT_EQ(ReadBytes(StatsFileName), Image(WithFleet(History())));
            WriteBytes(StatsFileName, history);
        }
    }
}

TEST_F(StorageTest, AnyOneCallOfAFleetLoadFailingReadsTheFileOrSaysWhy) {
    const std::string text = BuildFleetText(testing::SampleFleet());
    WriteBytes("x.btl", text);
    std::vector<std::string> clean;
    {
        FakeSystem fake;
        EXPECT_EQ(ReadFleetFile("x.btl"), text);
        clean = fake.calls;
    }
    ASSERT_EQ(clean, (std::vector<std::string>{"OpenExisting", "ReadAtMost", "Close"}));
    for (const int err : {EIO, ENOSPC, EACCES, EINTR}) {
        for (std::size_t at = 1; at <= clean.size(); ++at) {
            SCOPED_TRACE(clean[at - 1] + " fails with errno " + std::to_string(err));
            FakeSystem fake;
            fake.failAt = at;
            fake.error = err;
            std::string read;
            const std::string message = testing::MessageOf([&] { read = ReadFleetFile("x.btl"); });
            if (message.empty()) {
                EXPECT_EQ(read, text);
            } else {
                EXPECT_EQ(message, "Cannot open file \"" + testing::FullPath("x.btl") + "\". " +
                                       std::generic_category().message(err));
            }
            EXPECT_EQ(ReadBytes("x.btl"), text);
        }
    }
}

// Only the system's "no such file" is no file: deleted between the look and the open, the file
// is looked for again and found gone.
TEST_F(StorageTest, StatsFileDeletedBetweenTheLookAndTheOpenIsNoFile) {
    WriteBytes(StatsFileName, Image(History()));
    game.shipStats = History();
    FakeSystem fake;
    fake.beforeAt = 2;
    fake.before = [] { fs::remove(StatsFileName); };
    EXPECT_EQ(testing::MessageOf([&] { ReadStatsFile(game); }), "");
    EXPECT_EQ(game.shipStats, StatsGrid{});
    EXPECT_FALSE(game.statsUnread);
}

// The system's own errors of a failed look, as each system raises them: every one is a failed
// read with its box, and the file is not written until it reads again. The two shapes a player
// met: the look fails at the start and at the next game end (a folder on the way that may not
// be searched until later), and a read-only file at the start whose look then fails once.
struct LookFailure {
    int error;
    const char* box;
};

class FailedLook : public StorageTest, public ::testing::WithParamInterface<LookFailure> {
protected:
    static const std::error_category& Category() {
#ifdef _WIN32
        // The category of Windows' error numbers, as the file steps raise them.
        try {
            raw::File::OpenRead("no such file");
        } catch (const std::system_error& e) {
            return e.code().category();
        }
#endif
        return std::generic_category();
    }
    static void FailLooks(FakeSystem& fake) {
        fake.category = &Category();
        fake.alwaysFails = "Look";
        fake.alwaysError = GetParam().error;
    }
};

TEST_P(FailedLook, AtTheStartAndTheNextEndIsABoxAndTheFileWaitsUntilItReads) {
    const std::string history = Image(History());
    WriteBytes(StatsFileName, history);
    {
        FakeSystem fake;
        FailLooks(fake);
        EXPECT_EQ(testing::MessageOf([&] { ReadStatsFile(game); }), GetParam().box);
        EndGameAfterABox(game);
        EXPECT_EQ(testing::MessageOf([&] { UpdateStatsFile(game); }), GetParam().box);
    }
    EXPECT_EQ(ReadBytes(StatsFileName), history);
    UpdateStatsFile(game);
    EXPECT_EQ(ReadBytes(StatsFileName), Image(WithFleet(History())));
}

TEST_P(FailedLook, OnceAfterAReadOnlyStartIsABoxAndTheFileWaitsUntilItReads) {
    const std::string history = Image(History());
    WriteBytes(StatsFileName, history);
    fs::permissions(StatsFileName, fs::perms::owner_read);
    EXPECT_EQ(testing::MessageOf([&] { ReadStatsFile(game); }), "File access denied");
    fs::permissions(StatsFileName, fs::perms::owner_write, fs::perm_options::add);
    EndGameAfterABox(game);
    {
        FakeSystem fake;
        FailLooks(fake);
        EXPECT_EQ(testing::MessageOf([&] { UpdateStatsFile(game); }), GetParam().box);
    }
    EXPECT_EQ(ReadBytes(StatsFileName), history);
    UpdateStatsFile(game);
    EXPECT_EQ(ReadBytes(StatsFileName), Image(WithFleet(History())));
}

#ifdef _WIN32
const LookFailure lookFailures[] = {{ERROR_ACCESS_DENIED, "File access denied"},
                                    {ERROR_SHARING_VIOLATION, "File access denied"},
                                    {ERROR_NOT_READY, "Invalid filename"},
                                    {ERROR_INVALID_NAME, "Invalid filename"},
                                    {ERROR_IO_DEVICE, "I/O error 1117"}};
#else
const LookFailure lookFailures[] = {{EACCES, "File access denied"},
                                    {EIO, "I/O error 5"},
                                    {ELOOP, "Invalid filename"},
                                    {EBUSY, "File access denied"},
                                    {ENAMETOOLONG, "Invalid filename"}};
#endif

std::string LookFailureName(const ::testing::TestParamInfo<LookFailure>& info) {
    return "Error" + std::to_string(info.param.error);
}

INSTANTIATE_TEST_SUITE_P(, FailedLook, ::testing::ValuesIn(lookFailures), LookFailureName);

// The look itself: what each system answers for a name, and which answers mean no file.
TEST_F(StorageTest, OnlyNoSuchFileIsNoFile) {
    WriteBytes("file", "x");
    fs::create_directory("folder");
    EXPECT_TRUE(raw::IsFile("file"));
    EXPECT_FALSE(raw::IsFile("folder"));
    EXPECT_FALSE(raw::IsFile("missing"));
    EXPECT_FALSE(raw::IsFile("missing/file"));
#ifdef _WIN32
    // A name Windows refuses outright tells nothing of a file.
    try {
        raw::IsFile("a|b");
        ADD_FAILURE() << "a|b was looked at";
    } catch (const std::system_error& e) {
        EXPECT_EQ(raw::InOutCode(e.code()), 3) << e.code().value();
    }
#else
    EXPECT_FALSE(raw::IsFile("file/file")); // ENOTDIR: nothing can have that name
    fs::create_symlink("loop", "loop");
    const struct {
        std::string name;
        int error;
    } failures[] = {{"loop", ELOOP}, {std::string(300, 'n'), ENAMETOOLONG}};
    for (const auto& failure : failures) {
        try {
            raw::IsFile(failure.name);
            ADD_FAILURE() << failure.name << " was looked at";
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code(), std::error_code(failure.error, std::generic_category()));
        }
    }
#endif
}

} // namespace
} // namespace aquastrel

// SPDX-License-Identifier: GPL-3.0-or-later
// What a player without special rights meets: folders and files that permissions close. Each
// case acts as the unprivileged user (see unprivileged.h), so it runs as root too.
#include "model/errors.h"
#include "storage/fleet_file.h"
#include "storage/stats_file.h"
#include "storage_testing.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace aquastrel {
namespace {

using testing::Image;
using testing::InOutCodeOf;
using testing::MessageOf;
using testing::RunUnprivileged;
using testing::StorageTest;
namespace fs = std::filesystem;

StatsGrid WithFleet(StatsGrid stats) {
    AddFleetToStats(stats, testing::SampleFleet());
    return stats;
}

constexpr auto ReadAndEnter = fs::perms::owner_read | fs::perms::owner_exec;

// No new file can be made beside a writable f1.stt: the update writes it in place.
TEST_F(StorageTest, UnwritableFolderWithWritableStatsFileIsUpdatedInPlace) {
    RunUnprivileged([this] {
        StatsGrid old{};
        old[1][1] = 0.3;
        WriteBytes(StatsFileName, Image(old));
        fs::permissions(StatsFileName, fs::perms::owner_read | fs::perms::owner_write);
        fs::permissions(dir_, ReadAndEnter);
        ReadStatsFile(game);
        game.myShips = testing::SampleFleet();
        UpdateStatsFile(game);
        EXPECT_EQ(ReadBytes(StatsFileName), Image(WithFleet(old)));
        EXPECT_EQ(Entries(), std::set<std::string>{StatsFileName});
        EXPECT_EQ(fs::status(StatsFileName).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write);
    });
}

TEST_F(StorageTest, UnwritableFolderWithoutStatsFileIsAccessDeniedBeforeTheUpdate) {
    RunUnprivileged([this] {
        fs::permissions(dir_, ReadAndEnter);
        game.myShips = testing::SampleFleet();
        EXPECT_EQ(InOutCodeOf([&] { UpdateStatsFile(game); }), 5);
        EXPECT_EQ(game.shipStats, StatsGrid{});
        EXPECT_TRUE(Entries().empty());
    });
}

// A file of somebody else's that one may only read: refused at the read and at the update, even
// though the folder would let a new file be renamed over it.
TEST_F(StorageTest, StatsFileOneMayOnlyReadIsAccessDenied) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another user's can only be made as root";
    const std::string image = Image(WithFleet({}));
    WriteBytes(StatsFileName, image);
    fs::permissions(StatsFileName, fs::perms::owner_read | fs::perms::owner_write |
                                       fs::perms::group_read | fs::perms::others_read);
    RunUnprivileged([&] {
        EXPECT_EQ(InOutCodeOf([&] { ReadStatsFile(game); }), 5);
        game.myShips = testing::SampleFleet();
        EXPECT_EQ(InOutCodeOf([&] { UpdateStatsFile(game); }), 5);
        EXPECT_EQ(game.shipStats, StatsGrid{});
        EXPECT_EQ(ReadBytes(StatsFileName), image);
        EXPECT_EQ(Entries(), std::set<std::string>{StatsFileName});
    });
}

// A start that cannot look at f1.stt shows its box, and the file is written again only once it
// reads: the three ways a player met, each undone before the last game end.
TEST_F(StorageTest, StatsFileThatCannotBeLookedAtIsKeptUntilItReads) {
    struct Case {
        const char* what;
        std::function<void()> start;   // before the start's read
        std::function<void()> between; // before the first game end
        std::function<void()> undo;    // before the second
    };
    // The folder by its full path: "." cannot be found in a folder that may not be searched.
    const auto folder = [this](fs::perms perms) {
        return [this, perms] { fs::permissions(dir_, perms); };
    };
    const auto notSearchable = folder(fs::perms::owner_read | fs::perms::owner_write);
    const Case cases[] = {
        {"a link into a folder that may not be searched",
         [] {
             fs::create_directory("real");
             fs::rename(StatsFileName, "real/f1.stt");
             fs::create_symlink("real/f1.stt", StatsFileName);
             fs::permissions("real", fs::perms::none);
         },
         [] {}, [] { fs::permissions("real", fs::perms::owner_all); }},
        {"its folder may not be searched", notSearchable, [] {}, folder(fs::perms::owner_all)},
        {"read-only at the start, its look failing once at the first game end",
         [] { fs::permissions(StatsFileName, fs::perms::owner_read); },
         [&] {
             fs::permissions(StatsFileName, fs::perms::owner_read | fs::perms::owner_write);
             notSearchable();
         },
         folder(fs::perms::owner_all)},
    };
    RunUnprivileged([&] {
        StatsGrid history{};
        history[4][7] = 14.0;
        const std::string image = Image(history);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            testing::ResetState(game);
            WriteBytes(StatsFileName, image);
            c.start();
            EXPECT_NE(MessageOf([&] { ReadStatsFile(game); }), "");
            game.shipStats = StatsGrid{}; // as the window goes on after the box
            game.myShips = testing::SampleFleet();
            c.between();
            EXPECT_NE(MessageOf([&] { UpdateStatsFile(game); }), "");
            c.undo();
            EXPECT_EQ(ReadBytes(StatsFileName), image);
            UpdateStatsFile(game);
            EXPECT_EQ(ReadBytes(StatsFileName), Image(WithFleet(history)));
            fs::remove_all("real");
            fs::remove(StatsFileName);
        }
    });
}

// One's own read-only file always; another user's file only where root can make one.
TEST_F(StorageTest, FleetFileOneMayOnlyReadIsNotReplaced) {
    std::set<std::string> names{"mine.btl"};
    if (::geteuid() == 0) {
        WriteBytes("theirs.btl", "old");
        fs::permissions("theirs.btl",
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
        names.insert("theirs.btl");
    }
    RunUnprivileged([&] {
        WriteBytes("mine.btl", "old");
        fs::permissions("mine.btl", fs::perms::owner_read);
        for (const std::string& name : names) {
            EXPECT_EQ(MessageOf([&] { WriteFleetFile(name, "=1 \r\n"); }),
                      "Cannot create file \"" + (dir_ / name).string() + "\". Permission denied");
            EXPECT_EQ(ReadBytes(name), "old");
        }
        EXPECT_EQ(Entries(), names);
    });
}

TEST_F(StorageTest, FleetFileInUnwritableFolderIsSavedInPlace) {
    RunUnprivileged([this] {
        WriteBytes("game.btl", std::string(500, 'x'));
        fs::permissions(dir_, ReadAndEnter);
        WriteFleetFile("game.btl", "=1 \r\n");
        EXPECT_EQ(ReadBytes("game.btl"), "=1 \r\n");
        EXPECT_EQ(MessageOf([] { WriteFleetFile("new.btl", ""); }),
                  "Cannot create file \"" + (dir_ / "new.btl").string() + "\". Permission denied");
        EXPECT_EQ(Entries(), std::set<std::string>{"game.btl"});
    });
}

} // namespace
} // namespace aquastrel

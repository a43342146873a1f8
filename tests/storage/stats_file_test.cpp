// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the statistics file, and updating it, from files the game did not write or may not use.
#include "model/errors.h"
#include "storage/stats_file.h"
#include "storage_testing.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <limits>
#include <string>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace aquastrel {
namespace {

using testing::Image;
using testing::StorageTest;
namespace fs = std::filesystem;

using testing::InOutCodeOf;

StatsGrid Marked() {
    StatsGrid stats{};
    for (int r = 0; r < FieldSize; ++r)
        for (int c = 0; c < FieldSize; ++c)
            stats[r][c] = r * 10 + c + 0.5;
    return stats;
}

TEST_F(StorageTest, NoFileOrZeroFileGivesZeros) {
    game.shipStats = Marked();
    ReadStatsFile(game);
    EXPECT_EQ(game.shipStats, StatsGrid{});

    WriteBytes(StatsFileName, std::string(800, '\0'));
    game.shipStats = Marked();
    ReadStatsFile(game);
    EXPECT_EQ(game.shipStats, StatsGrid{});
    EXPECT_EQ(ReadBytes(StatsFileName), std::string(800, '\0')); // reading writes nothing
}

TEST_F(StorageTest, ShortFileIsReadBeyondEnd) {
    for (std::size_t length : {0u, 1u, 799u}) {
        const std::string bytes = Image(Marked()).substr(0, length);
        WriteBytes(StatsFileName, bytes);
        EXPECT_EQ(InOutCodeOf([&] { ReadStatsFile(game); }), 100) << length << " bytes";
        EXPECT_EQ(ReadBytes(StatsFileName), bytes);
    }
    EXPECT_EQ(InOutMessage(100), "Read beyond end of file");
}

// After a start that could not read the file, the game goes on with zero statistics, but the
// update never writes them over the file: it reads the file again first and fails where that
// still fails; once the file can be read, its history is kept and the game added to it.
TEST_F(StorageTest, UpdateAfterAFailedStartKeepsTheFilesHistory) {
    const std::string shortFile = Image(Marked()).substr(0, 799);
    WriteBytes(StatsFileName, shortFile);
    EXPECT_EQ(InOutCodeOf([&] { ReadStatsFile(game); }), 100);
    game.shipStats = StatsGrid{}; // as the window goes on
    game.myShips = testing::SampleFleet();
    EXPECT_EQ(InOutCodeOf([&] { UpdateStatsFile(game); }), 100);
    EXPECT_EQ(ReadBytes(StatsFileName), shortFile);

    WriteBytes(StatsFileName, Image(Marked()));
    UpdateStatsFile(game);
    StatsGrid expected = Marked();
    AddFleetToStats(expected, testing::SampleFleet());
    EXPECT_EQ(ReadBytes(StatsFileName), Image(expected));
    // From then on the statistics in memory are the file's.
    WriteBytes(StatsFileName, Image(StatsGrid{}));
    UpdateStatsFile(game);
    AddFleetToStats(expected, testing::SampleFleet());
    EXPECT_EQ(ReadBytes(StatsFileName), Image(expected));
}

TEST_F(StorageTest, LongerFileCountsItsFirst800BytesAndUpdateCutsItTo800) {
    WriteBytes(StatsFileName, Image(Marked()) + std::string(200, '\x7F'));
    ReadStatsFile(game);
    EXPECT_EQ(game.shipStats, Marked());

    game.myShips.at(2, 2) = 1;
    UpdateStatsFile(game);
    StatsGrid expected = Marked();
    expected[2][2] = 22.6;
    EXPECT_EQ(ReadBytes(StatsFileName), Image(expected));
}

// Whatever the file holds is used as it is, bit for bit, and water cells keep it through an
// update; NaN and infinities only stay what they are on ship cells.
TEST_F(StorageTest, NonFiniteValuesLoadUnchanged) {
    StatsGrid odd{};
    odd[0][0] = std::numeric_limits<double>::quiet_NaN();
    odd[0][1] = std::bit_cast<double>(std::uint64_t{0x7FF0000000000001}); // signalling NaN
    odd[0][2] = std::bit_cast<double>(std::uint64_t{0xFFF8DEADBEEF0001}); // NaN with payload
    odd[0][3] = std::numeric_limits<double>::infinity();
    odd[0][4] = -std::numeric_limits<double>::infinity();
    odd[0][5] = -0.0;
    odd[0][6] = std::numeric_limits<double>::denorm_min();
    odd[0][7] = std::numeric_limits<double>::max();
    const std::string image = Image(odd);
    WriteBytes(StatsFileName, image);

    ReadStatsFile(game);
    EXPECT_EQ(Image(game.shipStats), image);

    game.myShips.at(0, 3) = 4;
    game.myShips.at(0, 4) = 4;
    game.myShips.at(0, 7) = 1;
    UpdateStatsFile(game);
    const std::string file = ReadBytes(StatsFileName);
    EXPECT_EQ(file.substr(0, 24), image.substr(0, 24));
    EXPECT_EQ(file.substr(24, 16), image.substr(24, 16));
    EXPECT_EQ(file.substr(40, 16), image.substr(40, 16));
    EXPECT_EQ(file.substr(56, 8), image.substr(56, 8)); // max + 0.1 rounds back to max
}

TEST_F(StorageTest, ReadOnlyFileIsAccessDeniedOnReadAndUpdate) {
    const std::string image = Image(Marked());
    WriteBytes(StatsFileName, image);
    fs::permissions(StatsFileName, fs::perms::owner_read | fs::perms::group_read);

    EXPECT_EQ(InOutCodeOf([&] { ReadStatsFile(game); }), 5);

    game.shipStats = Marked();
    game.myShips = testing::SampleFleet();
    EXPECT_EQ(InOutCodeOf([&] { UpdateStatsFile(game); }), 5);
    EXPECT_EQ(game.shipStats, Marked()); // the open failed before the update
    EXPECT_EQ(ReadBytes(StatsFileName), image);
    EXPECT_EQ(Entries(), std::set<std::string>{StatsFileName});
    EXPECT_EQ(InOutMessage(5), "File access denied");
}

TEST_F(StorageTest, DirectoryNamedLikeTheFileReadsAsNoneAndCannotBeUpdated) {
    fs::create_directory(StatsFileName);
    game.shipStats = Marked();
    ReadStatsFile(game);
    EXPECT_EQ(game.shipStats, StatsGrid{});

    game.shipStats = Marked();
    game.myShips = testing::SampleFleet();
    EXPECT_EQ(InOutCodeOf([&] { UpdateStatsFile(game); }), 5);
    EXPECT_EQ(game.shipStats, Marked());
    EXPECT_TRUE(fs::is_directory(StatsFileName));
    EXPECT_EQ(Entries(), std::set<std::string>{StatsFileName});
}

#ifndef _WIN32
// POSIX permissions, FIFOs, device nodes and links; the Windows twins are in
// stats_file_win32_test.cpp.

// The new file replaces the old one under the same permissions, as rewriting it in place would.
TEST_F(StorageTest, UpdateKeepsThePermissionsOfTheFile) {
    WriteBytes(StatsFileName, std::string(800, '\0'));
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(StatsFileName, mode);
    UpdateStatsFile(game);
    EXPECT_EQ(fs::status(StatsFileName).permissions(), mode);
}

// A FIFO named like the file would block the read for ever, a device never ends: each is refused
// at once, at the read and at the update, and stays what it is. The device is a node made here,
// reached through a link as a link to the machine's /dev/zero would be.
TEST_F(StorageTest, FifoOrDeviceNamedLikeTheFileIsAccessDeniedWithoutWaiting) {
    testing::FailAfter guard(20);
    fs::create_directory("nodes");
    const bool device = testing::MakeDevice("nodes/zero", 5);
    if (!device)
        std::cout << "[ SKIPPED  ] the device case: no device node can be made here\n";
    for (const bool fifo : {true, false}) {
        if (!fifo && !device)
            continue;
        SCOPED_TRACE(fifo ? "FIFO" : "link to a device");
        testing::ResetState(game);
        if (fifo)
            ASSERT_EQ(::mkfifo(StatsFileName, 0666), 0);
        else
            fs::create_symlink("nodes/zero", StatsFileName);
        EXPECT_EQ(InOutCodeOf([&] { ReadStatsFile(game); }), 5);
        game.myShips = testing::SampleFleet();
        EXPECT_EQ(InOutCodeOf([&] { UpdateStatsFile(game); }), 5);
        EXPECT_EQ(game.shipStats, StatsGrid{});
        EXPECT_EQ(fs::is_fifo(fs::symlink_status(StatsFileName)), fifo);
        EXPECT_EQ(Entries(), (std::set<std::string>{StatsFileName, "nodes"}));
        fs::remove(StatsFileName);
    }
    if (device) {
        EXPECT_TRUE(fs::is_character_file("nodes/zero"));
    }
}

// A link named "f1.stt" stays a link and its target is updated.
TEST_F(StorageTest, UpdateWritesThroughALink) {
    fs::create_directory("keep");
    WriteBytes("keep/stats", Image(Marked()));
    fs::create_symlink("keep/stats", StatsFileName);
    ReadStatsFile(game);
    game.myShips.at(2, 2) = 1;
    UpdateStatsFile(game);
    StatsGrid expected = Marked();
    expected[2][2] = 22.6;
    EXPECT_TRUE(fs::is_symlink(StatsFileName));
    EXPECT_EQ(ReadBytes("keep/stats"), Image(expected));
    EXPECT_EQ(Entries(), (std::set<std::string>{StatsFileName, "keep"}));
    EXPECT_EQ(std::distance(fs::directory_iterator("keep"), fs::directory_iterator()), 1);
}
#endif

} // namespace
} // namespace aquastrel

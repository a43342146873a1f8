// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics file on Windows: attributes, files held open by others, Windows' error numbers
// as run-time codes, a folder with a Cyrillic name, and updates ended by TerminateProcess.
#include "model/errors.h"
#include "storage/raw_file.h"
#include "storage/stats_file.h"
#include "storage_testing.h"
#include "win32_testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace aquastrel {
namespace {

using testing::Decoded;
using testing::Image;
using testing::InOutCodeOf;
using testing::IsTemporary;
using testing::StorageTest;
using testing::U8;
namespace fs = std::filesystem;

StatsGrid Marked() {
    StatsGrid stats{};
    stats[3][3] = 2.5;
    return stats;
}

// The category of Windows' error numbers, as the file steps raise them.
const std::error_category& Win32Errors() {
    try {
        raw::File::OpenRead("no such file");
    } catch (const std::system_error& e) {
        return e.code().category();
    }
    ADD_FAILURE() << "a missing file opened";
    return std::generic_category();
}

TEST(StatsErrorCodes, WindowsErrorsMapToTheRunTimeCode) {
    const std::pair<DWORD, int> table[] = {{ERROR_FILE_NOT_FOUND, 2},
                                           {ERROR_PATH_NOT_FOUND, 3},
                                           {ERROR_TOO_MANY_OPEN_FILES, 4},
                                           {ERROR_ACCESS_DENIED, 5},
                                           {ERROR_SHARING_VIOLATION, 5},
                                           {ERROR_LOCK_VIOLATION, 5},
                                           {ERROR_HANDLE_DISK_FULL, 101},
                                           {ERROR_DISK_FULL, 101},
                                           {ERROR_INVALID_NAME, 3},
                                           {ERROR_INVALID_DRIVE, 3},
                                           {ERROR_NOT_READY, 3},
                                           {ERROR_BAD_NETPATH, 3},
                                           {ERROR_BAD_NET_NAME, 3},
                                           {ERROR_DIRECTORY, 3},
                                           {1295, 101}, // the disk's quota
                                           {ERROR_NOT_ENOUGH_QUOTA, 101},
                                           {ERROR_IO_DEVICE, 0},
                                           {ERROR_CRC, 0}};
    for (auto [error, code] : table)
        EXPECT_EQ(raw::InOutCode(std::error_code(static_cast<int>(error), Win32Errors())), code)
            << "Windows error " << error;
}

// A write that fails with one of Windows' errors is the run-time error of its code, or "I/O
// error" with Windows' number; the old file stays whole and the temporary goes.
TEST_F(StorageTest, FailedUpdateWithWindowsErrorsKeepsTheFileAndLeavesNoTemporary) {
    const std::pair<DWORD, const char*> failures[] = {
        {ERROR_DISK_FULL, "Disk full"},
        {ERROR_HANDLE_DISK_FULL, "Disk full"},
        {ERROR_IO_DEVICE, "I/O error 1117"},
    };
    for (const auto& [error, message] : failures) {
        SCOPED_TRACE(message);
        WriteBytes(StatsFileName, Image(Marked()));
        raw::seams.write = [error = error](const void*, std::size_t,
                                           const raw::WriteStep&) -> std::size_t {
            throw std::system_error(static_cast<int>(error), Win32Errors());
        };
        game.myShips = testing::SampleFleet();
        try {
            UpdateStatsFile(game);
            ADD_FAILURE() << "the update went through";
        } catch (const InOutError& e) {
            EXPECT_STREQ(e.what(), message);
        }
        raw::seams = {};
        EXPECT_EQ(ReadBytes(StatsFileName), Image(Marked()));
        EXPECT_EQ(Entries(), std::set<std::string>{StatsFileName});
    }
}

// The read-only attribute stops reading (the file is opened for writing too) and updating, for
// every user; the file keeps its bytes and its attribute.
TEST_F(StorageTest, ReadOnlyAttributeIsAccessDeniedAndKeepsTheFile) {
    WriteBytes(StatsFileName, Image(Marked()));
    ASSERT_TRUE(testing::SetAttributes(StatsFileName, FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(InOutCodeOf([&] { ReadStatsFile(game); }), 5);
    game.shipStats = Marked();
    game.myShips = testing::SampleFleet();
    EXPECT_EQ(InOutCodeOf([&] { UpdateStatsFile(game); }), 5);
    EXPECT_EQ(game.shipStats, Marked());
    EXPECT_EQ(ReadBytes(StatsFileName), Image(Marked()));
    EXPECT_EQ(Entries(), std::set<std::string>{StatsFileName});
    EXPECT_NE(testing::Attributes(StatsFileName) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(InOutMessage(5), "File access denied");
}

// The new file takes the old one's attributes, as rewriting it would keep them, and is marked
// for the next backup (archive) as new content. (Wine marks every file for backup, so only
// Windows itself tells the last apart.)
TEST_F(StorageTest, UpdateKeepsTheAttributesOfTheFile) {
    WriteBytes(StatsFileName, Image(Marked()));
    ASSERT_TRUE(testing::SetAttributes(StatsFileName, FILE_ATTRIBUTE_HIDDEN));
    game.myShips = testing::SampleFleet();
    UpdateStatsFile(game);
    EXPECT_NE(ReadBytes(StatsFileName), Image(Marked()));
    EXPECT_NE(testing::Attributes(StatsFileName) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_NE(testing::Attributes(StatsFileName) & FILE_ATTRIBUTE_ARCHIVE, 0u);
    EXPECT_EQ(Entries(), std::set<std::string>{StatsFileName});
}

// A file another program holds without sharing is "File access denied", read or updated, and
// stays as it was; the game's own reading handle does not stop an update.
TEST_F(StorageTest, FileHeldByAnotherProgramIsAccessDenied) {
    WriteBytes(StatsFileName, Image(Marked()));
    {
        const testing::HeldOpen held(StatsFileName, 0);
        ASSERT_TRUE(held.IsOpen());
        EXPECT_EQ(InOutCodeOf([&] { ReadStatsFile(game); }), 5);
        game.myShips = testing::SampleFleet();
        EXPECT_EQ(InOutCodeOf([&] { UpdateStatsFile(game); }), 5);
    }
    {
        // Reading and writing shared, deleting not: the replacement itself is refused.
        const testing::HeldOpen held(StatsFileName, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(held.IsOpen());
        game.shipStats = Marked();
        EXPECT_EQ(InOutCodeOf([&] { UpdateStatsFile(game); }), 5);
    }
    EXPECT_EQ(ReadBytes(StatsFileName), Image(Marked()));
    EXPECT_EQ(Entries(), std::set<std::string>{StatsFileName});

    raw::File reading = raw::File::OpenRead(StatsFileName);
    game.shipStats = Marked();
    UpdateStatsFile(game);
    StatsGrid expected = Marked();
    AddFleetToStats(expected, testing::SampleFleet());
    EXPECT_EQ(ReadBytes(StatsFileName), Image(expected));
}

// The working folder of a player called Иван: "f1.stt" there is written and read back.
TEST_F(StorageTest, StatsFileInACyrillicFolder) {
    fs::create_directories(U8("Иван/Игры"));
    fs::current_path(U8("Иван/Игры"));
    game.myShips = testing::SampleFleet();
    UpdateStatsFile(game);
    const StatsGrid saved = game.shipStats;
    game.shipStats = StatsGrid{};
    ReadStatsFile(game);
    EXPECT_EQ(game.shipStats, saved);
    EXPECT_TRUE(fs::is_regular_file(dir_ / U8("Иван/Игры") / StatsFileName));
}

// Set in the child that saves: the folder it saves in.
constexpr const char* SaverFolder = "AQUASTREL_TEST_SAVER_FOLDER";

// The event by which the child tells the parent that it is updating, named for the folder.
std::wstring SaverEvent(const fs::path& folder) {
    return L"Local\\aquastrel-test-saver-" + folder.filename().wstring();
}

// Ends the child with TerminateProcess at moments spread over its updates, which it repeats
// without end: the file always holds one complete image of the series, and each end leaves at
// most one temporary more. The child is this test in this program, told apart by its
// environment.
TEST_F(StorageTest, UpdatesEndedByTerminateProcessLeaveACompleteFileAndOneStrayAtMost) {
    const TBoard fleet = testing::SampleFleet();
    if (const char* folder = std::getenv(SaverFolder)) {
        // The child: its own scratch folder goes, the parent's is where it saves. Once the first
        // update is done, it says so through the event the parent waits on.
        fs::current_path(folder);
        fs::remove_all(dir_);
        game.myShips = fleet;
        ReadStatsFile(game);
        UpdateStatsFile(game);
        const HANDLE updating = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, SaverEvent(folder).c_str());
        ASSERT_NE(updating, nullptr);
        ::SetEvent(updating);
        for (;;)
            UpdateStatsFile(game);
    }

    // The images the series goes through, from zero.
    std::vector<std::string> series{Image(StatsGrid{})};
    auto indexOf = [&](const std::string& file) -> std::size_t {
        for (std::size_t k = 0; k < 100000; ++k) {
            if (k == series.size()) {
                StatsGrid next = Decoded(series.back());
                AddFleetToStats(next, fleet);
                series.push_back(Image(next));
            }
            if (series[k] == file)
                return k;
        }
        return series.size();
    };
    WriteBytes(StatsFileName, series[0]);

    wchar_t program[MAX_PATH];
    ASSERT_GT(::GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
    const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
    std::wstring command = L"\"" + std::wstring(program) + L"\" --gtest_filter=" +
                           U8(std::string(self->test_suite_name()) + "." + self->name()).wstring();
    ASSERT_TRUE(::SetEnvironmentVariableW(L"AQUASTREL_TEST_SAVER_FOLDER", dir_.c_str()));
    const HANDLE updating = ::CreateEventW(nullptr, FALSE, FALSE, SaverEvent(dir_).c_str());
    ASSERT_NE(updating, nullptr);

    std::size_t at = 0;
    std::size_t strays = 0;
    for (int round = 0; round < 25; ++round) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION child{};
        ASSERT_TRUE(::CreateProcessW(program, command.data(), nullptr, nullptr, FALSE,
                                     CREATE_NO_WINDOW, nullptr, nullptr, &startup, &child));
        // Once the child is updating, it is ended at a moment spread over its updates.
        const HANDLE either[] = {updating, child.hProcess};
        EXPECT_EQ(::WaitForMultipleObjects(2, either, FALSE, 60000), WAIT_OBJECT_0)
            << "the child never updated in round " << round;
        ::Sleep(static_cast<DWORD>((round * 7919) % 13));
        ::TerminateProcess(child.hProcess, 9);
        ASSERT_EQ(::WaitForSingleObject(child.hProcess, 60000), WAIT_OBJECT_0);
        DWORD status = 0;
        ::GetExitCodeProcess(child.hProcess, &status);
        ::CloseHandle(child.hThread);
        ::CloseHandle(child.hProcess);
        ASSERT_EQ(status, 9u) << "the child ended by itself in round " << round;

        const std::string file = ReadBytes(StatsFileName);
        const std::size_t now = indexOf(file);
        ASSERT_LT(now, series.size())
            << "not an image of the series in round " << round << ": " << file.size()
            << " bytes, cell (0, 2) " << Decoded(file)[0][2];
        ASSERT_GT(now, at) << "round " << round;
        at = now;
        std::set<std::string> entries = Entries();
        ASSERT_EQ(entries.erase(StatsFileName), 1u) << "round " << round;
        for (const std::string& name : entries)
            ASSERT_TRUE(IsTemporary(name)) << name << " in round " << round;
        ASSERT_LE(entries.size(), strays + 1) << "round " << round;
        strays = entries.size();
    }
    ::SetEnvironmentVariableW(L"AQUASTREL_TEST_SAVER_FOLDER", nullptr);
    ::CloseHandle(updating);
    RecordProperty("updates", static_cast<int>(at));
    RecordProperty("strays", static_cast<int>(strays));
}

} // namespace
} // namespace aquastrel

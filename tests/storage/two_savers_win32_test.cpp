// SPDX-License-Identifier: GPL-3.0-or-later
// Two copies of the game saving "f1.stt" in one folder at the same moments on Windows, each also
// starting up (reading the file) before every save, while a third reads it all along: no save or
// start fails, no start reads zero statistics from the file that is there, a reader never finds
// the file missing or torn, and nothing is left beside it. AQUASTREL_SAVE_ROUNDS sets the
// rounds of each copy (200 by default; the long run takes 1,000 or more).
#include "model/errors.h"
#include "storage/stats_file.h"
#include "storage_testing.h"
#include "win32_testing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace aquastrel {
namespace {

using testing::Image;
using testing::StorageTest;
namespace fs = std::filesystem;

// A statistics image of its own for each copy; 0 is the one the file starts with.
StatsGrid Own(int copy) {
    StatsGrid stats{};
    stats[copy][copy] = copy + 0.5;
    return stats;
}

int Rounds() {
    const char* rounds = std::getenv("AQUASTREL_SAVE_ROUNDS");
    return rounds != nullptr && std::atoi(rounds) > 0 ? std::atoi(rounds) : 200;
}

// Set in the children: the folder they save in, and which copy each is.
constexpr const wchar_t* FolderVariable = L"AQUASTREL_TEST_COPY_FOLDER";
constexpr const char* CopyVariable = "AQUASTREL_TEST_COPY";

bool IsOneOfTheImages(const StatsGrid& stats) {
    return stats == Own(0) || stats == Own(1) || stats == Own(2);
}

TEST_F(StorageTest, TwoCopiesSavingAtOnceNeverFailNorLoseTheFile) {
    const int rounds = Rounds();
    if (const char* copy = std::getenv(CopyVariable)) {
        // A child: its own scratch folder goes; it works in the parent's.
        const int own = std::atoi(copy);
        const std::wstring folder = _wgetenv(FolderVariable);
        fs::current_path(folder);
        fs::remove_all(dir_);
        int failures = 0;
        for (int round = 0; round < rounds; ++round) {
            try {
                ReadStatsFile(game);
                if (!IsOneOfTheImages(game.shipStats)) {
                    ++failures;
                    std::fprintf(stderr, "copy %d read statistics of no copy\n", own);
                }
            } catch (const GameError& e) {
                ++failures;
                std::fprintf(stderr, "copy %d start: %s\n", own, e.what());
            }
            game.shipStats = Own(own);
            game.myShips = TBoard{}; // an empty fleet adds nothing
            try {
                UpdateStatsFile(game);
            } catch (const GameError& e) {
                ++failures;
                std::fprintf(stderr, "copy %d save: %s\n", own, e.what());
            }
        }
        std::fflush(stderr);
        std::exit(failures == 0 ? 0 : 1);
    }

    WriteBytes(StatsFileName, Image(Own(0)));
    wchar_t program[MAX_PATH];
    ASSERT_GT(::GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
    const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
    std::wstring command =
        L"\"" + std::wstring(program) + L"\" --gtest_filter=" +
        testing::U8(std::string(self->test_suite_name()) + "." + self->name()).wstring();
    ASSERT_TRUE(::SetEnvironmentVariableW(FolderVariable, dir_.c_str()));
    std::vector<PROCESS_INFORMATION> copies;
    for (const wchar_t* copy : {L"1", L"2"}) {
        ASSERT_TRUE(::SetEnvironmentVariableW(L"AQUASTREL_TEST_COPY", copy));
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION child{};
        ASSERT_TRUE(::CreateProcessW(program, command.data(), nullptr, nullptr, FALSE,
                                     CREATE_NO_WINDOW, nullptr, nullptr, &startup, &child));
        copies.push_back(child);
    }
    ::SetEnvironmentVariableW(L"AQUASTREL_TEST_COPY", nullptr);
    ::SetEnvironmentVariableW(FolderVariable, nullptr);

    // A third program reads the file all along, as most programs open a file: sharing reading
    // and writing, not deleting (Qt's QFile, for one), so that no rename can replace it while
    // it is open.
    int reads = 0;
    int missing = 0;
    int torn = 0;
    int failed = 0;
    const std::set<std::string> images = {Image(Own(0)), Image(Own(1)), Image(Own(2))};
    const HANDLE both[] = {copies[0].hProcess, copies[1].hProcess};
    while (::WaitForMultipleObjects(2, both, TRUE, 0) == WAIT_TIMEOUT) {
        ++reads;
        const HANDLE file =
            ::CreateFileW(L"f1.stt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD err = ::GetLastError();
            if (err == ERROR_FILE_NOT_FOUND)
                ++missing;
            else if (err != ERROR_SHARING_VIOLATION && ++failed == 1)
                ADD_FAILURE() << "a read failed with Windows error " << err;
            continue;
        }
        std::string bytes(1000, '\0');
        DWORD got = 0;
        if (!::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr))
            ++failed;
        ::CloseHandle(file);
        bytes.resize(got);
        torn += images.count(bytes) == 0 ? 1 : 0;
    }
    for (const PROCESS_INFORMATION& child : copies) {
        DWORD status = 1;
        ::GetExitCodeProcess(child.hProcess, &status);
        EXPECT_EQ(status, 0u) << "a copy's start or save failed (its messages are above)";
        ::CloseHandle(child.hThread);
        ::CloseHandle(child.hProcess);
    }
    EXPECT_EQ(missing, 0) << "of " << reads << " reads";
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_EQ(failed, 0) << "of " << reads << " reads";
    EXPECT_EQ(Entries(), std::set<std::string>{StatsFileName});
    RecordProperty("reads", reads);
}

} // namespace
} // namespace aquastrel

// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the storage tests: a fresh working directory per test, file bytes, a fixed fleet.
#pragma once

#include "model/errors.h"
#include "model/game.h"
#include "storage/raw_file.h"
#include "storage/stats_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace aquastrel::testing {

// Everything a storage test starts from: the game and the file seams as new.
inline void ResetState(Game& game) {
    game = Game{};
    raw::seams = {};
}

// Resets the state and runs the test inside a new temporary directory (tests run in parallel
// processes, and the statistics file is named bare).
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetState(game);
        home_ = std::filesystem::current_path();
        // A name no other test has: create_directory makes it only where nothing has it yet.
        std::random_device random;
        for (int attempt = 0;; ++attempt) {
            ASSERT_LT(attempt, 100) << "no scratch folder can be made";
            dir_ = std::filesystem::temp_directory_path() /
                   ("aquastrel-" + std::to_string(random()) + std::to_string(random()));
            std::error_code ec;
            if (std::filesystem::create_directory(dir_, ec))
                break;
        }
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(home_);
        std::error_code ec;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir_, ec);
    }

    static void WriteBytes(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string ReadBytes(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The names in the test's directory, or in the given folder.
    std::set<std::string> Entries() const { return Entries(dir_); }
    static std::set<std::string> Entries(const std::filesystem::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    // The test's own game, whose statistics the steps read and write.
    Game game;
    std::filesystem::path home_;
    std::filesystem::path dir_;
};

// The same cases with each kind of temporary a save may make: unnamed (O_TMPFILE) where the
// system has it, and named from the start as where it has not.
class EitherTemporary : public StorageTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        raw::seams.unnamedTemporaries = GetParam();
    }
};
inline std::string TemporaryKind(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Unnamed" : "Named";
}

// The bytes of the statistics file that holds these values.
inline std::string Image(const StatsGrid& stats) {
    const auto bytes = EncodeStats(stats);
    return {bytes.begin(), bytes.end()};
}
// The values a statistics file of these bytes holds (the first StatsFileBytes of them).
inline StatsGrid Decoded(const std::string& image) {
    std::array<std::uint8_t, StatsFileBytes> bytes{};
    std::copy_n(image.begin(), std::min(image.size(), bytes.size()), bytes.begin());
    return DecodeStats(bytes);
}

// A temporary of a save of "f1.stt".
inline bool IsTemporary(const std::string& name) {
    const std::string head = std::string(StatsFileName) + ".";
    return name.size() > head.size() + 4 && name.starts_with(head) && name.ends_with(".tmp");
}

// The message of the GameError the step raises, or "" when it raises none.
template <typename Step> std::string MessageOf(Step step) {
    try {
        step();
    } catch (const GameError& e) {
        return e.what();
    }
    return "";
}

// The code of the InOutError the step raises (0 when none), checking the message that goes with
// it.
template <typename Step> int InOutCodeOf(Step step) {
    try {
        step();
    } catch (const InOutError& e) {
        EXPECT_EQ(e.what(), InOutMessage(e.code()));
        return e.code();
    }
    return 0;
}

// The full path of a name in the working directory, as the game's messages write it.
inline std::string FullPath(const std::string& name) {
    return (std::filesystem::current_path() / name).string();
}

#ifndef _WIN32
// Ends the test process when the test is still running after the given seconds, so that a file
// step that blocks fails the test at once instead of hanging the suite.
class FailAfter {
public:
    explicit FailAfter(unsigned seconds) { ::alarm(seconds); }
    FailAfter(const FailAfter&) = delete;
    ~FailAfter() { ::alarm(0); }
};

// Makes a character device node of the machine's /dev/null (minor 3) or /dev/zero (minor 5)
// under the name, so that no test needs the machine's own. False where that cannot be done
// (only root may, and a file system mounted without devices makes it useless).
inline bool MakeDevice(const char* name, unsigned minor) {
    struct statvfs fs {};
    if (::statvfs(".", &fs) != 0 || (fs.f_flag & ST_NODEV) != 0)
        return false;
    return ::mknod(name, S_IFCHR | 0666, ::makedev(1, minor)) == 0;
}
#endif

// A legal fleet of ten ships, no two touching.
inline TBoard SampleFleet() {
    TBoard b;
    auto ship = [&b](int row, int col, int size, bool across) {
        for (int k = 0; k < size; ++k)
            b.at(across ? row : row + k, across ? col + k : col) = size;
    };
    ship(0, 2, 4, true);
    ship(2, 0, 3, false);
    ship(2, 9, 3, false);
    ship(3, 3, 2, true);
    ship(5, 5, 2, false);
    ship(9, 0, 2, true);
    ship(0, 8, 1, true);
    ship(7, 2, 1, true);
    ship(9, 5, 1, true);
    ship(7, 8, 1, true);
    return b;
}

} // namespace aquastrel::testing

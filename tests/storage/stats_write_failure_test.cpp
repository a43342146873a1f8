// SPDX-License-Identifier: GPL-3.0-or-later
// A statistics update whose write fails keeps the old file whole and leaves no temporary file.
#include "model/errors.h"
#include "storage/raw_file.h"
#include "storage/stats_file.h"
#include "storage_testing.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <system_error>

namespace aquastrel {
namespace {

using testing::StorageTest;

// The scripted write: the first `allowed` bytes go through, then the call fails with `failure`.
std::size_t allowed = 0;
int failure = 0;
std::size_t LimitedWrite(const void* buffer, std::size_t n, const raw::WriteStep& system) {
    if (allowed == 0)
        throw std::system_error(failure, std::generic_category());
    const std::size_t put = system(buffer, n < allowed ? n : allowed);
    allowed -= put;
    return put;
}

// Writes at most seven bytes per call, as a slow device may.
std::size_t TrickleWrite(const void* buffer, std::size_t n, const raw::WriteStep& system) {
    return system(buffer, n < 7 ? n : 7);
}

struct WriteFailure {
    std::size_t allowed;
    int err;
    int code;
    const char* message;
};

void PrintTo(const WriteFailure& f, std::ostream* out) {
    *out << "errno " << f.err << " after " << f.allowed << " bytes";
}

class StatsWriteFailure : public StorageTest, public ::testing::WithParamInterface<WriteFailure> {};

TEST_P(StatsWriteFailure, OldFileStaysWhole) {
    const WriteFailure& f = GetParam();
    StatsGrid old{};
    old[1][1] = 0.3;
    const auto image = EncodeStats(old);
    const std::string oldBytes(image.begin(), image.end());
    for (bool withOldFile : {false, true}) {
        SCOPED_TRACE(withOldFile ? "old file" : "no file");
        if (withOldFile)
            WriteBytes(StatsFileName, oldBytes);
        game.shipStats = old;
        game.myShips = testing::SampleFleet();
        allowed = f.allowed;
        failure = f.err;
        raw::seams.write = LimitedWrite;
        try {
            UpdateStatsFile(game);
            ADD_FAILURE() << "the update went through";
        } catch (const InOutError& e) {
            EXPECT_EQ(e.code(), f.code);
            EXPECT_STREQ(e.what(), f.message);
        }
        raw::seams = {};
        EXPECT_EQ(game.shipStats[0][2], 0.4); // the update in memory came before the write
        if (withOldFile) {
            EXPECT_EQ(ReadBytes(StatsFileName), oldBytes);
            EXPECT_EQ(Entries(), std::set<std::string>{StatsFileName});
        } else {
            EXPECT_TRUE(Entries().empty());
        }
    }
}

const WriteFailure writeFailures[] = {
    {0, ENOSPC, 101, "Disk full"},
#ifdef EDQUOT
    {300, EDQUOT, 101, "Disk full"},
#endif
    {799, EFBIG, EFBIG, "I/O error 27"},
};
INSTANTIATE_TEST_SUITE_P(, StatsWriteFailure, ::testing::ValuesIn(writeFailures));

TEST_F(StorageTest, ShortWritesAreCarriedOn) {
    raw::seams.write = TrickleWrite;
    game.myShips = testing::SampleFleet();
    UpdateStatsFile(game);
    const auto image = EncodeStats(game.shipStats);
    EXPECT_EQ(ReadBytes(StatsFileName), std::string(image.begin(), image.end()));
}

TEST(StatsErrorCodes, ErrnoMapsToTheRunTimeCode) {
    const std::pair<int, int> table[] = {
        {ENOENT, 2},   {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EINVAL, 3}, {EMFILE, 4},   {ENFILE, 4},
        {EACCES, 5},   {EPERM, 5},   {EISDIR, 5},       {EROFS, 5},  {ENOSPC, 101},
#ifdef EDQUOT
        {EDQUOT, 101},
#endif
        {ELOOP, 3},    {EBUSY, 5},   {ETXTBSY, 5},      {EFBIG, 0},  {EXDEV, 0},    {EIO, 0},
        {EINTR, 0}};
    for (auto [err, code] : table)
        EXPECT_EQ(raw::InOutCode(err), code) << "errno " << err;
    // A system code that collides with a run-time code keeps its own number in the message.
    EXPECT_STREQ(InOutError::Other(EIO).what(), "I/O error 5");
}

} // namespace
} // namespace aquastrel

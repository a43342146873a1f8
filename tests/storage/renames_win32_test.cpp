// SPDX-License-Identifier: GPL-3.0-or-later
// The ways a save on Windows puts its temporary in place, each stood in for: the rename by
// handle where the system has it (Wine refuses it, so only a stand-in runs it here), the move
// tried again while another program holds the file, and ReplaceFileW last, whose failures that
// leave the file gone never cost the content.
#include "storage/fleet_file.h"
#include "storage/raw_file.h"
#include "storage/renames_win32.h"
#include "storage_testing.h"
#include "win32_testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace aquastrel {
namespace {

using testing::StorageTest;

// Passes each way to the system unless told otherwise, and counts them.
class StandIn : public raw::WindowsRenames {
public:
    StandIn() { raw::seams.renames = this; }
    ~StandIn() override { raw::seams.renames = nullptr; }

    // The rename by handle done as Windows 10 does it: in one step over the file.
    bool byHandleWorks = false;
    // The moves that fail as if another program held the file (-1: all of them).
    int movesHeld = 0;
    // What ReplaceFileW does: 0 the real one, else it removes the file replaced and returns
    // this error, as its documented failures 1176 and 1177 leave things.
    unsigned long replaceFails = 0;

    int byHandle = 0;
    int moves = 0;
    int replaces = 0;

    unsigned long ByHandle(const std::wstring& from, const std::wstring& to) override {
        ++byHandle;
        if (!byHandleWorks)
            return ERROR_INVALID_PARAMETER; // as Wine answers
        return raw::WindowsRenames::Move(from, to);
    }
    unsigned long Move(const std::wstring& from, const std::wstring& to) override {
        ++moves;
        if (movesHeld < 0 || moves <= movesHeld)
            return ERROR_ACCESS_DENIED;
        return raw::WindowsRenames::Move(from, to);
    }
    unsigned long Replace(const std::wstring& replaced, const std::wstring& replacement) override {
        ++replaces;
        if (replaceFails == 0)
            return raw::WindowsRenames::Replace(replaced, replacement);
        ::DeleteFileW(replaced.c_str());
        if (movesHeld < 0)
            movesHeld = moves; // the file is gone: nothing holds it now
        return replaceFails;
    }
    void Pause() override {}
};

TEST_F(StorageTest, RenameByHandleIsTheWholeStepWhereTheSystemHasIt) {
    WriteBytes("x.btl", "old");
    StandIn renames;
    renames.byHandleWorks = true;
    WriteFleetFile("x.btl", "=1 \r\n");
    EXPECT_EQ(ReadBytes("x.btl"), "=1 \r\n");
    EXPECT_EQ(renames.byHandle, 1);
    EXPECT_EQ(renames.moves, 0);
    EXPECT_EQ(Entries(), std::set<std::string>{"x.btl"});
}

TEST_F(StorageTest, MoveIsTriedAgainWhileAnotherProgramHoldsTheFile) {
    WriteBytes("x.btl", "old");
    StandIn renames;
    renames.movesHeld = 50;
    WriteFleetFile("x.btl", "=1 \r\n");
    EXPECT_EQ(ReadBytes("x.btl"), "=1 \r\n");
    EXPECT_EQ(renames.moves, 51);
    EXPECT_EQ(renames.replaces, 0);
    EXPECT_EQ(Entries(), std::set<std::string>{"x.btl"});
}

// Where ReplaceFileW removed the file and failed to move the temporary in, the save moves it in
// itself; where even that fails, the temporary stays with the content and the save says it
// failed.
TEST_F(StorageTest, ReplaceThatLeavesTheFileGoneNeverCostsTheContent) {
    for (const unsigned long error :
         {ERROR_UNABLE_TO_MOVE_REPLACEMENT, ERROR_UNABLE_TO_MOVE_REPLACEMENT_2}) {
        SCOPED_TRACE(error);
        WriteBytes("x.btl", "old");
        {
            StandIn renames;
            renames.movesHeld = -1;
            renames.replaceFails = error;
            WriteFleetFile("x.btl", "=1 \r\n");
            EXPECT_EQ(renames.replaces, 1);
        }
        EXPECT_EQ(ReadBytes("x.btl"), "=1 \r\n");
        EXPECT_EQ(Entries(), std::set<std::string>{"x.btl"});

        StandIn renames;
        renames.movesHeld = 1000000; // the move never goes through
        renames.replaceFails = error;
        const std::string message = testing::MessageOf([] { WriteFleetFile("x.btl", "=2 \r\n"); });
        EXPECT_TRUE(message.starts_with("Cannot create file \"")) << message;
        const std::set<std::string> left = Entries();
        ASSERT_EQ(left.size(), 1u);
        EXPECT_NE(*left.begin(), "x.btl");
        EXPECT_EQ(ReadBytes(*left.begin()), "=2 \r\n");
        std::filesystem::remove(*left.begin());
    }
}

} // namespace
} // namespace aquastrel

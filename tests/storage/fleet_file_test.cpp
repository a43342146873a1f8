// Fleet files on disk: byte for byte both ways, and the messages of a failed open or create.
#include "model/errors.h"
#include "storage/fleet_file.h"
#include "storage/raw_file.h"
#include "storage_testing.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace aquastrel {
namespace {

using testing::StorageTest;
namespace fs = std::filesystem;

// The message of the GameError the step raises, or "" when it raises none.
template <typename Step> std::string MessageOf(Step step) {
    try {
        step();
    } catch (const GameError& e) {
        return e.what();
    }
    return "";
}

TEST_F(StorageTest, SavedFleetLoadsBackTheSameBoard) {
    const TBoard fleet = testing::SampleFleet();
    WriteFleetFile("game.btl", BuildFleetText(fleet));
    EXPECT_EQ(ReadBytes("game.btl"), BuildFleetText(fleet));
    const std::string text = ReadFleetFile("game.btl");
    EXPECT_EQ(text.size(), 230u);
    TBoard back;
    ReadFleetText(NormaliseLineBreaks(text), back);
    EXPECT_EQ(back, fleet);
}

TEST_F(StorageTest, FilesTravelByteForByte) {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    bytes += std::string(200000, '\n'); // larger than one read
    WriteFleetFile("any", bytes);
    EXPECT_EQ(ReadFleetFile("any"), bytes);

    WriteFleetFile("any", ""); // replacing, not appending; an empty buffer gives an empty file
    EXPECT_EQ(fs::file_size("any"), 0u);
    EXPECT_EQ(ReadFleetFile("any"), "");
}

TEST_F(StorageTest, LoadedUnixTextReadsLikeTheGamesOwn) {
    WriteBytes("unix.btl", "=0 1 \n=2 \r=3 \r\n");
    TBoard board;
    ReadFleetText(NormaliseLineBreaks(ReadFleetFile("unix.btl")), board);
    TBoard expected;
    expected.at(0, 1) = 1;
    expected.at(1, 0) = 2;
    expected.at(2, 0) = 3;
    EXPECT_EQ(board, expected);
}

TEST_F(StorageTest, OpenFailuresNameTheFullPath) {
    fs::create_directory("folder");
    const std::string here = fs::current_path().string();
    const std::pair<std::string, std::string> table[] = {
        {"missing.btl", "No such file or directory"},
        {here + "/missing.btl", "No such file or directory"},
        {"folder/../missing.btl", "No such file or directory"},
        {"folder", "Is a directory"},
    };
    for (const auto& [path, reason] : table) {
        const std::string name = path == "folder" ? "folder" : "missing.btl";
        EXPECT_EQ(MessageOf([&] { ReadFleetFile(path); }),
                  "Cannot open file \"" + here + "/" + name + "\". " + reason);
    }
}

TEST_F(StorageTest, CreateFailuresNameTheFullPath) {
    fs::create_directory("folder");
    WriteBytes("locked.btl", "old");
    fs::permissions("locked.btl", fs::perms::owner_read);
    const std::string here = fs::current_path().string();
    const std::pair<std::string, std::string> table[] = {
        {"nowhere/game.btl", "No such file or directory"},
        {"folder", "Is a directory"},
        {"locked.btl", "Permission denied"},
    };
    for (const auto& [path, reason] : table)
        EXPECT_EQ(MessageOf([&] { WriteFleetFile(path, "=1 \r\n"); }),
                  "Cannot create file \"" + here + "/" + path + "\". " + reason);
    EXPECT_EQ(ReadBytes("locked.btl"), "old");
}

ssize_t FullDisk(int, const void*, std::size_t) {
    errno = ENOSPC;
    return -1;
}

TEST_F(StorageTest, FailedWriteIsACreateFailure) {
    raw::SetWriteCall(&FullDisk);
    EXPECT_EQ(MessageOf([] { WriteFleetFile("game.btl", "=1 \r\n"); }),
              "Cannot create file \"" + fs::current_path().string() +
                  "/game.btl\". No space left on device");
}

} // namespace
} // namespace aquastrel

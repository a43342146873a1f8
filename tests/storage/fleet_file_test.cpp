// SPDX-License-Identifier: GPL-3.0-or-later
// Fleet files on disk: byte for byte both ways, and the messages of a failed open or create.
#include "model/errors.h"
#include "storage/fleet_file.h"
#include "storage/raw_file.h"
#include "storage_testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <system_error>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace aquastrel {
namespace {

using testing::StorageTest;
namespace fs = std::filesystem;

using testing::FullPath;
using testing::MessageOf;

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

#ifndef _WIN32
// The system's texts and separators; Windows has its own (fleet_file_win32_test.cpp).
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
        EXPECT_EQ(MessageOf([&path = path] { ReadFleetFile(path); }),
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
        EXPECT_EQ(MessageOf([&path = path] { WriteFleetFile(path, "=1 \r\n"); }),
                  "Cannot create file \"" + here + "/" + path + "\". " + reason);
    EXPECT_EQ(ReadBytes("locked.btl"), "old");
}
#endif

std::size_t FullDisk(const void*, std::size_t, const raw::WriteStep&) {
    throw std::system_error(ENOSPC, std::generic_category());
}

TEST_F(StorageTest, FailedWriteIsACreateFailure) {
    raw::seams.write = FullDisk;
    EXPECT_EQ(MessageOf([] { WriteFleetFile("game.btl", "=1 \r\n"); }),
              "Cannot create file \"" + FullPath("game.btl") + "\". No space left on device");
}

#ifndef _WIN32
// A FIFO, a device or a socket is refused at once, loading and saving alike; nothing waits on a
// writer or a reader, and nothing is read from a device that never ends.
TEST_F(StorageTest, NotRegularFilesAreRefusedWithoutWaiting) {
    testing::FailAfter guard(20);
    ASSERT_EQ(::mkfifo("pipe.btl", 0666), 0);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, "socket.btl");
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    std::set<std::string> names = {"pipe.btl", "socket.btl"};
    // Nodes like the machine's /dev/zero and /dev/null, made here: a fault can spoil only them.
    if (testing::MakeDevice("zero.btl", 5) && testing::MakeDevice("null.btl", 3))
        names.insert({"zero.btl", "null.btl"});
    else
        std::cout << "[ SKIPPED  ] the device cases: no device node can be made here\n";
    const std::string here = fs::current_path().string() + "/";
    for (const std::string& path : names) {
        EXPECT_EQ(MessageOf([&] { ReadFleetFile(path); }),
                  "Cannot open file \"" + here + path + "\". Not a regular file");
        EXPECT_EQ(MessageOf([&] { WriteFleetFile(path, "=1 \r\n"); }),
                  "Cannot create file \"" + here + path + "\". Not a regular file");
    }
    // With a reader waiting on the FIFO, the save could open it: it is refused all the same.
    const int reader = ::open("pipe.btl", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(MessageOf([] { WriteFleetFile("pipe.btl", "=1 \r\n"); }),
              "Cannot create file \"" + here + "pipe.btl\". Not a regular file");
    char byte;
    EXPECT_LE(::read(reader, &byte, 1), 0);
    ::close(reader);
    ::close(socket);
    EXPECT_TRUE(fs::is_fifo("pipe.btl"));
    for (const char* device : {"zero.btl", "null.btl"})
        EXPECT_EQ(fs::is_character_file(device), names.count(device) == 1) << device;
    EXPECT_EQ(Entries(), names);
}
#endif

TEST_F(StorageTest, FleetFileOverOneMebibyteIsRefusedBeforeReading) {
    std::string largest(FleetFileLimit, ' ');
    largest.replace(0, 5, "=4 \r\n");
    WriteBytes("largest.btl", largest);
    EXPECT_EQ(ReadFleetFile("largest.btl"), largest);
    WriteBytes("larger.btl", largest + " ");
    EXPECT_EQ(MessageOf([] { ReadFleetFile("larger.btl"); }),
              "Cannot open file \"" + FullPath("larger.btl") + "\". File too large");
#ifndef _WIN32 // there a sparse file needs asking for (fleet_file_win32_test.cpp)
    std::ofstream("huge.btl").close();
    fs::resize_file("huge.btl", std::uintmax_t{1} << 32); // sparse: nothing to write
    EXPECT_EQ(MessageOf([] { ReadFleetFile("huge.btl"); }),
              "Cannot open file \"" + FullPath("huge.btl") + "\". File too large");
#endif
}

// A save that fails part-way, as on a full disk, leaves the old file exactly as it was, and no
// file at all where there was none; no temporary stays behind.
TEST_F(StorageTest, FailedSaveKeepsTheOldFileWhole) {
    const std::string old = BuildFleetText(testing::SampleFleet());
    for (std::size_t allowed : {std::size_t{0}, std::size_t{100}}) {
        for (bool withOldFile : {false, true}) {
            SCOPED_TRACE(std::to_string(allowed) + (withOldFile ? " old file" : " no file"));
            if (withOldFile)
                WriteBytes("game.btl", old);
            raw::seams.write = [left = allowed](const void* bytes, std::size_t n,
                                                const raw::WriteStep& system) mutable {
                if (left == 0)
                    throw std::system_error(ENOSPC, std::generic_category());
                const std::size_t put = system(bytes, std::min(n, left));
                left -= put;
                return put;
            };
            EXPECT_EQ(MessageOf([] { WriteFleetFile("game.btl", std::string(4096, '=')); }),
                      "Cannot create file \"" + FullPath("game.btl") +
                          "\". No space left on device");
            raw::seams = {};
            if (withOldFile) {
                EXPECT_EQ(ReadBytes("game.btl"), old);
                EXPECT_EQ(Entries(), std::set<std::string>{"game.btl"});
                fs::remove("game.btl");
            } else {
                EXPECT_TRUE(Entries().empty());
            }
        }
    }
}

#ifndef _WIN32
// A link stays a link and its target gets the new text; the old file's permissions carry over.
TEST_F(StorageTest, SaveWritesThroughLinksAndKeepsPermissions) {
    fs::create_directory("real");
    WriteBytes("real/game.btl", "old");
    fs::permissions("real/game.btl",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real/game.btl", "link.btl");
    fs::create_symlink("link.btl", "link2.btl");
    fs::create_symlink("real/new.btl", "dangling.btl");

    WriteFleetFile("link2.btl", "=1 \r\n");
    WriteFleetFile("dangling.btl", "=2 \r\n");
    EXPECT_TRUE(fs::is_symlink("link.btl"));
    EXPECT_TRUE(fs::is_symlink("link2.btl"));
    EXPECT_TRUE(fs::is_symlink("dangling.btl"));
    EXPECT_EQ(ReadBytes("real/game.btl"), "=1 \r\n");
    EXPECT_EQ(ReadBytes("real/new.btl"), "=2 \r\n");
    EXPECT_EQ(fs::status("real/game.btl").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::set<std::string> inReal;
    for (const auto& entry : fs::directory_iterator("real"))
        inReal.insert(entry.path().filename().string());
    EXPECT_EQ(inReal, (std::set<std::string>{"game.btl", "new.btl"}));
}
#endif

} // namespace
} // namespace aquastrel

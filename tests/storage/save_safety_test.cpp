// SPDX-License-Identifier: GPL-3.0-or-later
// Saves beside other users: a link planted by another user is refused where the system protects
// against it, and a saved file keeps its owner, group, access list and extended attributes.
// Also a folder deleted under the game, and paths too long to load.
#include "fake_system.h"
#include "model/errors.h"
#include "storage/fleet_file.h"
#include "storage/save_system.h"
#include "storage/stats_file.h"
#include "storage_testing.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace aquastrel {
namespace {

using testing::InOutCodeOf;
using testing::MessageOf;
using testing::Nobody;
using testing::RunUnprivileged;
using testing::StorageTest;
namespace fs = std::filesystem;

class SaveSafety : public testing::EitherTemporary {};

struct stat StatusOf(const std::string& name) {
    struct stat st {};
    EXPECT_EQ(::lstat(name.c_str(), &st), 0) << name;
    return st;
}

bool LinksProtected() {
    std::ifstream in("/proc/sys/fs/protected_symlinks");
    int value = 0;
    return static_cast<bool>(in >> value) && value == 1;
}

// In a shared folder (world-writable, sticky), another user's link to the player's own file: the
// system refuses to follow it for the player, and so does the save; the file stays as it was.
TEST_P(SaveSafety, LinkPlantedByAnotherUserInASharedFolderIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's link can only be made as root";
    if (!LinksProtected())
        GTEST_SKIP() << "fs.protected_symlinks is not 1 on this machine";
    constexpr uid_t Other = Nobody - 1;
    ASSERT_EQ(::mkdir("shared", 01777), 0);
    ASSERT_EQ(::chmod("shared", 01777), 0);
    WriteBytes("notes", "the player's notes");
    ASSERT_EQ(::chown("notes", Nobody, Nobody), 0);
    for (const std::string name : {"shared/f1.stt", "shared/x.btl"}) {
        fs::create_symlink(fs::absolute("notes"), name);
        ASSERT_EQ(::lchown(name.c_str(), Other, Other), 0);
    }
    RunUnprivileged([this] {
        EXPECT_EQ(::open("shared/x.btl", O_WRONLY), -1); // what a shell write meets
        EXPECT_EQ(MessageOf([] { WriteFleetFile("shared/x.btl", "=1 \r\n"); }),
                  "Cannot create file \"" + (dir_ / "shared/x.btl").string() +
                      "\". Permission denied");
        ASSERT_EQ(::chdir("shared"), 0);
        game.myShips = testing::SampleFleet();
        EXPECT_EQ(InOutCodeOf([&] { UpdateStatsFile(game); }), 5);
        ASSERT_EQ(::chdir(".."), 0);
    });
    EXPECT_EQ(ReadBytes("notes"), "the player's notes");
    EXPECT_EQ(Entries("shared"), (std::set<std::string>{"f1.stt", "x.btl"}));
}

// Another user's file that anybody may write, in a shared folder: refused whatever
// fs.protected_regular says (it refuses the open, or the sticky bit the rename over the file),
// and the file stays as it was with nothing beside it.
TEST_P(SaveSafety, AnotherUsersWritableFileInASharedFolderIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's file can only be made as root";
    constexpr uid_t Other = Nobody - 1;
    ASSERT_EQ(::mkdir("shared", 01777), 0);
    ASSERT_EQ(::chmod("shared", 01777), 0);
    for (const char* name : {"shared/x.btl", "shared/f1.stt"}) {
        WriteBytes(name, "theirs");
        ASSERT_EQ(::chown(name, Other, Other), 0);
        ASSERT_EQ(::chmod(name, 0666), 0);
    }
    RunUnprivileged([&] {
        EXPECT_NE(MessageOf([] { WriteFleetFile("shared/x.btl", "=1 \r\n"); }), "");
        ASSERT_EQ(::chdir("shared"), 0);
        game.myShips = testing::SampleFleet();
        EXPECT_EQ(InOutCodeOf([&] { UpdateStatsFile(game); }), 5);
        ASSERT_EQ(::chdir(".."), 0);
    });
    EXPECT_EQ(ReadBytes("shared/x.btl"), "theirs");
    EXPECT_EQ(ReadBytes("shared/f1.stt"), "theirs");
    EXPECT_EQ(Entries("shared"), (std::set<std::string>{"f1.stt", "x.btl"}));
}

// A hard link is split, as by every saver that renames a new file into place: the name saved
// to has the new content, the other name keeps the old.
TEST_P(SaveSafety, HardLinkIsSplit) {
    WriteBytes("x.btl", "old");
    fs::create_hard_link("x.btl", "other.btl");
    WriteFleetFile("x.btl", "=1 \r\n");
    EXPECT_EQ(ReadBytes("x.btl"), "=1 \r\n");
    EXPECT_EQ(ReadBytes("other.btl"), "old");
}

// A link of one's own still leads the save to its target, in the target's folder.
TEST_P(SaveSafety, OwnLinkStaysALinkAndItsTargetChanges) {
    fs::create_directory("real");
    WriteBytes("real/game.btl", "old");
    fs::create_symlink("real/game.btl", "game.btl");
    WriteFleetFile("game.btl", "=1 \r\n");
    EXPECT_TRUE(fs::is_symlink("game.btl"));
    EXPECT_EQ(ReadBytes("real/game.btl"), "=1 \r\n");
    EXPECT_EQ(Entries("real"), std::set<std::string>{"game.btl"});
    EXPECT_EQ(Entries(), (std::set<std::string>{"game.btl", "real"}));
}

// In a folder that hands its group down to new files, the saved file keeps its own group and
// permissions: no other group gains access.
TEST_P(SaveSafety, FolderThatHandsDownItsGroupLeavesTheFilesGroup) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a folder of another group can only be made as root";
    constexpr gid_t Team = 4444;
    ASSERT_EQ(::mkdir("team", 0775), 0);
    ASSERT_EQ(::chown("team", Nobody, Team), 0);
    ASSERT_EQ(::chmod("team", 02775), 0);
    for (const char* name : {"team/x.btl", "team/f1.stt"}) {
        WriteBytes(name, std::string(800, '\0'));
        ASSERT_EQ(::chown(name, Nobody, Nobody), 0);
        ASSERT_EQ(::chmod(name, 0660), 0);
    }
    RunUnprivileged([this] {
        WriteFleetFile("team/x.btl", "=1 \r\n");
        ASSERT_EQ(::chdir("team"), 0);
        game.myShips = testing::SampleFleet();
        UpdateStatsFile(game);
        ASSERT_EQ(::chdir(".."), 0);
    });
    for (const char* name : {"team/x.btl", "team/f1.stt"}) {
        const struct stat st = StatusOf(name);
        EXPECT_EQ(st.st_uid, Nobody) << name;
        EXPECT_EQ(st.st_gid, Nobody) << name;
        EXPECT_EQ(st.st_mode & 07777, 0660u) << name;
    }
    EXPECT_EQ(ReadBytes("team/x.btl"), "=1 \r\n");
}

// Root saving a user's file leaves it the user's.
TEST_P(SaveSafety, RootSavingAUsersFileLeavesItTheUsers) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    WriteBytes("x.btl", "old");
    ASSERT_EQ(::chown("x.btl", Nobody, Nobody), 0);
    ASSERT_EQ(::chmod("x.btl", 0640), 0);
    WriteFleetFile("x.btl", "=1 \r\n");
    const struct stat st = StatusOf("x.btl");
    EXPECT_EQ(st.st_uid, Nobody);
    EXPECT_EQ(st.st_gid, Nobody);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A member of the file's group saving a file of another user's that the group may write: the
// file keeps its group and the group its rights.
TEST_P(SaveSafety, GroupMemberSavingAnotherUsersFileKeepsItsGroup) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another user's can only be made as root";
    constexpr uid_t Other = Nobody - 1;
    constexpr gid_t Team = 4444;
    for (const char* name : {"x.btl", StatsFileName}) {
        WriteBytes(name, std::string(800, '\0'));
        ASSERT_EQ(::chown(name, Other, Team), 0);
        ASSERT_EQ(::chmod(name, 0664), 0);
    }
    RunUnprivileged(
        [&] {
            WriteFleetFile("x.btl", "=1 \r\n");
            game.myShips = testing::SampleFleet();
            UpdateStatsFile(game);
        },
        {Team});
    for (const char* name : {"x.btl", StatsFileName}) {
        const struct stat st = StatusOf(name);
        EXPECT_EQ(st.st_gid, Team) << name;
        EXPECT_EQ(st.st_mode & 07777, 0664u) << name;
    }
    EXPECT_EQ(ReadBytes("x.btl"), "=1 \r\n");
}

// Where the old file's access list cannot be given to the new one, its group bits (the list's
// mask) would give the group what the list gave named users: the group gets nothing instead.
TEST_F(StorageTest, AnAccessListThatCannotBeCopiedLeavesTheGroupNoRights) {
    raw::File file(::open("new", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    ASSERT_TRUE(file.IsOpen());
    raw::OldStatus status;
    status.owner = ::geteuid();
    status.group = ::getegid();
    status.mode = 0660;
    status.attributes = {{"system.posix_acl_access", "not an access list"}};
    raw::NativeSaveSystem().ApplyStatus(status, file);
    EXPECT_EQ(StatusOf("new").st_mode & 07777, 0600u);
}

// Where an unnamed temporary cannot be named (no /proc, and no right to link a descriptor), the
// content is written again under a name, with the old file's permissions all the same.
TEST_F(StorageTest, ATemporaryWrittenAgainUnderANameKeepsThePermissions) {
    WriteBytes("x.btl", "old");
    ASSERT_EQ(::chmod("x.btl", 0600), 0);
    testing::FakeSystem fake;
    fake.alwaysFails = "Link";
    fake.alwaysError = ENOENT;
    WriteFleetFile("x.btl", "=1 \r\n");
    EXPECT_EQ(ReadBytes("x.btl"), "=1 \r\n");
    EXPECT_EQ(StatusOf("x.btl").st_mode & 07777, 0600u);
}

// An access list in the system's own format: the owner, one named user, the group, the mask
// and the others.
std::string AccessList(std::uint32_t user) {
    std::string bytes;
    auto put = [&bytes](std::uint32_t value, int size) {
        for (int k = 0; k < size; ++k)
            bytes += static_cast<char>((value >> (8 * k)) & 0xFF);
    };
    put(2, 4); // the format's version
    const std::uint32_t entries[][3] = {
        {0x01, 6, 0xFFFFFFFF}, // owner rw
        {0x02, 6, user},       // the named user rw
        {0x04, 4, 0xFFFFFFFF}, // group r
        {0x10, 6, 0xFFFFFFFF}, // mask rw
        {0x20, 0, 0xFFFFFFFF}, // others nothing
    };
    for (const auto& entry : entries) {
        put(entry[0], 2);
        put(entry[1], 2);
        put(entry[2], 4);
    }
    return bytes;
}

std::string Attribute(const std::string& file, const char* name) {
    std::string value(4096, '\0');
    const ssize_t size = ::getxattr(file.c_str(), name, value.data(), value.size());
    if (size < 0)
        return "(none: errno " + std::to_string(errno) + ")";
    value.resize(static_cast<std::size_t>(size));
    return value;
}

// The access list and the user's extended attributes go with the file into the new content;
// the group bits stay the list's mask, so the group gains nothing and the named user keeps
// access.
TEST_P(SaveSafety, AccessListAndUserAttributesAreKept) {
    const std::string acl = AccessList(Nobody - 1);
    for (const std::string& name : {std::string(StatsFileName), std::string("x.btl")}) {
        SCOPED_TRACE(name);
        WriteBytes(name, std::string(800, '\0'));
        if (::setxattr(name.c_str(), "user.origin", "board", 5, 0) != 0 ||
            ::setxattr(name.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
            GTEST_SKIP() << "no access lists or user attributes here: errno " << errno;
        const mode_t mode = StatusOf(name).st_mode & 07777;
        if (name == StatsFileName) {
            game.myShips = testing::SampleFleet();
            UpdateStatsFile(game);
        } else {
            WriteFleetFile(name, "=1 \r\n");
        }
        EXPECT_EQ(ReadBytes(name).size(), name == StatsFileName ? 800u : 5u);
        EXPECT_EQ(Attribute(name, "user.origin"), "board");
        EXPECT_EQ(Attribute(name, "system.posix_acl_access"), acl);
        EXPECT_EQ(StatusOf(name).st_mode & 07777, mode);
    }
}

// The game's folder removed while it runs: nothing to save into, and the messages say so.
TEST_P(SaveSafety, DeletedFolderIsFileNotFound) {
    fs::create_directory("gone");
    fs::current_path("gone");
    fs::remove(dir_ / "gone");
    game.myShips = testing::SampleFleet();
    EXPECT_EQ(InOutCodeOf([&] { UpdateStatsFile(game); }), 2);
    const std::string message = MessageOf([] { WriteFleetFile("x.btl", "=1 \r\n"); });
    EXPECT_TRUE(message.starts_with("Cannot create file \"")) << message;
    EXPECT_TRUE(message.ends_with("\". No such file or directory")) << message;
    fs::current_path(dir_);
    EXPECT_TRUE(Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(, SaveSafety, ::testing::Bool(), testing::TemporaryKind);

} // namespace
} // namespace aquastrel

// SPDX-License-Identifier: GPL-3.0-or-later
// Which way a save goes: through a temporary of its own wherever the folder allows new files,
// whatever else lies beside the file and however long its name or path; in place only where the
// folder forbids new files; a clean error, the old file untouched, where neither can be done.
#include "model/errors.h"
#include "own_tmpfs.h"
#include "storage/fleet_file.h"
#include "storage/stats_file.h"
#include "storage_testing.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace aquastrel {
namespace {

using testing::Image;
using testing::InOutCodeOf;
using testing::MessageOf;
class SavePaths : public testing::EitherTemporary {};
namespace fs = std::filesystem;

ino_t Inode(const std::string& name) {
    struct stat st {};
    EXPECT_EQ(::stat(name.c_str(), &st), 0) << name;
    return st.st_ino;
}

StatsGrid Marked() {
    StatsGrid stats{};
    stats[4][4] = 1.5;
    return stats;
}

// The player saves the file of that name over one that holds Marked(): the fleet file of the
// sample fleet, or the statistics after a game with it. Returns what the file should then hold.
std::string Save(const std::string& name) {
    if (name != StatsFileName) {
        WriteFleetFile(name, BuildFleetText(testing::SampleFleet()));
        return BuildFleetText(testing::SampleFleet());
    }
    Game game;
    game.shipStats = Marked();
    game.myShips = testing::SampleFleet();
    UpdateStatsFile(game);
    StatsGrid expected = Marked();
    AddFleetToStats(expected, testing::SampleFleet());
    return Image(expected);
}

// What a user keeps under the name a save of the old design took for its temporary.
enum class Kept { File, ReadOnlyFile, Folder, Link };

// A user's "<name>.tmp", whatever it is, is none of the save's business: it survives every save
// byte for byte, and the save still goes the normal way (a new file renamed over the old one).
TEST_P(SavePaths, UsersTemporaryNamedFilesSurviveEverySave) {
    WriteBytes("elsewhere", "a file the link leads to");
    for (const std::string name : {"x.btl", StatsFileName}) {
        for (const Kept kept : {Kept::File, Kept::ReadOnlyFile, Kept::Folder, Kept::Link}) {
            SCOPED_TRACE(name + " kept as " + std::to_string(static_cast<int>(kept)));
            const std::string tmp = name + ".tmp";
            switch (kept) {
            case Kept::File:
            case Kept::ReadOnlyFile:
                WriteBytes(tmp, "mine");
                if (kept == Kept::ReadOnlyFile)
                    fs::permissions(tmp, fs::perms::owner_read | fs::perms::group_read |
                                             fs::perms::others_read);
                break;
            case Kept::Folder:
                fs::create_directory(tmp);
                WriteBytes(tmp + "/inside", "mine");
                break;
            case Kept::Link:
                fs::create_symlink("elsewhere", tmp);
                break;
            }
            WriteBytes(name, Image(Marked()));
            const ino_t before = Inode(name);
            const std::string saved = Save(name);
            EXPECT_NE(Inode(name), before) << "saved in place";
            EXPECT_TRUE(ReadBytes(name) == saved);
            switch (kept) {
            case Kept::File:
            case Kept::ReadOnlyFile:
                EXPECT_EQ(ReadBytes(tmp), "mine");
                EXPECT_EQ(fs::status(tmp).permissions() & fs::perms::owner_write,
                          kept == Kept::File ? fs::perms::owner_write : fs::perms::none);
                break;
            case Kept::Folder:
                EXPECT_EQ(ReadBytes(tmp + "/inside"), "mine");
                break;
            case Kept::Link:
                EXPECT_EQ(fs::read_symlink(tmp), "elsewhere");
                EXPECT_EQ(ReadBytes("elsewhere"), "a file the link leads to");
                break;
            }
            EXPECT_EQ(Entries(), (std::set<std::string>{"elsewhere", name, tmp}));
            fs::remove_all(tmp);
            fs::remove(name);
        }
    }
}

// Names up to the longest a folder takes and paths up to the longest the system takes save the
// normal way, through a short temporary name.
TEST_P(SavePaths, LongNamesAndLongPathsSaveTheNormalWay) {
    const std::string fleet = BuildFleetText(testing::SampleFleet());
    for (const std::size_t length : {252u, 255u}) {
        const std::string name = std::string(length - 4, 'n') + ".btl";
        WriteBytes(name, "old");
        const ino_t before = Inode(name);
        WriteFleetFile(name, fleet);
        EXPECT_EQ(ReadBytes(name), fleet) << length;
        EXPECT_NE(Inode(name), before) << length << " bytes: saved in place";
        EXPECT_EQ(Entries(), std::set<std::string>{name});
        fs::remove(name);
    }

    // Folders down to a full path of 4,093 and then 4,095 bytes, the longest below PATH_MAX, each
    // file's own name within 255 bytes.
    std::string folder = fs::current_path().string();
    while (folder.size() < 4095 - 256) {
        folder += "/" + std::string(200, 'd');
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0) << folder.size();
    }
    for (const std::size_t length : {4093u, 4095u}) {
        const std::string path =
            folder + "/" + std::string(length - folder.size() - 5, 'p') + ".btl";
        ASSERT_EQ(path.size(), length);
        WriteFleetFile(path, "old");
        const ino_t before = Inode(path);
        WriteFleetFile(path, fleet);
        EXPECT_EQ(ReadFleetFile(path), fleet) << length;
        EXPECT_NE(Inode(path), before) << length << " bytes: saved in place";
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
        fs::remove(path);
    }
    // One byte more is a path the game could not load again: the save refuses it too.
    const std::string tooLong = folder + "/" + std::string(4096 - folder.size() - 5, 'p') + ".btl";
    ASSERT_EQ(tooLong.size(), 4096u);
    for (const std::string& message : {MessageOf([&] { WriteFleetFile(tooLong, "=1 \r\n"); }),
                                       MessageOf([&] { ReadFleetFile(tooLong); })})
        EXPECT_TRUE(message.ends_with("\". File name too long")) << message;
    EXPECT_EQ(fs::directory_iterator(folder), fs::directory_iterator());
}

// Where no new file can be made for want of inodes, the save fails with the disk's error and
// the old file stays as it was; it is never overwritten in place.
TEST_P(SavePaths, NoFreeInodesIsACleanErrorNeverAnInPlaceSave) {
    // The folder and the two old files take the three inodes.
    testing::RunOnOwnTmpfs("disk", "size=1m,nr_inodes=3", [this] {
        WriteBytes(StatsFileName, Image(Marked()));
        WriteBytes("x.btl", "old");
        EXPECT_EQ(::open("probe", O_WRONLY | O_CREAT | O_EXCL, 0644), -1);
        EXPECT_EQ(errno, ENOSPC);
        game.myShips = testing::SampleFleet();
        game.shipStats = Marked();
        EXPECT_EQ(InOutCodeOf([&] { UpdateStatsFile(game); }), 101);
        EXPECT_EQ(game.shipStats, Marked()); // nothing was updated before the failure
        EXPECT_EQ(ReadBytes(StatsFileName), Image(Marked()));
        EXPECT_EQ(MessageOf([] { WriteFleetFile("x.btl", "=1 \r\n"); }),
                  "Cannot create file \"" + testing::FullPath("x.btl") +
                      "\". No space left on device");
        EXPECT_EQ(ReadBytes("x.btl"), "old");
    });
}

// An f1.stt on a read-only file system cannot be read (the game opens it for reading and
// writing) nor updated; a fleet file there cannot be saved. Each is a clean error.
TEST_P(SavePaths, ReadOnlyFileSystemRefusesTheStatsFileAndSaves) {
    testing::RunOnOwnTmpfs("disk", "size=1m", [this] {
        WriteBytes(StatsFileName, Image(Marked()));
        WriteBytes("x.btl", "old");
        ASSERT_EQ(::mount(nullptr, ".", nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
        EXPECT_EQ(InOutCodeOf([&] { ReadStatsFile(game); }), 5);
        game.myShips = testing::SampleFleet();
        EXPECT_EQ(InOutCodeOf([&] { UpdateStatsFile(game); }), 5);
        EXPECT_EQ(MessageOf([] { WriteFleetFile("x.btl", "=1 \r\n"); }),
                  "Cannot create file \"" + testing::FullPath("x.btl") +
                      "\". Read-only file system");
        EXPECT_EQ(ReadBytes(StatsFileName), Image(Marked()));
        EXPECT_EQ(ReadBytes("x.btl"), "old");
    });
}

// In a folder that forbids new files the save goes in place, but only once the disk has room for
// the new text: on a full disk the old bytes stay.
TEST_P(SavePaths, InPlaceSaveOnAFullDiskKeepsTheOldBytes) {
    testing::RunOnOwnTmpfs("disk", "size=64k,uid=65534,gid=65534,mode=0755", [] {
        ASSERT_TRUE(testing::DropToNobody());
        const std::string old = BuildFleetText(testing::SampleFleet());
        WriteBytes("x.btl", old);
        // Fill the disk.
        {
            const int filler = ::open("filler", O_WRONLY | O_CREAT | O_EXCL, 0644);
            ASSERT_GE(filler, 0);
            const std::string block(4096, 'f');
            while (::write(filler, block.data(), block.size()) > 0) {
            }
            EXPECT_EQ(errno, ENOSPC);
            ::close(filler);
        }
        fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(MessageOf([] { WriteFleetFile("x.btl", std::string(20000, '=')); }),
                  "Cannot create file \"" + testing::FullPath("x.btl") +
                      "\". No space left on device");
        EXPECT_EQ(ReadBytes("x.btl"), old);
        // A text that fits goes in place.
        WriteFleetFile("x.btl", "=1 \r\n");
        EXPECT_EQ(ReadBytes("x.btl"), "=1 \r\n");
        EXPECT_EQ(Entries("."), (std::set<std::string>{"filler", "x.btl"}));
    });
}

INSTANTIATE_TEST_SUITE_P(, SavePaths, ::testing::Bool(), testing::TemporaryKind);

} // namespace
} // namespace aquastrel

// SPDX-License-Identifier: GPL-3.0-or-later
// Fleet files on Windows: UTF-8 names that are not ASCII, device names, files over 4 GiB, files
// held open by others, and the messages Windows gives.
#include "model/errors.h"
#include "storage/fleet_file.h"
#include "storage/raw_file.h"
#include "storage/renames_win32.h"
#include "storage/stats_file.h"
#include "storage_testing.h"
#include "win32_testing.h"

#include <gtest/gtest.h>

#include <aclapi.h>
#include <winioctl.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace aquastrel {
namespace {

using testing::FullPathU8;
using testing::MessageOf;
using testing::NamesIn;
using testing::StorageTest;
using testing::U8;
using testing::WindowsText;
namespace fs = std::filesystem;

// Cyrillic names, of the file and of its folder, are saved and read back under those names,
// whatever the ANSI code page, and a message names them in UTF-8.
TEST_F(StorageTest, CyrillicNamesAreSavedAndReadBackUnderTheirNames) {
    const std::string fleet = BuildFleetText(testing::SampleFleet());
    fs::create_directory(U8("Игры"));
    for (const std::string name : {"флот.btl", "Игры/флот.btl", "Игры\\Морской бой.btl"}) {
        SCOPED_TRACE(name);
        WriteFleetFile(name, fleet);
        EXPECT_TRUE(fs::is_regular_file(U8(name)));
        EXPECT_EQ(ReadFleetFile(name), fleet);
    }
    EXPECT_EQ(NamesIn(dir_), (std::set<std::string>{"флот.btl", "Игры"}));
    EXPECT_EQ(NamesIn(U8("Игры")), (std::set<std::string>{"флот.btl", "Морской бой.btl"}));
    EXPECT_EQ(MessageOf([] { ReadFleetFile("Игры/нет.btl"); }),
              "Cannot open file \"" + FullPathU8("Игры\\нет.btl") + "\". " +
                  WindowsText(ERROR_FILE_NOT_FOUND));
}

// Windows' own texts, and the path with its separators.
TEST_F(StorageTest, FailuresNameTheFullPathAsWindowsWritesIt) {
    fs::create_directory("folder");
    WriteBytes("locked.btl", "old");
    ASSERT_TRUE(testing::SetAttributes("locked.btl", FILE_ATTRIBUTE_READONLY));
    struct Case {
        const char* path;
        const char* shown;
        DWORD error;
    };
    const Case opens[] = {
        {"missing.btl", "missing.btl", ERROR_FILE_NOT_FOUND},
        {"folder/../missing.btl", "missing.btl", ERROR_FILE_NOT_FOUND},
        {"nowhere/game.btl", "nowhere\\game.btl", ERROR_PATH_NOT_FOUND},
        {"folder", "folder", ERROR_ACCESS_DENIED},
    };
    for (const Case& c : opens)
        EXPECT_EQ(MessageOf([&] { ReadFleetFile(c.path); }),
                  "Cannot open file \"" + FullPathU8(c.shown) + "\". " + WindowsText(c.error))
            << c.path;
    const Case creates[] = {
        {"nowhere/game.btl", "nowhere\\game.btl", ERROR_PATH_NOT_FOUND},
        {"folder", "folder", ERROR_ACCESS_DENIED},
        {"locked.btl", "locked.btl", ERROR_ACCESS_DENIED},
    };
    for (const Case& c : creates)
        EXPECT_EQ(MessageOf([&] { WriteFleetFile(c.path, "=1 \r\n"); }),
                  "Cannot create file \"" + FullPathU8(c.shown) + "\". " + WindowsText(c.error))
            << c.path;
    EXPECT_EQ(ReadBytes("locked.btl"), "old");
    EXPECT_EQ(Entries(), (std::set<std::string>{"folder", "locked.btl"}));
}

// A path on a share, a path in the "\\?\" form and a device name are shown as the system has
// them, not as paths on the working drive.
TEST_F(StorageTest, MessagesShowSharesAndLongFormPathsAsGiven) {
    const std::pair<const char*, const char*> paths[] = {
        {"//server/share/x.btl", "\\\\server\\share\\x.btl"},
        {"\\\\server\\share\\x.btl", "\\\\server\\share\\x.btl"},
        {"\\\\?\\C:\\aquastrel-nowhere\\x.btl", "\\\\?\\C:\\aquastrel-nowhere\\x.btl"},
        {"NUL", "\\\\.\\NUL"},
    };
    for (const auto& [path, shown] : paths) {
        const std::string loaded = MessageOf([&] { ReadFleetFile(path); });
        EXPECT_TRUE(loaded.starts_with(std::string("Cannot open file \"") + shown + "\". "))
            << loaded;
        const std::string saved = MessageOf([&] { WriteFleetFile(path, "=1 \r\n"); });
        EXPECT_TRUE(saved.starts_with(std::string("Cannot create file \"") + shown + "\". "))
            << saved;
    }
}

// A device name, in the folder or in the device namespace, is refused before anything opens it:
// nothing waits on a console or a port, and a save to NUL is not a save that went well.
TEST_F(StorageTest, DeviceNamesAreRefusedAtOnce) {
    for (const std::string name : {"NUL", "nul", "CON", "COM1", "LPT1", "\\\\.\\NUL", "\\\\.\\COM1",
                                   "\\\\.\\pipe\\aquastrel-none"}) {
        SCOPED_TRACE(name);
        const std::string loaded = MessageOf([&] { ReadFleetFile(name); });
        EXPECT_TRUE(loaded.starts_with("Cannot open file \"")) << loaded;
        EXPECT_TRUE(loaded.ends_with("\". Not a regular file")) << loaded;
        const std::string saved = MessageOf([&] { WriteFleetFile(name, "=1 \r\n"); });
        EXPECT_TRUE(saved.starts_with("Cannot create file \"")) << saved;
        EXPECT_TRUE(saved.ends_with("\". Not a regular file")) << saved;
    }
    EXPECT_TRUE(Entries().empty());
}

// A size past 32 bits is not taken for its low part: 4 GiB + 100 bytes is not 100 bytes.
TEST_F(StorageTest, FleetFileOver4GiBIsRefusedBeforeReading) {
    const std::uint64_t size = (std::uint64_t{1} << 32) + 100;
    {
        const HANDLE file = ::CreateFileW(L"huge.btl", GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        // Sparse where the file system can, so that nothing is written or reserved.
        DWORD returned = 0;
        (void)::DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
        LARGE_INTEGER end{};
        end.QuadPart = static_cast<LONGLONG>(size);
        EXPECT_TRUE(::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file));
        ::CloseHandle(file);
    }
    ASSERT_EQ(fs::file_size("huge.btl"), size);
    EXPECT_EQ(MessageOf([] { ReadFleetFile("huge.btl"); }),
              "Cannot open file \"" + FullPathU8("huge.btl") + "\". File too large");
}

// The game's own open file does not stop a save over it; another program's handle that forbids
// deleting does, and then the old file stays and no temporary is left behind.
TEST_F(StorageTest, FilesHeldOpenAreReplacedOnlyWhereTheHolderAllows) {
    WriteBytes("game.btl", "old");
    {
        raw::File reading = raw::File::OpenRead("game.btl");
        WriteFleetFile("game.btl", "=1 \r\n");
        EXPECT_EQ(ReadBytes("game.btl"), "=1 \r\n");
    }
    for (const DWORD share : {DWORD{0}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}}) {
        SCOPED_TRACE(share);
        const testing::HeldOpen held("game.btl", share);
        ASSERT_TRUE(held.IsOpen());
        const std::string message = MessageOf([] { WriteFleetFile("game.btl", "=2 \r\n"); });
        EXPECT_TRUE(message.starts_with("Cannot create file \"" + FullPathU8("game.btl") + "\". "))
            << message;
        EXPECT_EQ(Entries(), std::set<std::string>{"game.btl"});
    }
    EXPECT_EQ(ReadBytes("game.btl"), "=1 \r\n");
}

// Counts the pauses between attempts of a step another program stops, and lets that program
// close its handle after a number of them: a holder of a moment, without the clock.
class CountedPauses : public raw::WindowsRenames {
public:
    CountedPauses() { raw::seams.renames = this; }
    ~CountedPauses() override {
        raw::seams.renames = nullptr;
        Release();
    }
    void Pause() override {
        if (++pauses == releaseAfter)
            Release();
    }
    void Release() {
        if (held != INVALID_HANDLE_VALUE)
            ::CloseHandle(std::exchange(held, INVALID_HANDLE_VALUE));
    }
    int pauses = 0;
    int releaseAfter = 0;
    HANDLE held = INVALID_HANDLE_VALUE;
};

HANDLE HoldSharing(const std::string& name, DWORD share) {
    return ::CreateFileW(U8(name).c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A program that holds the file without sharing anything for a moment (150 pauses, about
// 150 ms) is waited for by a load and by the start's read; a save gives up at once, as the
// holder would refuse the new file its place all the same.
TEST_F(StorageTest, AMomentsHolderThatSharesNothingIsWaitedForByReadsOnly) {
    WriteBytes("game.btl", "=1 \r\n");
    WriteBytes(StatsFileName, std::string(800, '\0'));
    const std::vector<std::pair<std::string, std::function<std::string()>>> reads = {
        {"game.btl", [] { return MessageOf([] { ReadFleetFile("game.btl"); }); }},
        {StatsFileName, [this] { return MessageOf([this] { ReadStatsFile(game); }); }}};
    for (const auto& [name, read] : reads) {
        SCOPED_TRACE(name);
        CountedPauses pauses;
        pauses.held = HoldSharing(name, 0);
        ASSERT_NE(pauses.held, INVALID_HANDLE_VALUE);
        pauses.releaseAfter = 150;
        EXPECT_EQ(read(), "");
        EXPECT_EQ(pauses.pauses, 150);
    }
    CountedPauses pauses;
    pauses.held = HoldSharing("game.btl", 0);
    ASSERT_NE(pauses.held, INVALID_HANDLE_VALUE);
    pauses.releaseAfter = 150;
    EXPECT_EQ(MessageOf([] { WriteFleetFile("game.btl", "=2 \r\n"); }),
              "Cannot create file \"" + FullPathU8("game.btl") + "\". " +
                  WindowsText(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(pauses.pauses, 0);
    pauses.Release();
    EXPECT_EQ(ReadBytes("game.btl"), "=1 \r\n");
    EXPECT_EQ(Entries(), (std::set<std::string>{"game.btl", StatsFileName}));
}

// The access list of the file saved over goes to the new file: a list that lets everybody write
// still does after the save.
TEST_F(StorageTest, ASavedFileKeepsItsAccessList) {
    WriteBytes("game.btl", "old");
    std::vector<unsigned char> everyone(SECURITY_MAX_SID_SIZE);
    DWORD sidSize = static_cast<DWORD>(everyone.size());
    ASSERT_TRUE(::CreateWellKnownSid(WinWorldSid, nullptr, everyone.data(), &sidSize));
    EXPLICIT_ACCESSW grant{};
    grant.grfAccessPermissions = FILE_GENERIC_READ | FILE_GENERIC_WRITE;
    grant.grfAccessMode = SET_ACCESS;
    grant.grfInheritance = NO_INHERITANCE;
    grant.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    grant.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    grant.Trustee.ptstrName = reinterpret_cast<LPWSTR>(everyone.data());
    PACL list = nullptr;
    ASSERT_EQ(::SetEntriesInAclW(1, &grant, nullptr, &list), DWORD{ERROR_SUCCESS});
    std::wstring path = U8("game.btl").wstring();
    const DWORD set =
        ::SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT,
                                DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                nullptr, nullptr, list, nullptr);
    ::LocalFree(list);
    ASSERT_EQ(set, DWORD{ERROR_SUCCESS});
    // Whether everybody may write the file, by its access list.
    const auto everyoneWrites = [&] {
        PACL dacl = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        if (::GetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                    nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
            return false;
        bool writes = false;
        for (DWORD i = 0; dacl != nullptr && i < dacl->AceCount; ++i) {
            void* entry = nullptr;
            if (!::GetAce(dacl, i, &entry))
                continue;
            const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
            if (allowed->Header.AceType == ACCESS_ALLOWED_ACE_TYPE &&
                ::EqualSid(const_cast<DWORD*>(&allowed->SidStart), everyone.data()) &&
                (allowed->Mask & FILE_WRITE_DATA) != 0)
                writes = true;
        }
        ::LocalFree(descriptor);
        return writes;
    };
    ASSERT_TRUE(everyoneWrites());
    WriteFleetFile("game.btl", "=1 \r\n");
    EXPECT_EQ(ReadBytes("game.btl"), "=1 \r\n");
    EXPECT_TRUE(everyoneWrites());
}

// Folders deep enough for the full path to pass MAX_PATH (260) save and load the normal way.
// (Wine has no such limit: there this shows only that the long form of the path works.)
TEST_F(StorageTest, PathsPastMaxPathSaveAndLoad) {
    std::wstring folder = L"\\\\?\\" + fs::current_path().wstring();
    for (int depth = 0; depth < 3; ++depth) {
        folder += L"\\" + std::wstring(100, L'd');
        ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr)) << depth;
    }
    const std::string path = testing::Utf8(fs::path(folder.substr(4))) + "\\флот.btl";
    ASSERT_GT(path.size(), std::size_t{MAX_PATH});
    const std::string fleet = BuildFleetText(testing::SampleFleet());
    WriteFleetFile(path, "old");
    WriteFleetFile(path, fleet);
    EXPECT_EQ(ReadFleetFile(path), fleet);
    // Listed through the system itself: the C run time's folder listing stops at MAX_PATH.
    std::set<std::string> names;
    WIN32_FIND_DATAW found{};
    const HANDLE listing = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    ASSERT_NE(listing, INVALID_HANDLE_VALUE);
    do {
        const std::string name = testing::Utf8(fs::path(found.cFileName));
        if (name != "." && name != "..")
            names.insert(name);
    } while (::FindNextFileW(listing, &found));
    ::FindClose(listing);
    EXPECT_EQ(names, std::set<std::string>{"флот.btl"});
}

// A user's own "<name>.tmp", a file, a read-only file or a folder, is none of the save's
// business: it survives, and the save goes through a temporary of its own.
TEST_F(StorageTest, UsersTemporaryNamedFilesSurviveSaves) {
    for (const std::string name : {"x.btl", StatsFileName}) {
        SCOPED_TRACE(name);
        const std::string tmp = name + ".tmp";
        for (int kept = 0; kept < 3; ++kept) {
            if (kept == 2) {
                fs::create_directory(tmp);
            } else {
                WriteBytes(tmp, "mine");
                if (kept == 1) {
                    ASSERT_TRUE(testing::SetAttributes(tmp, FILE_ATTRIBUTE_READONLY));
                }
            }
            WriteBytes(name, "old");
            if (name == StatsFileName) {
                game.myShips = testing::SampleFleet();
                UpdateStatsFile(game);
                EXPECT_EQ(ReadBytes(name).size(), StatsFileBytes);
            } else {
                WriteFleetFile(name, "=1 \r\n");
                EXPECT_EQ(ReadBytes(name), "=1 \r\n");
            }
            EXPECT_EQ(Entries(), (std::set<std::string>{name, tmp}));
            if (kept == 2) {
                EXPECT_TRUE(fs::is_directory(tmp));
            } else {
                EXPECT_EQ(ReadBytes(tmp), "mine");
                ASSERT_TRUE(testing::SetAttributes(tmp, FILE_ATTRIBUTE_NORMAL));
            }
            fs::remove_all(tmp);
            fs::remove(name);
        }
    }
}

} // namespace
} // namespace aquastrel

// SPDX-License-Identifier: GPL-3.0-or-later
// Every system call of a save failing in turn, another save running between any two of them,
// and the temporaries' names: a save leaves the old content or the new one, never less, says
// truly what went wrong, and never touches a file it did not make.
#include "fake_system.h"
#include "model/errors.h"
#include "storage/fleet_file.h"
#include "storage/raw_file.h"
#include "storage/replacement.h"
#include "storage/stats_file.h"
#include "storage_testing.h"
#ifdef _WIN32
#include "storage/renames_win32.h"
#include "win32_testing.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace aquastrel {
namespace {

using testing::FakeSystem;
using testing::Image;
using testing::StorageTest;
namespace fs = std::filesystem;

// The three ways a save goes: an unnamed temporary (where the system has them), a named one,
// and in place (where the folder forbids new files).
enum class Way { Unnamed, Named, InPlace };

std::string WayName(const ::testing::TestParamInfo<Way>& info) {
    switch (info.param) {
    case Way::Unnamed:
        return "Unnamed";
    case Way::Named:
        return "Named";
    case Way::InPlace:
        return "InPlace";
    }
    return "";
}

class SaveCalls : public testing::StorageTest, public ::testing::WithParamInterface<Way> {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        raw::seams.unnamedTemporaries = GetParam() == Way::Unnamed;
    }
    // Sets the fake up for the way of this test.
    static void Shape(FakeSystem& fake) {
        if (GetParam() == Way::InPlace) {
            fake.alwaysFails = "MakeTemporary";
            fake.alwaysError = EACCES;
        }
    }
};

StatsGrid Marked() {
    StatsGrid stats{};
    stats[6][1] = 3.5;
    return stats;
}

// One save of each file: its name, the old content (shorter than the new, so that an in-place
// save that stops after its write leaves exactly the new), the new content, and the save.
struct Saved {
    std::string name;
    std::string old;
    std::string fresh;
    void (*save)();
};

Saved StatsSave() {
    StatsGrid fresh = Marked();
    AddFleetToStats(fresh, testing::SampleFleet());
    return {StatsFileName, Image(Marked()).substr(0, 100), Image(fresh), [] {
                Game game;
                game.shipStats = Marked();
                game.myShips = testing::SampleFleet();
                UpdateStatsFile(game);
            }};
}

Saved FleetSave() {
    return {"x.btl", "=1 \r\n", BuildFleetText(testing::SampleFleet()),
            [] { WriteFleetFile("x.btl", BuildFleetText(testing::SampleFleet())); }};
}

// The message a failure with the errno value gives for the file.
bool TrueMessage(const Saved& saved, const std::string& message, int err) {
    const std::error_code code(err, std::generic_category());
    if (saved.name == StatsFileName) {
        const int io = raw::InOutCode(code);
        return message == (io != 0 ? InOutError(io).what() : InOutError::Other(err).what());
    }
    return message.starts_with("Cannot create file \"") &&
           message.ends_with("\". " + code.message());
}

// Each call of a clean save failing in turn with each error, over an old file and where there
// is none.
TEST_P(SaveCalls, AnyOneCallFailingLeavesTheOldContentOrTheNewAndSaysWhy) {
    for (const Saved& saved : {StatsSave(), FleetSave()}) {
        for (const bool withOld : {true, false}) {
            if (!withOld && GetParam() == Way::InPlace)
                continue; // nothing to write in place
            SCOPED_TRACE(saved.name + (withOld ? " over an old file" : " as a new file"));
            auto prepare = [&] {
                fs::remove(saved.name);
                if (withOld)
                    WriteBytes(saved.name, saved.old);
            };
            std::vector<std::string> clean;
            {
                prepare();
                FakeSystem fake;
                Shape(fake);
                saved.save();
                clean = fake.calls;
                ASSERT_EQ(ReadBytes(saved.name), saved.fresh);
            }
            const std::set<std::string> after = {saved.name};
            for (const int err : {EIO, ENOSPC, EACCES, EINTR}) {
                for (std::size_t at = 1; at <= clean.size(); ++at) {
                    SCOPED_TRACE("call " + std::to_string(at) + " (" + clean[at - 1] +
                                 ") fails with errno " + std::to_string(err));
                    prepare();
                    std::string message;
                    {
                        FakeSystem fake;
                        Shape(fake);
                        fake.failAt = at;
                        fake.error = err;
                        message = testing::MessageOf(saved.save);
                    }
                    const std::string now = ReadBytes(saved.name);
                    if (message.empty()) {
                        EXPECT_EQ(now, saved.fresh);
                    } else {
                        EXPECT_TRUE(TrueMessage(saved, message, err)) << message;
                        if (GetParam() == Way::InPlace) {
                            EXPECT_TRUE(now == saved.old || now == saved.fresh);
                        } else if (withOld) {
                            EXPECT_EQ(now, saved.old);
                        }
                    }
                    // An unnamed temporary that cannot be named is written again under a name;
                    // a file written in place and synced is saved, however its close goes.
                    if (clean[at - 1] == "Link" ||
                        (clean[at - 1] == "Close" && GetParam() == Way::InPlace)) {
                        EXPECT_EQ(message, "");
                    }
                    if (withOld || message.empty()) {
                        EXPECT_EQ(Entries(), after);
                    } else {
                        EXPECT_TRUE(Entries().empty());
                    }
                }
            }
            fs::remove(saved.name);
        }
    }
}

// A signal that interrupts a sync, a close or the rename is no failure: the step is tried again
// (a close has closed all the same), and the save goes through.
TEST_P(SaveCalls, AnInterruptedSyncCloseOrRenameIsTriedAgain) {
    for (const Saved& saved : {StatsSave(), FleetSave()}) {
        SCOPED_TRACE(saved.name);
        std::vector<std::string> clean;
        {
            WriteBytes(saved.name, saved.old);
            FakeSystem fake;
            Shape(fake);
            saved.save();
            clean = fake.calls;
        }
        for (std::size_t at = 1; at <= clean.size(); ++at) {
            const std::string& call = clean[at - 1];
            if (call != "Sync" && call != "Close" && call != "Publish")
                continue;
            SCOPED_TRACE(call + ", call " + std::to_string(at));
            WriteBytes(saved.name, saved.old);
            FakeSystem fake;
            Shape(fake);
            fake.failAt = at;
            fake.error = EINTR;
            EXPECT_EQ(testing::MessageOf(saved.save), "");
            EXPECT_EQ(ReadBytes(saved.name), saved.fresh);
            EXPECT_EQ(Entries(), std::set<std::string>{saved.name});
        }
        fs::remove(saved.name);
    }
}

// Another copy's whole save between any two calls of a save: both go through, and the file is
// one of the two new contents, with nothing left beside it.
TEST_P(SaveCalls, AnotherSaveBetweenAnyTwoCallsLeavesOneWholeContent) {
    const std::string mine = BuildFleetText(testing::SampleFleet());
    const std::string theirs = "=2 \r\n";
    std::size_t calls = 0;
    {
        WriteBytes("x.btl", "old");
        FakeSystem fake;
        Shape(fake);
        WriteFleetFile("x.btl", mine);
        calls = fake.calls.size();
    }
    for (std::size_t at = 1; at <= calls; ++at) {
        SCOPED_TRACE("before call " + std::to_string(at));
        WriteBytes("x.btl", "old");
        std::string message;
        {
            FakeSystem fake;
            Shape(fake);
            fake.beforeAt = at;
            fake.before = [&] {
                raw::seams.system = nullptr;
#ifdef _WIN32
                // The other save waits out this one's open file, which the test holds still:
                // without the pauses between its attempts.
                struct NoPause : raw::WindowsRenames {
                    void Pause() override {}
                } quick;
                raw::seams.renames = &quick;
#endif
                WriteFleetFile("x.btl", theirs);
                raw::seams.renames = nullptr;
                raw::seams.system = &fake;
            };
            message = testing::MessageOf([&] { WriteFleetFile("x.btl", mine); });
        }
        EXPECT_EQ(message, "");
        const std::string now = ReadBytes("x.btl");
        EXPECT_TRUE(now == mine || now == theirs) << now;
        EXPECT_EQ(Entries(), std::set<std::string>{"x.btl"});
    }
}

INSTANTIATE_TEST_SUITE_P(, SaveCalls, ::testing::Values(Way::Unnamed, Way::Named, Way::InPlace),
                         WayName);

// A save's content reaches the disk before it takes the file's place, and the rename after:
// the temporary (or the file in place) is synced after its last write, before its close and the
// rename, and the folder after the rename.
TEST_P(SaveCalls, TheContentIsSyncedBeforeTheRenameAndTheFolderAfter) {
    WriteBytes("x.btl", "old");
    FakeSystem fake;
    Shape(fake);
    WriteFleetFile("x.btl", "=1 \r\n");
    const std::vector<std::string>& calls = fake.calls;
    const auto last = [&calls](const std::string& name) {
        const auto at = std::find(calls.rbegin(), calls.rend(), name);
        return at == calls.rend() ? -1 : static_cast<int>(calls.rend() - at) - 1;
    };
    SCOPED_TRACE(::testing::PrintToString(calls));
    ASSERT_GE(last("Sync"), 0);
    EXPECT_GT(last("Sync"), last("Write"));
    if (GetParam() == Way::InPlace) {
        EXPECT_GT(last("Sync"), last("Cut"));
        return;
    }
    EXPECT_LT(last("Sync"), last("Close"));
    EXPECT_LT(last("Close"), last("Publish"));
    EXPECT_GT(last("SyncFolder"), last("Publish"));
}

// Each answer of a folder that forbids new files (no write permission, an immutable folder;
// Windows' access denied) makes the save write in place, and the file is cut to the new
// content's length.
TEST_F(StorageTest, AFolderThatForbidsNewFilesIsSavedInPlaceAndCut) {
    struct Refusal {
        int error;
        const std::error_category* category;
    };
    std::vector<Refusal> refusals = {{EACCES, &std::generic_category()},
                                     {EPERM, &std::generic_category()}};
#ifdef _WIN32
    try {
        raw::File::OpenRead("no such file");
    } catch (const std::system_error& e) {
        refusals.push_back({ERROR_ACCESS_DENIED, &e.code().category()});
    }
#endif
    const std::string longer(69, 'o');
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.category->message(refusal.error));
        WriteBytes("x.btl", longer);
        FakeSystem fake;
        fake.category = refusal.category;
        fake.alwaysFails = "MakeTemporary";
        fake.alwaysError = refusal.error;
        EXPECT_EQ(testing::MessageOf([] { WriteFleetFile("x.btl", "=1 2 3 "); }), "");
        EXPECT_EQ(ReadBytes("x.btl"), "=1 2 3 ");
        EXPECT_EQ(Entries(), std::set<std::string>{"x.btl"});
    }
}

// What somebody keeps under the very names a save is about to try, as a file, a read-only file,
// a folder or a link: each is passed over and left as it was, and the save goes through.
class PlantedTemporaries : public testing::EitherTemporary {};

TEST_P(PlantedTemporaries, NamesTakenAlreadyArePassedOverAndLeftAlone) {
    WriteBytes("elsewhere", "a file a link leads to");
    for (const std::string& name : {std::string(StatsFileName), std::string("x.btl")}) {
        SCOPED_TRACE(name);
        FakeSystem fake;
        fake.process = 4711;
        WriteBytes(name, "old");
        WriteFleetFile(name, "=1 \r\n");
        // The name the last save took: the next ones follow it.
        ASSERT_FALSE(fake.names.empty());
        const std::string last = fake.names.back();
        unsigned count = 0;
        while (count < 1000000 && raw::Replacement::TemporaryName(name, 4711, count) != last)
            ++count;
        ASSERT_LT(count, 1000000u) << last;
        std::set<std::string> planted;
        for (int kind = 0; kind < 4; ++kind) {
            const std::string taken = raw::Replacement::TemporaryName(name, 4711, count + 1 + kind);
            planted.insert(taken);
            switch (kind) {
            case 0:
                WriteBytes(taken, "mine");
                break;
            case 1:
                WriteBytes(taken, "mine");
                fs::permissions(taken, fs::perms::owner_read);
                break;
            case 2:
                fs::create_directory(taken);
                WriteBytes(taken + "/inside", "mine");
                break;
            case 3:
#ifndef _WIN32
                fs::create_symlink("elsewhere", taken);
#else
                WriteBytes(taken, "mine"); // links need rights a user lacks on Windows
#endif
                break;
            }
        }
        fake.names.clear();
        if (name == StatsFileName) {
            game.myShips = testing::SampleFleet();
            UpdateStatsFile(game);
            EXPECT_EQ(ReadBytes(name).size(), std::size_t{StatsFileBytes});
        } else {
            WriteFleetFile(name, "=2 \r\n");
            EXPECT_EQ(ReadBytes(name), "=2 \r\n");
        }
        std::set<std::string> expected = planted;
        expected.insert({"elsewhere", name});
        EXPECT_EQ(Entries(), expected);
        for (const std::string& taken : planted) {
            if (fs::is_directory(taken))
                EXPECT_EQ(ReadBytes(taken + "/inside"), "mine");
            else if (fs::is_symlink(taken))
                EXPECT_EQ(fs::read_symlink(taken), "elsewhere");
            else
                EXPECT_EQ(ReadBytes(taken), "mine");
        }
        EXPECT_EQ(ReadBytes("elsewhere"), "a file a link leads to");
        // The save went on past the planted names to a new one.
        ASSERT_FALSE(fake.names.empty());
        EXPECT_EQ(planted.count(fake.names.back()), 0u);
        for (const std::string& taken : planted) {
            fs::permissions(taken, fs::perms::owner_all, fs::perm_options::add);
            fs::remove_all(taken);
        }
        fs::remove(name);
    }
}

INSTANTIATE_TEST_SUITE_P(, PlantedTemporaries, ::testing::Bool(), testing::TemporaryKind);

// Where the rename fails with the file gone (as a replacement that removes the file first can
// leave it), the temporary holds the only copy of the content: it stays, with the new content.
TEST_F(StorageTest, TemporaryStaysWhereAFailedRenameLeftNoFile) {
    WriteBytes("x.btl", "old");
    std::size_t publish = 0;
    {
        FakeSystem probe;
        WriteFleetFile("x.btl", "=1 \r\n");
        while (publish < probe.calls.size() && probe.calls[publish] != "Publish")
            ++publish;
    }
    FakeSystem fake;
    fake.alwaysFails = "Publish";
    fake.alwaysError = EIO;
    fake.beforeAt = publish + 1;
    fake.before = [] { fs::remove("x.btl"); };
    const std::string message = testing::MessageOf([] { WriteFleetFile("x.btl", "=2 \r\n"); });
    EXPECT_FALSE(message.empty());
    const std::set<std::string> left = Entries();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(ReadBytes(*left.begin()), "=2 \r\n");
}

// A temporary's name: the file's name cut to at most 200 bytes, never inside a UTF-8 character,
// then the process's number and the count.
TEST(TemporaryNames, KeepAtMost200BytesOfTheNameAndWholeCharacters) {
    const std::string zh = "\xD0\xB6";           // ж, two bytes
    const std::string euro = "\xE2\x82\xAC";     // €, three bytes
    const std::string fish = "\xF0\x9F\x90\x9F"; // a fish, four bytes
    const std::string a199(199, 'a');
    const std::string a198(198, 'a');
    const struct {
        std::string name;
        std::string kept;
    } cases[] = {
        {"f1.stt", "f1.stt"},
        {std::string(200, 'a'), std::string(200, 'a')},
        {std::string(201, 'a'), std::string(200, 'a')},
        {std::string(255, 'a'), std::string(200, 'a')},
        {a199 + zh + zh + zh, a199},
        {a198 + zh + zh + zh, a198 + zh},
        {a199 + euro + euro, a199},
        {a198 + euro + euro, a198},
        {std::string(197, 'a') + euro + euro, std::string(197, 'a') + euro},
        {a198 + fish, a198},
        {std::string(196, 'a') + fish + fish, std::string(196, 'a') + fish},
        {a199 + zh, a199},
    };
    for (const auto& c : cases)
        EXPECT_EQ(raw::Replacement::TemporaryName(c.name, 4711, 12), c.kept + ".4711-12.tmp")
            << c.name.size() << " bytes";
    EXPECT_NE(raw::Replacement::TemporaryName("x", 1, 1),
              raw::Replacement::TemporaryName("x", 1, 2));
    EXPECT_NE(raw::Replacement::TemporaryName("x", 1, 1),
              raw::Replacement::TemporaryName("x", 2, 1));
}

} // namespace
} // namespace aquastrel

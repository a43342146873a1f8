// SPDX-License-Identifier: GPL-3.0-or-later
// A handler whose step fails shows the error box and says nothing of a step that did not happen.
#include "tests/storage/own_tmpfs.h"
#include "tests/ui/heard.h"
#include "tests/ui/window_fixture.h"

#include <QAction>
#include <QFile>

#include <fstream>
#include <string>

namespace aquastrel::testing {
namespace {

using FailedStepsTest = WindowTest;

TEST_F(FailedStepsTest, ABadFleetFileLoadsNothingAndSaysNothing) {
    ConfirmSettings();
    QFile bad(Scratch("bad.btl"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("=0 0 x 0\r\n");
    bad.close();
    Heard heard;
    dialogs.openAnswers.push_back(Scratch("bad.btl"));
    window->N3->trigger();
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_TRUE(heard.said.empty()) << ::testing::PrintToString(heard.said);
    // A file that cannot be opened fails before the new game: nothing is said either.
    dialogs.openAnswers.push_back(Scratch("missing.btl"));
    window->N3->trigger();
    ASSERT_EQ(dialogs.errors.size(), 2u);
    EXPECT_TRUE(heard.said.empty()) << ::testing::PrintToString(heard.said);
}

TEST_F(FailedStepsTest, ASaveOnAFullDiskSaysNothing) {
    StartBattle();
    RunOnOwnTmpfs("disk", "size=64k", [this] {
        {
            std::ofstream filler("filler", std::ios::binary);
            const std::string block(4096, 'x');
            for (int i = 0; i < 64 && filler.write(block.data(), 4096); ++i)
                filler.flush();
        }
        Heard heard;
        dialogs.saveAnswers.push_back(QDir::current().filePath(QStringLiteral("x.btl")));
        window->N6->trigger();
        ASSERT_EQ(dialogs.errors.size(), 1u);
        EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("No space left on device")))
            << dialogs.errors[0].toStdString();
        EXPECT_TRUE(heard.said.empty()) << ::testing::PrintToString(heard.said);
    });
}

} // namespace
} // namespace aquastrel::testing

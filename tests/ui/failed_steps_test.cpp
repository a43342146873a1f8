// SPDX-License-Identifier: GPL-3.0-or-later
// A save on a full disk shows the error box and says nothing (a bad fleet file:
// announcements_test.cpp).
#include "tests/storage/own_tmpfs.h"
#include "tests/ui/heard.h"
#include "tests/ui/window_fixture.h"

#include <QAction>

#include <fstream>
#include <string>

namespace aquastrel::testing {
namespace {

using FailedStepsTest = WindowTest;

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

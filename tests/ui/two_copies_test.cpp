// SPDX-License-Identifier: GPL-3.0-or-later
// Two copies of the game in one folder, as a player gets with two windows open: both play game
// after game and save f1.stt at every end, while this test reads the file between their saves.
// Neither copy may meet an error box, and once the file is there it is always there, whole.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(TwoCopies, SaveOneStatisticsFileWithoutAnErrorAndTheFileIsNeverLostOrTorn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString games = QStringLiteral("150");
    std::array<QProcess, 2> copies;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        copies[i].setProcessChannelMode(QProcess::MergedChannels);
        copies[i].start(QStringLiteral(AQUASTREL_COPY_PLAYER),
                        {dir.path(), QString::number(i + 1), games});
        ASSERT_TRUE(copies[i].waitForStarted()) << copies[i].errorString().toStdString();
    }
    int reads = 0;
    int missing = 0;
    int held = 0;
    int torn = 0;
    bool seen = false;
    auto running = [&copies] {
        return copies[0].state() != QProcess::NotRunning ||
               copies[1].state() != QProcess::NotRunning;
    };
    while (running()) {
        QFile file(dir.filePath(QStringLiteral("f1.stt")));
        if (file.open(QIODevice::ReadOnly)) {
            seen = true;
            ++reads;
            torn += file.readAll().size() != 800 ? 1 : 0;
        } else if (seen && !QFile::exists(file.fileName())) {
            ++missing;
        } else if (seen) {
            ++held; // open elsewhere without sharing for a moment (Wine's rename checks so)
        }
        for (QProcess& copy : copies)
            copy.waitForFinished(1);
    }
    for (QProcess& copy : copies) {
        EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(copy.exitCode(), 0) << copy.readAll().toStdString();
    }
    EXPECT_TRUE(seen);
    EXPECT_GT(reads, 0);
    EXPECT_EQ(missing, 0) << "f1.stt was gone at " << missing << " reads (" << held
                          << " more found it held)";
    EXPECT_EQ(torn, 0) << torn << " of " << reads << " reads found no whole f1.stt";
}

} // namespace

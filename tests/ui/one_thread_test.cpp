// SPDX-License-Identifier: GPL-3.0-or-later
// The game runs on one thread: the window and a whole battle to its end, with the statistics file
// it saves, start no thread of their own. Qt's raster engine splits some of its own work (the
// blit of a field picture, for one) over the workers of Qt's thread pool and waits for them
// there; those workers are Qt's and are not counted.
#include "tests/ui/window_fixture.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace aquastrel::testing {
namespace {

// The names of this process's threads as Linux lists them; empty elsewhere. A thread started by
// the program carries its creator's name, a QThread its class name.
QStringList ThreadNames() {
    QStringList names;
#ifdef __linux__
    const QString tasks = QStringLiteral("/proc/self/task");
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks + u'/' + task + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromUtf8(comm.readAll()).trimmed();
    }
#endif
    return names;
}

class OneThreadTest : public WindowTest {};

TEST_F(OneThreadTest, AWholeBattleStartsNoThreadOfItsOwn) {
    if (ThreadNames().isEmpty())
        GTEST_SKIP() << "this system does not list a process's threads";
    // The computer shoots first, then after every miss of the player, until one side has won.
    StartBattle(false);
    for (int cell = 0; cell < FieldSize * FieldSize; ++cell)
        ShootAt(cell / FieldSize, cell % FieldSize);
    EXPECT_TRUE(State().myHits == FleetShipCells || State().cHits == FleetShipCells);
    QStringList names = ThreadNames();
    names.removeAll(QStringLiteral("Thread (pooled)"));
    EXPECT_EQ(names.size(), 1) << names.join(u',').toStdString();
}

} // namespace
} // namespace aquastrel::testing

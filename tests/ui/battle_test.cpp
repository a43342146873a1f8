// SPDX-License-Identifier: GPL-3.0-or-later
// The battle through the real window: shots and their pixels, whole games to the end both ways,
// and the statistics file they leave.
#include "storage/stats_file.h"
#include "tests/storage/fake_system.h"
#include "tests/ui/window_fixture.h"

#include <QAction>
#include <QFile>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

namespace aquastrel::testing {
namespace {

StatsGrid ReadStats(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.size(), 800);
    StatsGrid stats{};
    if (bytes.size() == 800)
        std::memcpy(stats.data(), bytes.constData(), 800); // little-endian host
    return stats;
}

class BattleTest : public WindowTest {
protected:
    // After the game the file holds a tenth of the ship's size at each cell of the fleet.
    void ExpectStatsOfTheFleet(const TBoard& fleet) {
        const StatsGrid stats = ReadStats(Scratch("f1.stt"));
        const double tenth[] = {0.0, 0.1, 0.2, 0.3, 0.4};
        for (int r = 0; r < FieldSize; ++r)
            for (int c = 0; c < FieldSize; ++c)
                EXPECT_EQ(stats[r][c], tenth[fleet.at(r, c)]) << r << "," << c;
    }
    // Captures, while the winner's box is open, whether the fields are still shown.
    void WatchTheWinnersBox() {
        dialogs.whileMessageOpen = [this] {
            fieldsShownUnderBox = !window->myField->isHidden() && !window->cField->isHidden() &&
                                  !window->pnLegend->isHidden();
        };
    }
    void ExpectFieldsHidden() {
        EXPECT_TRUE(fieldsShownUnderBox);
        EXPECT_TRUE(window->myField->isHidden());
        EXPECT_TRUE(window->cField->isHidden());
        EXPECT_TRUE(window->pnLegend->isHidden());
        EXPECT_FALSE(window->pnMes->isHidden());
    }
    bool fieldsShownUnderBox = false;
};

TEST_F(BattleTest, HitsPaintWoundedAndSunkAndRingSunkShipsWithDots) {
    StartBattle();
    const TCell single = CellsHolding(State().cShips, 1).front();
    ShootAt(single.row, single.col, Qt::RightButton);
    EXPECT_EQ(State().myHits, 1);
    EXPECT_EQ(State().cShips.at(single.row, single.col), -1);
    EXPECT_EQ(CornerOf(State().cField, single.row, single.col), SunkColor);
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
            if ((dr || dc) && InField(single.row + dr, single.col + dc)) {
                EXPECT_EQ(CentreOf(State().cField, single.row + dr, single.col + dc), ShipColor);
                EXPECT_EQ(CornerOf(State().cField, single.row + dr, single.col + dc), WaterColor);
            }

    // A two-deck ship shows wounded after its first hit and sunk after its second.
    // The first cell row by row is the ship's top-left one; its partner lies right or below.
    const TCell first = CellsHolding(State().cShips, 2).front();
    const TCell second = State().cShips.at(first.row, first.col + 1) == 2
                             ? TCell{first.row, first.col + 1}
                             : TCell{first.row + 1, first.col};
    ShootAt(first.row, first.col, Qt::MiddleButton);
    EXPECT_EQ(CornerOf(State().cField, first.row, first.col), WoundedColor);
    ShootAt(second.row, second.col);
    EXPECT_EQ(CornerOf(State().cField, first.row, first.col), SunkColor);
    EXPECT_EQ(CornerOf(State().cField, second.row, second.col), SunkColor);
    EXPECT_EQ(State().myHits, 3);
    EXPECT_EQ(ShipCells(State().cShots), 0) << "the player kept the turn";
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(BattleTest, AMissDotsTheCellAndHandsTheTurnToTheComputer) {
    StartBattle();
    const TCell water = CellsHolding(State().cShips, 0).front();
    const TFieldPicture before = State().myField;
    ShootAt(water.row, water.col);
    EXPECT_EQ(CentreOf(State().cField, water.row, water.col), ShipColor);
    EXPECT_EQ(CornerOf(State().cField, water.row, water.col), WaterColor);
    EXPECT_EQ(State().myHits, 0);
    EXPECT_NE(State().myField, before) << "the computer fired";

    // A part already hit counts as a miss: a dot lands in the coloured cell.
    const TCell part = CellsHolding(State().cShips, 4).front();
    ShootAt(part.row, part.col);
    ShootAt(part.row, part.col);
    EXPECT_EQ(State().myHits, 1);
    EXPECT_EQ(CentreOf(State().cField, part.row, part.col), ShipColor);
    EXPECT_EQ(CornerOf(State().cField, part.row, part.col), WoundedColor);
}

TEST_F(BattleTest, AReleaseOutsideTheFieldAfterAPressInsideIsNoShot) {
    StartBattle();
    const TFieldPicture shots = State().cField;
    const TFieldPicture mine = State().myField;
    for (const QPoint outside : {QPoint(-5, 30), QPoint(100, 209), QPoint(215, 100)}) {
        Press(window->cField, {100, 100});
        Release(window->cField, outside);
    }
    EXPECT_EQ(State().cField, shots);
    EXPECT_EQ(State().myField, mine);
    EXPECT_EQ(State().myHits, 0);
}

TEST_F(BattleTest, ThePlayerWinsWithTheTwentiethHitAndTheFileRecordsTheFleet) {
    WatchTheWinnersBox();
    StartBattle();
    const TBoard fleet = State().myShips;
    std::vector<TCell> targets;
    for (int size = 1; size <= 4; ++size)
        for (const TCell& cell : CellsHolding(State().cShips, size))
            targets.push_back(cell);
    ASSERT_EQ(targets.size(), 20u);
    for (const TCell& cell : targets) {
        EXPECT_TRUE(dialogs.messages.empty());
        ShootAt(cell.row, cell.col);
    }
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], QStringLiteral("Победитель - Игрок1"));
    ExpectFieldsHidden();
    ExpectStatsOfTheFleet(fleet);
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(BattleTest, AnEmptyNameWinsAsTheBareText) {
    window->leName->setFocus();
    QTest::keyClick(window->leName, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window->leName, Qt::Key_Backspace);
    StartBattle();
    EXPECT_TRUE(window->lbName->text().isEmpty());
    for (int size = 1; size <= 4; ++size)
        for (const TCell& cell : CellsHolding(State().cShips, size))
            ShootAt(cell.row, cell.col);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], QStringLiteral("Победитель - "));
}

TEST_F(BattleTest, TheComputerWinsAndItsShipsShowSunk) {
    WatchTheWinnersBox();
    StartBattle(false);
    const TBoard fleet = State().myShips;
    const TCell water = CellsHolding(State().cShips, 0).front();
    for (int shot = 0; shot < 200 && dialogs.messages.empty(); ++shot)
        ShootAt(water.row, water.col);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], QStringLiteral("Победитель - Компьютер"));
    EXPECT_EQ(State().cHits, 20);
    for (const TCell& cell : CellsHolding(State().myShips, 0))
        EXPECT_NE(CornerOf(State().myField, cell.row, cell.col), SunkColor);
    for (int size = 1; size <= 4; ++size)
        for (const TCell& cell : CellsHolding(State().myShips, size))
            EXPECT_EQ(CornerOf(State().myField, cell.row, cell.col), SunkColor);
    ExpectFieldsHidden();
    ExpectStatsOfTheFleet(fleet);
}

// An f1.stt the game cannot read, each way item by item: what is put under the name before the
// window opens, and the box it gives.
struct BadStatsFile {
    const char* what;
    bool (*make)(const std::string& path); // false where the case cannot be made
    const char* box;
};

void PrintTo(const BadStatsFile& bad, std::ostream* out) {
    *out << bad.what;
}

// The path is UTF-8: the scratch folder's name may not be ASCII.
bool WriteFile(const std::string& path, std::size_t bytes, QFileDevice::Permissions permissions) {
    const QString name = QString::fromStdString(path);
    {
        QFile file(name);
        const auto size = static_cast<qsizetype>(bytes);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(size, '\0')) != size)
            return false;
    }
    return QFile::setPermissions(name, permissions);
}

constexpr QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadUser |
                                              QFileDevice::ReadGroup | QFileDevice::ReadOther;

const BadStatsFile badStatsFiles[] = {
    {"shorter than 800 bytes",
     [](const std::string& path) {
         return WriteFile(path, 799, readOnly | QFileDevice::WriteOwner | QFileDevice::WriteUser);
     },
     "Read beyond end of file."},
    {"read-only", [](const std::string& path) { return WriteFile(path, 800, readOnly); },
     "File access denied."},
// Windows has no file its owner cannot read, nor FIFOs or device nodes in a folder.
#ifndef _WIN32
    {"unreadable", [](const std::string& path) { return WriteFile(path, 800, {}); },
     "File access denied."},
    {"a FIFO", [](const std::string& path) { return ::mkfifo(path.c_str(), 0666) == 0; },
     "File access denied."},
    // A node like /dev/zero made in the scratch folder (only root can), reached through a link.
    {"a link to a device",
     [](const std::string& path) {
         const std::string node = path + ".zero";
         return ::mknod(node.c_str(), S_IFCHR | 0666, ::makedev(1, 5)) == 0 &&
                ::symlink(node.c_str(), path.c_str()) == 0;
     },
     "File access denied."},
#endif
};

class FailingStatsTest : public WindowTest, public ::testing::WithParamInterface<BadStatsFile> {
protected:
    void BeforeWindow() override { made = GetParam().make(Scratch("f1.stt").toStdString()); }
    bool made = false;
};

// The box, once, and then the first game as if there were no file: statistics zero, both fleets
// to come, and a battle that is played to its end.
TEST_P(FailingStatsTest, ShowsTheBoxThenAPlayableFirstGame) {
    if (!made)
        GTEST_SKIP() << "this case cannot be made here (a device node needs root)";
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0], QString::fromUtf8(GetParam().box));
    EXPECT_EQ(State().shipStats, StatsGrid{});
    EXPECT_TRUE(State().needPlacement);
    EXPECT_EQ(ShipCells(State().cShips), 20);
    EXPECT_EQ(CornerOf(State().myField, 0, 0), WaterColor);
    EXPECT_EQ(window->Shape5->BrushColor(),
              QColor(WoundedColor.red, WoundedColor.green, WoundedColor.blue));

    // Another activation does not run the first-activation steps again.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(dialogs.errors.size(), 1u);

    StartBattle();
    EXPECT_EQ(ShipCells(State().myShips), 20);
    for (const int size : {1, 2, 3, 4})
        for (const TCell& cell : CellsHolding(State().cShips, size))
            ShootAt(cell.row, cell.col);
    EXPECT_EQ(State().myHits, 20);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("Победитель - ")));
}

INSTANTIATE_TEST_SUITE_P(, FailingStatsTest, ::testing::ValuesIn(badStatsFiles));

// A start whose look at f1.stt fails (a folder on the way that may not be searched, a file
// another program holds) shows its box; the history is written again only once it reads.
class UnlookableStatsTest : public BattleTest {
protected:
    void BeforeWindow() override {
        QFile file(Scratch("f1.stt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(history);
        file.close();
        fake = std::make_unique<FakeSystem>();
        fake->alwaysFails = "Look";
        fake->alwaysError = EACCES;
    }
    void PlayToTheEnd() {
        StartBattle();
        for (int size = 1; size <= 4; ++size)
            for (const TCell& cell : CellsHolding(State().cShips, size))
                ShootAt(cell.row, cell.col);
    }
    QByteArray FileBytes() {
        QFile file(Scratch("f1.stt"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    const QByteArray history = QByteArray(800, '\x11');
    std::unique_ptr<FakeSystem> fake;
};

TEST_F(UnlookableStatsTest, ShowsTheBoxAndKeepsTheHistoryUntilItReads) {
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0], QStringLiteral("File access denied."));
    PlayToTheEnd();
    EXPECT_EQ(dialogs.errors.size(), 2u);
    EXPECT_EQ(FileBytes(), history);

    fake.reset();
    window->N2->trigger();
    PlayToTheEnd();
    EXPECT_EQ(dialogs.errors.size(), 2u);
    StatsGrid expected{};
    std::memcpy(expected.data(), history.constData(), 800); // little-endian host
    AddFleetToStats(expected, State().myShips);
    EXPECT_EQ(ReadStats(Scratch("f1.stt")), expected);
}

} // namespace
} // namespace aquastrel::testing

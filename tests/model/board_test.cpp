// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/board.h"
#include "model/game.h"

#include <gtest/gtest.h>

namespace aquastrel {
namespace {

// Checks the board's index layout and the model's basic helpers: the reset before a game, the test
// for an intact ship cell and the set of directions. Each test gets a freshly built game from the
// fixture, so changes to its boards and counters don't reach the next test. Most tests put known
// values into a board or the game, call one helper and read the cells back.
class BoardTest : public ::testing::Test {
protected:
    Game game;
};

TEST_F(BoardTest, FlatIndexPutsTheFieldInsideAOneCellBorder) {
    // The four results fit 12 * (row + 1) + (column + 1): (0, 0) gives 12 + 1 = 13 and (10, -1)
    // gives 132 + 0.
    EXPECT_EQ(TBoard::FlatIndex(0, 0), 13);
    EXPECT_EQ(TBoard::FlatIndex(9, 9), 130);
    EXPECT_EQ(TBoard::FlatIndex(10, -1), 132);
    EXPECT_EQ(TBoard::FlatIndex(-1, 10), 11);
    TBoard board;
    board.at(10, -1) = 7;
    board.at(-1, 10) = 8;
    EXPECT_EQ(board.cells[132], 7);
    EXPECT_EQ(board.cells[11], 8);
}

TEST_F(BoardTest, ResetClearsBoardsAndMarksOnlyTopAndLeftBorderOfShots) {
    TBoard a;
    TBoard b;
    TBoard s;
    // Non-zero values everywhere, border included, so a cell the reset skips shows up below.
    a.cells.fill(3);
    b.cells.fill(-2);
    s.cells.fill(4);
    game.toPlace = {0, 1, 0, 0};
    game.myAfloat = {9, 9, 9, 9};
    game.placedCount = 7;

    ResetBoards(game, a, b, s);

    EXPECT_EQ(a, TBoard{});
    EXPECT_EQ(b, TBoard{});
    int marked = 0;
    for (int r = -1; r <= 10; ++r)
        for (int c = -1; c <= 10; ++c) {
            const bool topOrLeft = r == -1 || c == -1;
            EXPECT_EQ(s.at(r, c), topOrLeft ? MissMark : 0) << r << "," << c;
            marked += s.at(r, c) == MissMark;
        }
    // Twelve top cells plus twelve left cells, less the corner (-1, -1) they share.
    EXPECT_EQ(marked, 23);
    EXPECT_EQ(game.toPlace, (SizeCounters{4, 3, 2, 1}));
    EXPECT_EQ(game.myAfloat, (SizeCounters{4, 3, 2, 1}));
    EXPECT_EQ(game.placedCount, 0);
}

TEST_F(BoardTest, ResetWithTheSameBoardTwiceLeavesTheComputersFleetAlone) {
    game.cShips.at(4, 4) = 3;
    game.myShips.at(0, 0) = 1;
    game.toPlace = {};
    // The player's board stands in for both fleets, so cShips isn't among the arguments.
    ResetBoards(game, game.myShips, game.myShips, game.cShots);
    EXPECT_EQ(game.cShips.at(4, 4), 3);
    EXPECT_EQ(game.myShips, TBoard{});
    EXPECT_EQ(game.toPlace, FleetCounts);
}

TEST_F(BoardTest, IsShipCellOnlyForIntactParts) {
    TBoard board;
    board.at(2, 5) = 2;
    board.at(2, 6) = -2;
    board.at(2, 7) = MissMark;
    EXPECT_TRUE(IsShipCell(5, 2, board)); // column first
    EXPECT_FALSE(IsShipCell(2, 5, board));
    EXPECT_FALSE(IsShipCell(6, 2, board));
    EXPECT_FALSE(IsShipCell(7, 2, board));
    EXPECT_FALSE(IsShipCell(8, 2, board));
}

TEST_F(BoardTest, DirSetHoldsAnySubset) {
    TDirSet set;
    EXPECT_TRUE(set.IsEmpty());
    set.Include(drRight);
    set.Include(drLeft);
    EXPECT_TRUE(set.Contains(drRight) && set.Contains(drLeft));
    EXPECT_FALSE(set.Contains(drUp) || set.Contains(drDown));
    set.Include(drUp);
    set.Include(drDown);
    EXPECT_TRUE(set.IsFull());
    set.Clear();
    EXPECT_TRUE(set.IsEmpty());
}

} // namespace
} // namespace aquastrel

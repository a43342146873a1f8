// SPDX-License-Identifier: GPL-3.0-or-later
#include "autoplay/counting_clock.h"
#include "model/game.h"
#include "model/placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace aquastrel {
namespace {

class PlacementTest : public ::testing::Test {
protected:
    Game game;
};

TEST_F(PlacementTest, FitsOnBoardTestsOnlyTheFarEnd) {
    struct Case {
        int col, row, k;
        TOrientation orient;
        bool fits;
    };
    const Case table[] = {
        {6, 0, 3, orHorizontal, true}, {7, 0, 3, orHorizontal, false},
        {9, 9, 0, orHorizontal, true}, {9, 9, 0, orVertical, true},
        {0, 7, 3, orVertical, false},  {0, 6, 3, orVertical, true},
        {9, 0, 3, orVertical, true},
    };
    for (const Case& c : table)
        EXPECT_EQ(FitsOnBoard(c.col, c.row, c.k, c.orient), c.fits)
            << c.col << "," << c.row << " k=" << c.k << " o=" << c.orient;
}

TEST_F(PlacementTest, EmptyBoardAcceptsEveryFittingPosition) {
    const TBoard empty;
    for (int k = 0; k < 4; ++k)
        for (const TOrientation orient : {orHorizontal, orVertical})
            for (int row = 0; row < 10; ++row)
                for (int col = 0; col < 10; ++col)
                    if (FitsOnBoard(col, row, k, orient)) {
                        EXPECT_TRUE(CanPlace(col, row, k, orient, empty));
                    }
}

TEST_F(PlacementTest, CanPlaceRefusesContactAndKnownCellsAndNeverReadsPastTheBoard) {
    TBoard board;
    WriteShip(board, 2, 2, 2, orHorizontal); // row 2, columns 2..4
    struct Case {
        int row, col;
        bool accepted;
    };
    const Case table[] = {
        {1, 5, false}, {3, 1, false}, {2, 5, false}, // corner and side contact
        {1, 6, true},  {0, 4, true},  {2, 6, true},  // one cell of water between
    };
    for (const Case& c : table)
        EXPECT_EQ(CanPlace(c.col, c.row, 0, orHorizontal, board), c.accepted)
            << c.row << "," << c.col;

    TBoard marked;
    marked.at(5, 5) = MissMark;
    marked.at(7, 7) = -3;
    EXPECT_FALSE(CanPlace(5, 5, 0, orVertical, marked));
    EXPECT_FALSE(CanPlace(7, 7, 0, orVertical, marked));

    // Positions that do not fit would reach past the border: refused without reading there.
    EXPECT_FALSE(CanPlace(9, 0, 3, orHorizontal, TBoard{}));
    EXPECT_FALSE(CanPlace(0, 9, 3, orVertical, TBoard{}));
    EXPECT_FALSE(CanPlace(10, 10, 0, orVertical, TBoard{}));
    // An orientation that is neither of the two is refused by both tests, and reads no cell.
    const auto unknown = static_cast<TOrientation>(3);
    EXPECT_FALSE(CanPlace(1, 1, 0, unknown, TBoard{}));
    EXPECT_FALSE(FitsOnBoard(1, 1, 0, unknown));
}

TEST_F(PlacementTest, TheSmallestCheckedSizeButtonChoosesTheShip) {
    struct Case {
        std::array<bool, 4> checked; // sizes 1 to 4
        std::int32_t k;
    };
    const Case table[] = {
        {{false, false, false, true}, 3},  {{false, false, true, false}, 2},
        {{false, true, false, false}, 1},  {{true, false, false, false}, 0},
        {{true, false, false, true}, 0},   {{false, true, true, false}, 1},
        {{false, false, false, false}, 3},
    };
    for (const Case& c : table)
        EXPECT_EQ(ShipFromSizeButtons(c.checked), c.k)
            << c.checked[0] << c.checked[1] << c.checked[2] << c.checked[3];
}

TEST_F(PlacementTest, HasShipsLeftFollowsToPlace) {
    ResetBoards(game, game.myShips, game.myShips, game.cShots);
    EXPECT_TRUE(HasShipsLeft(game, 3));
    game.toPlace[3] = 0;
    EXPECT_FALSE(HasShipsLeft(game, 3));
    EXPECT_TRUE(HasShipsLeft(game, 0));
}

TEST_F(PlacementTest, ScriptedDrawsPlaceTheFourCellShipFirst) {
    struct Case {
        int orientDraw;
        std::vector<std::pair<int, int>> cells;
    };
    const Case table[] = {
        {0, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
        {1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
    };
    for (const Case& c : table) {
        game = Game{};
        game.random.Script({0, 0, c.orientDraw});
        TBoard board;
        PlaceFleetAtRandom(board, game.random);
        for (const auto& [row, col] : c.cells)
            EXPECT_EQ(board.at(row, col), 4) << row << "," << col;
        EXPECT_EQ(std::count(board.cells.begin(), board.cells.end(), 4), 4);
    }
}

TEST_F(PlacementTest, EveryTryTakesThreeDrawsAndRefusedTriesAreDrawnAgain) {
    // The four-cell ship: (col 7, row 0, horizontal) does not fit, then (col 2, row 5, vertical).
    // The first three-cell ship: (col 2, row 4) touches it, then (col 5, row 0, horizontal).
    game.random.Script({7, 0, 0, 2, 5, 1, 2, 4, 0, 5, 0, 0});
    TBoard board;
    PlaceFleetAtRandom(board, game.random);
    EXPECT_EQ(game.random.ScriptedLeft(), 0u);
    for (int r = 5; r <= 8; ++r)
        EXPECT_EQ(board.at(r, 2), 4);
    for (int c = 5; c <= 7; ++c)
        EXPECT_EQ(board.at(0, c), 3);
}

// Finds the straight runs of equal non-zero values; a fleet is legal when the runs have the
// fleet's sizes and no two cells of different runs touch, even at a corner.
std::map<int, int> RunsBySize(const TBoard& board, bool& touching) {
    std::map<int, int> runs;
    std::array<int, BoardCells> id{};
    int next = 0;
    touching = false;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            const int v = board.at(r, c);
            if (v == 0 || id[TBoard::FlatIndex(r, c)] != 0)
                continue;
            ++next;
            const bool horizontal = c + 1 < 10 && board.at(r, c + 1) != 0;
            int len = 0;
            for (int i = 0; i < v; ++i) {
                const int rr = horizontal ? r : r + i;
                const int cc = horizontal ? c + i : c;
                if (InField(rr, cc) && board.at(rr, cc) == v) {
                    id[TBoard::FlatIndex(rr, cc)] = next;
                    ++len;
                }
            }
            if (len == v)
                ++runs[v];
        }
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int a = id[TBoard::FlatIndex(r, c)];
                    const int b = id[TBoard::FlatIndex(r + dr, c + dc)];
                    if (a != 0 && b != 0 && a != b)
                        touching = true;
                }
    return runs;
}

TEST_F(PlacementTest, RandomFleetsAreCompleteLegalAndVaried) {
    game.random.SetClock(CountingClock(1));
    std::vector<TBoard> seen;
    for (int seed = 0; seed < 500; ++seed) {
        TBoard board;
        PlaceFleetAtRandom(board, game.random);
        bool touching = false;
        const auto runs = RunsBySize(board, touching);
        ASSERT_FALSE(touching) << "seed " << seed;
        ASSERT_EQ(runs, (std::map<int, int>{{1, 4}, {2, 3}, {3, 2}, {4, 1}})) << "seed " << seed;
        ASSERT_EQ(std::count(board.cells.begin(), board.cells.end(), 0), BoardCells - 20);
        for (int i = -1; i <= 10; ++i)
            ASSERT_TRUE(board.at(-1, i) == 0 && board.at(10, i) == 0 && board.at(i, -1) == 0 &&
                        board.at(i, 10) == 0);
        if (seed < 20)
            seen.push_back(board);
    }
    std::sort(seen.begin(), seen.end(),
              [](const TBoard& a, const TBoard& b) { return a.cells < b.cells; });
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "reseeds repeat fleets";
}

// Ships start in every row and every column, the last ones included: a single ship or one
// across can start in row 10, a single ship or one down in column К.
TEST_F(PlacementTest, RandomFleetsStartShipsInTheLastRowAndColumn) {
    game.random.SetClock(CountingClock(7));
    std::array<int, FieldSize> startsInRow{};
    std::array<int, FieldSize> startsInColumn{};
    for (int seed = 0; seed < 200; ++seed) {
        TBoard board;
        PlaceFleetAtRandom(board, game.random);
        // Ships never touch, so a ship cell with water above (to the left) starts its ship.
        for (int r = 0; r < FieldSize; ++r)
            for (int c = 0; c < FieldSize; ++c)
                if (board.at(r, c) != 0) {
                    startsInRow[r] += board.at(r - 1, c) == 0 ? 1 : 0;
                    startsInColumn[c] += board.at(r, c - 1) == 0 ? 1 : 0;
                }
    }
    for (int i = 0; i < FieldSize; ++i) {
        EXPECT_GT(startsInRow[i], 0) << "row " << i + 1;
        EXPECT_GT(startsInColumn[i], 0) << "column " << i + 1;
    }
}

TEST_F(PlacementTest, EachCallReseedsFromTheClock) {
    game.random.SetClock([] { return std::uint64_t{42}; });
    TBoard first;
    TBoard second;
    PlaceFleetAtRandom(first, game.random);
    game.random.Draw(10); // whatever was drawn in between, the next call starts afresh
    PlaceFleetAtRandom(second, game.random);
    EXPECT_EQ(first, second);
}

TEST_F(PlacementTest, ExistingCellsBlockPositionsAndStayAsTheyWere) {
    // Some seeds leave no legal cell for the last ship beside the wall and would never finish;
    // this one completes the fleet.
    game.random.SetClock([] { return std::uint64_t{7}; });
    TBoard board;
    for (int c = 0; c < 10; ++c)
        board.at(5, c) = MissMark; // a wall across the field
    PlaceFleetAtRandom(board, game.random);
    std::map<std::int32_t, int> cells;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            ++cells[board.at(r, c)];
    const std::map<std::int32_t, int> complete = {{MissMark, 10}, {0, 70}, {1, 4},
                                                  {2, 6},         {3, 6},  {4, 4}};
    EXPECT_EQ(cells, complete);
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(board.at(5, c), MissMark);
        EXPECT_EQ(board.at(4, c), 0);
        EXPECT_EQ(board.at(6, c), 0);
    }
}

} // namespace
} // namespace aquastrel

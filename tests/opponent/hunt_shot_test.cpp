// SPDX-License-Identifier: GPL-3.0-or-later
#include "opponent/opponent_fixture.h"

#include <limits>

namespace aquastrel {
namespace {

using HuntTest = OpponentTest;

// Every ordered comparison with a NaN is false, so a plain greater-than test can neither choose a
// NaN nor replace one. The cases with a NaN in the drawn cell pin down that second situation.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Negative infinity still counts as a number, so it may take the place of a drawn NaN, and any
// greater value then takes its place in turn.
constexpr double Inf = std::numeric_limits<double>::infinity();

TEST_F(HuntTest, ChooseTargetKeepsTheDrawnCellUnlessAnUnshotCellIsStrictlyGreater) {
    struct Stat {
        int row, col;
        double value;
    };
    struct Case {
        const char* what;
        TStrategy strategy;
        TCell drawn;
        std::vector<Stat> stats;
        Cells known;
        TCell expected;
    };
    // Ties show the scan order: with 0.5 at both (7, 2) and (3, 8) the smaller row wins, and
    // within row 3 column 1 beats column 8. The drawn cell goes before both, since an equal value
    // does not displace it. The literals 0.4 and 0.39999999999999997 are neighbouring doubles, so
    // they would become equal if the values were narrowed to float.
    const Case table[] = {
        {"strategy 1 ignores the statistics", TStrategy::Random, {6, 6}, {{0, 0, 9.0}}, {}, {6, 6}},
        {"all equal", TStrategy::Statistics, {6, 6}, {}, {}, {6, 6}},
        {"greater value elsewhere", TStrategy::Statistics, {6, 6}, {{8, 1, 0.2}}, {}, {8, 1}},
        {"tie above the drawn: first in row order",
         TStrategy::Statistics,
         {0, 0},
         {{7, 2, 0.5}, {3, 8, 0.5}},
         {},
         {3, 8}},
        {"tie in one row: first column",
         TStrategy::Statistics,
         {0, 0},
         {{3, 8, 0.5}, {3, 1, 0.5}},
         {},
         {3, 1}},
        {"drawn cell holds the greatest value",
         TStrategy::Statistics,
         {5, 5},
         {{5, 5, 0.5}, {1, 1, 0.5}},
         {},
         {5, 5}},
        {"shot cells are passed over",
         TStrategy::Statistics,
         {6, 6},
         {{1, 1, 0.9}, {2, 2, 0.4}},
         {{1, 1}},
         {2, 2}},
        {"compared as doubles, last bit included",
         TStrategy::Statistics,
         {6, 6},
         {{6, 6, 0.39999999999999997}, {9, 9, 0.4}},
         {},
         {9, 9}},
        {"a smaller last bit elsewhere loses",
         TStrategy::Statistics,
         {6, 6},
         {{6, 6, 0.4}, {0, 0, 0.39999999999999997}},
         {},
         {6, 6}},
        {"a NaN elsewhere is never chosen",
         TStrategy::Statistics,
         {6, 6},
         {{0, 0, NaN}, {6, 6, 0.1}},
         {},
         {6, 6}},
        {"a NaN drawn cell gives way to the first number",
         TStrategy::Statistics,
         {6, 6},
         {{6, 6, NaN}},
         {},
         {0, 0}},
        {"a NaN drawn cell gives way to the greatest number",
         TStrategy::Statistics,
         {0, 0},
         {{0, 0, NaN}, {0, 1, -Inf}, {0, 2, NaN}, {3, 3, 0.5}},
         {},
         {3, 3}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        // The whole game is replaced, not just its boards, because statistics written by one case
        // would otherwise compete in the next.
        game = Game{};
        ResetBoards(game, game.myShips, game.cShips, game.cShots);
        game.strategy = c.strategy;
        for (const Stat& s : c.stats)
            game.shipStats[s.row][s.col] = s.value;
        for (const TCell& k : c.known)
            game.cShots.at(k.row, k.col) = MissMark;
        ChooseTarget(game, c.drawn.row, c.drawn.col);
        EXPECT_EQ((TCell{game.opponent.targetRow, game.opponent.targetCol}), c.expected);
    }
}

TEST_F(HuntTest, ANaNDrawnCellAmongNaNsAndShotCellsStays) {
    game.strategy = TStrategy::Statistics;
    for (auto& row : game.shipStats)
        row.fill(NaN);
    // The only number lies on a cell already shot, so it may not be chosen and nothing is left to
    // replace the drawn cell.
    game.shipStats[2][2] = 1.0;
    game.cShots.at(2, 2) = MissMark;
    ChooseTarget(game, 7, 3);
    EXPECT_EQ((TCell{game.opponent.targetRow, game.opponent.targetCol}), (TCell{7, 3}));
}

TEST_F(HuntTest, LargestAfloatIsTheLargestSizeWithShipsLeft) {
    struct Case {
        SizeCounters afloat;
        int largest;
    };
    // Position 0 counts the one-cell ships and position 3 the four-cell ones, so {4, 3, 2, 0}
    // gives 3. The answer never drops below 1 here, which keeps the run length asked of the fit
    // test at one cell or more.
    const Case table[] = {
        {{4, 3, 2, 1}, 4},
        {{4, 3, 2, 0}, 3},
        {{1, 0, 0, 0}, 1},
        {{0, 1, 0, 0}, 2},
        // Only a fleet that breaks the rules leaves every counter at 0 or below.
        {{0, 0, 0, 0}, 1},
        {{-1, 0, -2, 0}, 1},
    };
    for (const Case& c : table) {
        game.myAfloat = c.afloat;
        EXPECT_EQ(LargestAfloat(game), c.largest);
    }
}

TEST_F(HuntTest, LargestShipFitsLooksForAnOpenRunAcrossTheCellInsideTheField) {
    EXPECT_TRUE(LargestShipFits(game, 0, 0)); // (0, 0)..(0, 3)
    // Along the row only (0, 0) and (0, 1) stay open, too short for four cells, so the column has
    // to carry the ship.
    game.cShots.at(0, 2) = MissMark;
    EXPECT_TRUE(LargestShipFits(game, 0, 0)); // (0, 0)..(3, 0)
    game.cShots.at(2, 0) = MissMark;
    EXPECT_FALSE(LargestShipFits(game, 0, 0));

    // The largest ship is now two cells long, so one open neighbour of (5, 9) is enough.
    game.myAfloat = {1, 1, 0, 0};
    game.cShots.at(5, 8) = MissMark;
    EXPECT_TRUE(LargestShipFits(game, 5, 9)); // down the column
    // A hit blocks a run just as a miss does: what counts is that the cell is no longer 0.
    game.cShots.at(4, 9) = -1;
    game.cShots.at(6, 9) = MissMark;
    EXPECT_FALSE(
        LargestShipFits(game, 5, 9)); // column 10 of the border holds 0, yet is off the field

    // For a one-cell ship the cell itself is the whole run: (5, 9) is unshot and passes, (5, 8) is
    // a known miss and fails.
    game.myAfloat = {1, 0, 0, 0};
    EXPECT_TRUE(LargestShipFits(game, 5, 9));
    EXPECT_FALSE(LargestShipFits(game, 5, 8));
}

// The one open run is the one that starts at the cell itself, along the row or down the column.
TEST_F(HuntTest, LargestShipFitsARunThatStartsAtTheCell) {
    struct Case {
        const char* what;
        Cells known; // blocks every other run of four across (5, 3)
        TCell farEnd;
    };
    // In the first row (5, 2) closes the left side while (4, 3) and (6, 3) close the column, which
    // leaves only (5, 3) to (5, 6). The second row does the same for (5, 3) to (8, 3).
    const Case table[] = {
        {"along the row", {{5, 2}, {4, 3}, {6, 3}}, {5, 6}},
        {"down the column", {{4, 3}, {5, 2}, {5, 4}}, {8, 3}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        ResetBoards(game, game.myShips, game.cShips, game.cShots);
        for (const TCell& k : c.known)
            game.cShots.at(k.row, k.col) = MissMark;
        EXPECT_TRUE(LargestShipFits(game, 5, 3));
        // Closing the far end leaves three open cells where four are needed, so the test must look
        // as far as the fourth cell of the run.
        game.cShots.at(c.farEnd.row, c.farEnd.col) = MissMark;
        EXPECT_FALSE(LargestShipFits(game, 5, 3));
    }
}

TEST_F(HuntTest, HitOnAOneCellShipSinksItAtOnceAndTheTurnHuntsOn) {
    Ship(0, 0, 1, orHorizontal);
    game.random.Script({0, 0, 5, 5});
    EXPECT_EQ(Turn(), (Cells{{0, 0}, {5, 5}}));

    EXPECT_EQ(game.cShots.at(0, 0), -1);
    // Five of the eight neighbours of the corner have row or column -1. They lie in the board's
    // border, which takes the miss marks too, while dots are expected only on the three neighbours
    // inside the field.
    for (const TCell& n :
         Cells{{0, 1}, {1, 0}, {1, 1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {1, -1}})
        EXPECT_EQ(game.cShots.at(n.row, n.col), MissMark) << n;
    EXPECT_TRUE(HasDot(0, 1) && HasDot(1, 0) && HasDot(1, 1));
    EXPECT_EQ(CellColor(0, 0), SunkColor);
    // Only the count of one-cell ships changes, from 4 to 3.
    EXPECT_EQ(game.myAfloat, (SizeCounters{3, 3, 2, 1}));
    EXPECT_EQ(game.cHits, 1);
    EXPECT_EQ(game.opponent.aiMode, amHunt);
}

TEST_F(HuntTest, HuntingMissMarksAndDotsTheCellAndEndsTheTurn) {
    game.random.Script({3, 7});
    EXPECT_EQ(Turn(), (Cells{{3, 7}}));
    EXPECT_EQ(game.cShots.at(3, 7), MissMark);
    EXPECT_TRUE(HasDot(3, 7));
    EXPECT_EQ(game.opponent.aiMode, amHunt);
    EXPECT_EQ(game.cHits, 0);
}

TEST_F(HuntTest, DrawRepeatsUntilTheCellIsUnshotAndTheLargestShipFits) {
    game.cShots.at(2, 2) = MissMark;
    // These two misses cut both lines through the corner (0, 9): the row at column 8 and the
    // column at row 1.
    for (const TCell& k : Cells{{0, 8}, {1, 9}})
        game.cShots.at(k.row, k.col) = MissMark;
    // (2, 2) is shot; (0, 9) has no run of four; (6, 6) passes.
    game.random.Script({2, 2, 0, 9, 6, 6});
    EXPECT_EQ(Turn(), (Cells{{6, 6}}));
    // All six numbers are used up, so the first two pairs were really drawn and turned down.
    EXPECT_EQ(game.random.ScriptedLeft(), 0u);
}

TEST_F(HuntTest, StrategyTwoCanShootWhereTheLargestShipCannotLie) {
    game.strategy = TStrategy::Statistics;
    game.cShots.at(0, 1) = MissMark;
    game.cShots.at(1, 0) = MissMark;
    game.shipStats[0][0] = 1.0;
    // Without this the test would prove nothing: the fit test must reject (0, 0) for the shot
    // there to show that it applies to the drawn cell alone. The draw (5, 5) passes it, and the
    // statistics then move the target to the corner.
    ASSERT_FALSE(LargestShipFits(game, 0, 0));
    game.random.Script({5, 5});
    EXPECT_EQ(Turn(), (Cells{{0, 0}}));
}

TEST_F(HuntTest, HitOnALargerShipIsWoundedAndTheSameTurnProbesAroundIt) {
    Ship(3, 4, 3, orVertical); // (3..5, 4)
    game.random.Script({4, 4});
    // Up from the first hit strikes (3, 4); following then misses beyond it at (2, 4).
    EXPECT_EQ(Turn(), (Cells{{4, 4}, {3, 4}, {2, 4}}));
    EXPECT_EQ(CellColor(4, 4), WoundedColor);
    // The ship still has (5, 4) unhit, so the turn ends in following mode and the next one carries
    // on with this ship.
    EXPECT_EQ(game.opponent.aiMode, amFollow);
    EXPECT_EQ(game.opponent.hitDist, 1);

    // The game is set up again to call the hunting shot alone, because a whole turn goes on to
    // probe and follow and overwrites the state that the first hit leaves.
    game = Game{};
    DrawEmptyFields(game);
    ResetBoards(game, game.myShips, game.cShips, game.cShots);
    game.strategy = TStrategy::Random;
    Ship(3, 4, 3, orVertical);
    game.random.Script({4, 4});
    EXPECT_TRUE(HuntShot(game));
    EXPECT_EQ(game.opponent.hitDist, 1);
    EXPECT_EQ(game.opponent.shipHits, 1);
    EXPECT_EQ(game.opponent.aiMode, amProbe);
    // A hit is stored as the negated size of the ship, here -3 for three cells.
    EXPECT_EQ(game.cShots.at(4, 4), -3);
}

TEST_F(HuntTest, WithNoCellPassingTheFitTestAnyUnshotCellIsShot) {
    // Every row and column is broken up so that no run of four is open: only a fleet that
    // breaks the rules leaves the four-cell ship afloat here.
    for (int r = 0; r < FieldSize; ++r)
        for (int c = 0; c < FieldSize; ++c)
            if ((r + c) % 2 == 0)
                game.cShots.at(r, c) = MissMark;
    // Nothing is scripted, so the cell is truly random and only its parity can be checked: the
    // unshot cells are those where row plus column is odd.
    const Cells shots = Turn();
    // The checks below read the first shot, so an empty turn has to stop the test here.
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ((shots[0].row + shots[0].col) % 2, 1) << shots[0];
    EXPECT_EQ(game.cShots.at(shots[0].row, shots[0].col), MissMark);
}

TEST_F(HuntTest, WithEveryCellKnownTheTurnEndsWithoutAShot) {
    for (int r = 0; r < FieldSize; ++r)
        for (int c = 0; c < FieldSize; ++c)
            game.cShots.at(r, c) = MissMark;
    const TBoard before = game.cShots;
    // The turn must notice that no unshot cell is left, since repeating the draw until one turns
    // up would never end.
    EXPECT_EQ(Turn(), Cells{});
    EXPECT_EQ(game.cShots, before);
    EXPECT_EQ(game.opponent.aiMode, amHunt);
}

} // namespace
} // namespace aquastrel

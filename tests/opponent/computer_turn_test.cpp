// SPDX-License-Identifier: GPL-3.0-or-later
#include "opponent/opponent_fixture.h"

namespace aquastrel {
namespace {

using ComputerTurnTest = OpponentTest;

// A direction is passed over when its neighbour is off the field or already known, and only the
// direction really shot joins the tried set. At (0, 0) up leads off the field, so the probe goes
// right to (0, 1) and the set afterwards holds right alone.
TEST_F(ComputerTurnTest, ProbeStartsAtTheLowestUntriedDirectionAndTurnsUntilOpen) {
    struct Case {
        const char* what;
        TCell firstHit;
        std::vector<TDirection> tried;
        Cells known;
        TCell shot;
        TDirection probeDir;
        std::vector<TDirection> triedAfter;
    };
    const Case table[] = {
        {"up is off the field", {0, 0}, {}, {}, {0, 1}, drRight, {drRight}},
        {"up and right off, down known", {0, 9}, {}, {{1, 9}}, {0, 8}, drLeft, {drLeft}},
        {"left over from a ship along a column",
         {5, 5},
         {drRight, drLeft},
         {},
         {4, 5},
         drUp,
         {drUp, drRight, drLeft}},
        {"up and right tried",
         {5, 5},
         {drUp, drRight},
         {},
         {6, 5},
         drDown,
         {drUp, drRight, drDown}},
        {"the fourth direction empties the set",
         {5, 5},
         {drUp, drRight, drDown},
         {},
         {5, 4},
         drLeft,
         {}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        // The framework runs this once per test, so each further row has to clear the game itself
        // or it would inherit the last row's misses and tried directions.
        SetUp();
        game.opponent.aiMode = amProbe;
        game.opponent.targetRow = c.firstHit.row;
        game.opponent.targetCol = c.firstHit.col;
        // The wound is written by hand, as a hit on a three-cell ship leaves it, so the probe is
        // tested without a hunting shot before it.
        game.cShots.at(c.firstHit.row, c.firstHit.col) = -3;
        for (const TDirection dir : c.tried)
            game.opponent.triedDirs.Include(dir);
        for (const TCell& k : c.known)
            game.cShots.at(k.row, k.col) = MissMark;

        // Water all round: the probe misses and the turn ends.
        EXPECT_EQ(Turn(), (Cells{c.shot}));
        EXPECT_EQ(game.opponent.probeDir, c.probeDir);
        TDirSet after;
        for (const TDirection dir : c.triedAfter)
            after.Include(dir);
        EXPECT_EQ(game.opponent.triedDirs, after);
        EXPECT_EQ(game.cShots.at(c.shot.row, c.shot.col), MissMark);
        EXPECT_TRUE(HasDot(c.shot.row, c.shot.col));
        // A miss keeps the probing mode, so the next turn goes on with the next direction around
        // the same hit.
        EXPECT_EQ(game.opponent.aiMode, amProbe);
    }
}

TEST_F(ComputerTurnTest, ProbeCompletingATwoCellShipMarksItsBlockAndHuntsOn) {
    Ship(4, 4, 2, orHorizontal);
    // With up already tried, the probe after the hit at (4, 4) goes right and strikes (4, 5) at
    // once.
    game.opponent.triedDirs.Include(drUp);
    game.random.Script({4, 4, 8, 8});
    EXPECT_EQ(Turn(), (Cells{{4, 4}, {4, 5}, {8, 8}}));

    EXPECT_EQ(game.cShots.at(4, 4), -2);
    EXPECT_EQ(game.cShots.at(4, 5), -2);
    // The block is rows 3 to 5 by columns 3 to 6: 18 cells, of which 16 surround the ship.
    for (int r = 3; r <= 5; ++r)
        for (int c = 3; c <= 6; ++c)
            if (r != 4 || (c != 4 && c != 5)) {
                EXPECT_EQ(game.cShots.at(r, c), MissMark) << TCell{r, c};
                EXPECT_TRUE(HasDot(r, c)) << TCell{r, c};
            }
    EXPECT_EQ(CellColor(4, 4), SunkColor);
    EXPECT_EQ(CellColor(4, 5), SunkColor);
    // The counters run from one-cell ships upwards, so the two-cell count drops from 3 to 2.
    EXPECT_EQ(game.myAfloat, (SizeCounters{4, 2, 2, 1}));
    EXPECT_EQ(game.opponent.aiMode, amHunt);
}

TEST_F(ComputerTurnTest, TurnEndsAtTheTwentiethHitEvenAfterAHit) {
    Ship(5, 5, 1, orHorizontal);
    game.cHits = 19;
    game.random.Script({5, 5, 0, 0});
    EXPECT_EQ(Turn(), (Cells{{5, 5}}));
    EXPECT_EQ(game.cHits, 20);
    // The pair (0, 0) is still unread, which shows that no second hunt began after the hit.
    EXPECT_EQ(game.random.ScriptedLeft(), 2u);
}

TEST_F(ComputerTurnTest, TurnFiresNothingOnceEitherSideHasTwentyHits) {
    for (const bool computerWon : {true, false}) {
        // A fresh game each time, so that the second case has twenty hits on the player's side
        // only.
        SetUp();
        (computerWon ? game.cHits : game.myHits) = 20;
        EXPECT_EQ(Turn(), Cells{});
        EXPECT_EQ(game.cShots.at(0, 0), 0);
    }
}

TEST_F(ComputerTurnTest, ResettingTheGameClearsTheShotCount) {
    game.random.Script({3, 7});
    EXPECT_EQ(Turn(), (Cells{{3, 7}}));
    EXPECT_EQ(ComputerShotCount(game), 1);

    game = Game{};
    EXPECT_EQ(ComputerShotCount(game), 0);
    DrawEmptyFields(game);
    ResetBoards(game, game.myShips, game.cShips, game.cShots);
    game.random.Script({3, 7});
    // The same cell can be shot again only because the knowledge from the first turn is gone along
    // with the count.
    EXPECT_EQ(Turn(), (Cells{{3, 7}}));
    EXPECT_EQ(game.cShots.at(3, 7), MissMark);
    EXPECT_EQ(ComputerShotCount(game), 1);
}

TEST_F(ComputerTurnTest, TurnBeforeAnyBattleHunts) {
    // The fixture sets hunting mode itself, so its value is replaced here by the one a new game
    // starts with.
    game.opponent.aiMode = Game{}.opponent.aiMode; // as a fresh game leaves it
    game.random.Script({2, 3});
    EXPECT_EQ(Turn(), (Cells{{2, 3}}));
    EXPECT_EQ(game.opponent.aiMode, amHunt);
}

} // namespace
} // namespace aquastrel

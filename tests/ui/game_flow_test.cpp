// SPDX-License-Identifier: GPL-3.0-or-later
// The window's board steps on their own, without widgets.
#include "display/painting.h"
#include "model/game.h"
#include "opponent/new_game.h"
#include "ui/game_flow.h"

#include <gtest/gtest.h>

namespace aquastrel {
namespace {

// Runs the board functions directly and checks the shared global game they change, so no window or
// mouse is involved. Each test starts from a fresh Game with its own clock for the random source.
// SetUpNewGameBoards has to run first, since placing, shooting and BeginBattle all work on the
// boards it lays out.
class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = Game{};
        game.random.SetClock(RandomSource::CountingClock(99));
    }
};

TEST_F(GameFlowTest, NewGameBoardsResetCountersAndTheComputersProbing) {
    // Every value set here differs from the one expected after the reset, so a field left alone
    // shows up.
    game.myHits = 7;
    game.cHits = 9;
    game.probeDir = drLeft;
    game.hitDist = 4;
    game.triedDirs.Include(drDown);
    game.myShips.at(3, 3) = 2;
    game.aiMode = amFollow;
    SetUpNewGameBoards();
    EXPECT_EQ(game.myHits, 0);
    EXPECT_EQ(game.cHits, 0);
    EXPECT_EQ(game.probeDir, drUp);
    EXPECT_EQ(game.hitDist, 2);
    EXPECT_TRUE(game.triedDirs.IsEmpty());
    EXPECT_EQ(game.myShips, TBoard{});
    // Row -1 is a valid index: the shot board has a border around its cells, marked as misses.
    EXPECT_EQ(game.cShots.at(-1, 4), MissMark);
    EXPECT_EQ(game.aiMode, amFollow); // set when the battle begins
    int cells = 0;
    for (int r = 0; r < FieldSize; ++r)
        for (int c = 0; c < FieldSize; ++c)
            cells += game.cShips.at(r, c) > 0 ? 1 : 0;
    EXPECT_EQ(cells, FleetShipCells);
    // Pixel 10,10 lies in cell 0,0, which must look like water even when a ship is there.
    EXPECT_EQ(GetPixel(game.cField, 10, 10), WaterColor);
}

// Positions off a picture have no cell: nothing is read or written, nothing is painted.
TEST_F(GameFlowTest, PositionsOffThePicturesAreIgnored) {
    SetUpNewGameBoards();
    const Game before = game;
    // Integer division rounds -1 / 21 to 0, so a negative position has to be refused before it is
    // turned into a cell.
    const std::pair<int, int> outside[] = {{-1, 0},  {0, -1},    {-21, -21}, {210, 0},
                                           {0, 210}, {230, 230}, {-400, 5}};
    for (const auto& [x, y] : outside) {
        EXPECT_FALSE(PlaceShipByHand(x, y, 0, orHorizontal)) << x << "," << y;
        EXPECT_EQ(PlayerShot(x, y), ShotResult::Ignored) << x << "," << y;
    }
    // The computer's picture is one pixel shorter: y = 209 lies off it.
    EXPECT_EQ(PlayerShot(5, 209), ShotResult::Ignored);
    EXPECT_TRUE(PlaceShipByHand(5, 209, 0, orHorizontal)); // ... but on the player's one
    EXPECT_EQ(game.myShips.at(9, 0), 1);
    // Takes the accepted ship back by hand, so the comparisons below see only what the ignored
    // positions did.
    game.myShips.at(9, 0) = 0;
    game.placedCount = 0;
    game.toPlace = before.toPlace;
    DrawEmptyFields();
    EXPECT_EQ(game.myShips, before.myShips);
    EXPECT_EQ(game.cShips, before.cShips);
    EXPECT_EQ(game.cShots, before.cShots);
    EXPECT_EQ(game.myHits, 0);
}

TEST_F(GameFlowTest, TheComputerOpensOnlyWhenThePlayerDoesNotMoveFirst) {
    SetUpNewGameBoards();
    PlaceFleetAutomatically();
    const TBoard unshot = game.cShots;
    game.playerFirst = true;
    BeginBattle();
    EXPECT_EQ(game.aiMode, amHunt);
    EXPECT_EQ(game.cShots, unshot);
    // The second start reuses the same boards, so only playerFirst can explain the new shot.
    game.playerFirst = false;
    BeginBattle();
    EXPECT_NE(game.cShots, unshot);
}

} // namespace
} // namespace aquastrel

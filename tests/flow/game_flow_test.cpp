// SPDX-License-Identifier: GPL-3.0-or-later
// The window's board steps on their own, without widgets: what each returns is what it did.
#include "autoplay/counting_clock.h"
#include "display/cell_geometry.h"
#include "display/painting.h"
#include "flow/game_flow.h"
#include "flow/match.h"
#include "flow/new_game.h"
#include "model/game.h"
#include "model/placement.h"
#include "tests/model/board_testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <vector>

namespace aquastrel {

inline std::ostream& operator<<(std::ostream& out, const TCell& c) {
    return out << "(" << c.row << ", " << c.col << ")";
}
inline std::ostream& operator<<(std::ostream& out, const TComputerShot& s) {
    return out << s.cell << " " << static_cast<int>(s.result) << " " << s.value;
}

namespace {

int X(int col) {
    return CellLeft(col) + 10;
}
int Y(int row) {
    return CellTop(row) + 10;
}

bool InBox(const TCellBox& box, int row, int col) {
    return row >= box.first.row && row <= box.last.row && col >= box.first.col &&
           col <= box.last.col;
}

// Every pixel that differs between the two pictures lies in a cell of one of the boxes.
void ExpectPaintedWithin(const TFieldPicture& before, const TFieldPicture& after,
                         const std::vector<TCellBox>& boxes, const char* which) {
    for (int y = 0; y < after.Height(); ++y)
        for (int x = 0; x < after.Width(); ++x) {
            if (before.Pixel(x, y) == after.Pixel(x, y))
                continue;
            const int row = CellOfPixel(y);
            const int col = CellOfPixel(x);
            bool told = false;
            for (const TCellBox& box : boxes)
                told = told || InBox(box, row, col) ||
                       // a grid line belongs to the cells on both sides of it
                       InBox(box, CellOfPixel(y - 1), CellOfPixel(x - 1));
            ASSERT_TRUE(told) << which << " pixel " << x << "," << y << " changed untold";
        }
}

class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override { game.random.SetClock(CountingClock(99)); }
    // A new game whose player's fleet is written by hand: one-cell ships at the cells given.
    void BattleWithPlayersSingles(const std::vector<TCell>& singles) {
        SetUpNewGameBoards(game);
        for (const TCell& cell : singles)
            game.myShips.at(cell.row, cell.col) = 1;
        PaintFleet(game);
        game.strategy = TStrategy::Random;
        game.playerFirst = true;
        BeginBattle(game);
    }
    // A water cell of the computer's field away from its ships.
    TCell OpenWater() const {
        for (const TCell& cell : CellsHolding(game.cShips, Water)) {
            bool clear = true;
            for (int r = cell.row - 1; r <= cell.row + 1; ++r)
                for (int c = cell.col - 1; c <= cell.col + 1; ++c)
                    clear = clear && game.cShips.at(r, c) == Water;
            if (clear)
                return cell;
        }
        ADD_FAILURE() << "no open water";
        return {};
    }

    Game game;
};

TEST_F(GameFlowTest, NewGameBoardsResetCountersAndTheComputersProbing) {
    game.myHits = 7;
    game.cHits = 9;
    game.opponent.probeDir = drLeft;
    game.opponent.hitDist = 4;
    game.opponent.triedDirs.Include(drDown);
    game.myShips.at(3, 3) = 2;
    game.myShots.at(2, 2) = MissMark;
    game.opponent.aiMode = amFollow;
    const TSetupOutcome outcome = SetUpNewGameBoards(game);
    EXPECT_EQ(outcome.step, TSetupStep::NewGame);
    EXPECT_EQ(outcome.painted, (TPaintedCells{{WholeField}, {WholeField}}));
    EXPECT_EQ(game.myHits, 0);
    EXPECT_EQ(game.cHits, 0);
    EXPECT_EQ(game.opponent.probeDir, drUp);
    EXPECT_EQ(game.opponent.hitDist, 2);
    EXPECT_TRUE(game.opponent.triedDirs.IsEmpty());
    EXPECT_EQ(game.myShips, TBoard{});
    EXPECT_EQ(game.myShots, TBoard{});
    EXPECT_EQ(game.cShots.at(-1, 4), MissMark);
    EXPECT_EQ(game.opponent.aiMode, amFollow); // set when the battle begins
    int cells = 0;
    for (int r = 0; r < FieldSize; ++r)
        for (int c = 0; c < FieldSize; ++c)
            cells += game.cShips.at(r, c) > 0 ? 1 : 0;
    EXPECT_EQ(cells, FleetShipCells);
    EXPECT_EQ(game.cField.Pixel(10, 10), WaterColor);
}

// Positions off a picture have no cell: nothing is read or written, nothing is painted.
TEST_F(GameFlowTest, PositionsOffThePicturesAreIgnored) {
    SetUpNewGameBoards(game);
    const Game before = game;
    const std::pair<int, int> outside[] = {{-1, 0},  {0, -1},    {-21, -21}, {210, 0},
                                           {0, 210}, {230, 230}, {-400, 5}};
    for (const auto& [x, y] : outside) {
        const TPlaceOutcome placed = PlaceShipByHand(game, x, y, 0, orHorizontal);
        EXPECT_FALSE(placed.onField || placed.placed) << x << "," << y;
        EXPECT_TRUE(placed.painted.my.empty());
        EXPECT_FALSE(PlayerShot(game, x, y).onField) << x << "," << y;
    }
    // The computer's picture is one pixel shorter: y = 209 lies off it.
    EXPECT_FALSE(PlayerShot(game, 5, 209).onField);
    EXPECT_TRUE(
        PlaceShipByHand(game, 5, 209, 0, orHorizontal).placed); // ... but on the player's one
    EXPECT_EQ(game.myShips.at(9, 0), 1);
    game.myShips.at(9, 0) = 0;
    game.placedCount = 0;
    game.toPlace = before.toPlace;
    DrawEmptyFields(game);
    EXPECT_EQ(game.myShips, before.myShips);
    EXPECT_EQ(game.cShips, before.cShips);
    EXPECT_EQ(game.cShots, before.cShots);
    EXPECT_EQ(game.myShots, before.myShots);
    EXPECT_EQ(game.myHits, 0);
}

// A press tells every reason that refuses the ship, and refuses without changing anything.
TEST_F(GameFlowTest, APressTellsThePlacementOrEveryReasonAgainstIt) {
    SetUpNewGameBoards(game);
    ASSERT_TRUE(PlaceShipByHand(game, X(0), Y(0), 3, orHorizontal).placed); // А1–Г1, the only four
    struct Case {
        int row, col;
        std::int32_t k;
        TOrientation orient;
        bool touches, doesNotFit, noShipsLeft;
    };
    // A ship that does not fit always reaches past the board, which CanPlace refuses too.
    const Case cases[] = {
        {1, 0, 2, orVertical, true, false, false},   // under the first ship
        {1, 4, 0, orVertical, true, false, false},   // at its end's corner
        {8, 5, 2, orVertical, true, true, false},    // past the bottom
        {5, 8, 2, orHorizontal, true, true, false},  // past the right edge
        {5, 5, 3, orHorizontal, false, false, true}, // no four left
        {0, 1, 3, orVertical, true, false, true},    // no four left, and on the first ship
        {5, 9, 3, orHorizontal, true, true, true},   // every reason
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col << " k " << c.k);
        const Game before = game;
        const TPlaceOutcome outcome = PlaceShipByHand(game, X(c.col), Y(c.row), c.k, c.orient);
        EXPECT_TRUE(outcome.onField);
        EXPECT_FALSE(outcome.placed);
        EXPECT_EQ(outcome.touches, c.touches);
        EXPECT_EQ(outcome.doesNotFit, c.doesNotFit);
        EXPECT_EQ(outcome.noShipsLeft, c.noShipsLeft);
        EXPECT_FALSE(outcome.sizeUsedUp || outcome.fleetComplete);
        EXPECT_TRUE(outcome.painted.my.empty());
        EXPECT_EQ(game.myShips, before.myShips);
        EXPECT_EQ(game.toPlace, before.toPlace);
        EXPECT_EQ(game.myField.Bits()[0], before.myField.Bits()[0]);
    }

    // The rest of the fleet: each ship's cells, the last of a size and the tenth ship told.
    struct Ship {
        int row, col;
        std::int32_t k;
        TOrientation orient;
    };
    const Ship rest[] = {{0, 9, 2, orVertical},   {2, 0, 2, orHorizontal}, {4, 9, 1, orVertical},
                         {4, 0, 1, orHorizontal}, {4, 3, 1, orHorizontal}, {6, 0, 0, orVertical},
                         {6, 2, 0, orVertical},   {6, 4, 0, orVertical},   {9, 9, 0, orVertical}};
    for (std::size_t i = 0; i < std::size(rest); ++i) {
        const Ship& s = rest[i];
        const TFieldPicture picture = game.myField;
        const TPlaceOutcome outcome = PlaceShipByHand(game, X(s.col), Y(s.row), s.k, s.orient);
        ASSERT_TRUE(outcome.placed) << i;
        const TCell last =
            s.orient == orHorizontal ? TCell{s.row, s.col + s.k} : TCell{s.row + s.k, s.col};
        EXPECT_EQ(outcome.ship, (TCellBox{{s.row, s.col}, last}));
        EXPECT_EQ(outcome.sizeUsedUp, game.toPlace[s.k] == 0 && (i == 1 || i == 4 || i == 8));
        EXPECT_EQ(outcome.fleetComplete, i == std::size(rest) - 1);
        ExpectPaintedWithin(picture, game.myField, outcome.painted.my, "placed");
    }
    // A press off the picture still reports the fleet standing.
    EXPECT_TRUE(PlaceShipByHand(game, -5, 0, 0, orVertical).fleetComplete);
}

TEST_F(GameFlowTest, TheComputerOpensOnlyWhenThePlayerDoesNotMoveFirst) {
    SetUpNewGameBoards(game);
    PlaceFleetAutomatically(game);
    const TBoard unshot = game.cShots;
    game.playerFirst = true;
    EXPECT_TRUE(BeginBattle(game).opening.empty());
    EXPECT_EQ(game.opponent.aiMode, amHunt);
    EXPECT_EQ(game.cShots, unshot);
    game.playerFirst = false;
    const TFieldPicture picture = game.myField;
    const TBattleStart start = BeginBattle(game);
    ASSERT_FALSE(start.opening.empty());
    EXPECT_EQ(start.opening.back().result, ShotResult::Miss);
    EXPECT_EQ(static_cast<std::int64_t>(start.opening.size()), game.opponent.computerShots.count);
    for (const TComputerShot& shot : start.opening)
        EXPECT_NE(game.cShots.at(shot.cell.row, shot.cell.col), Water) << shot;
    ExpectPaintedWithin(picture, game.myField, start.painted.my, "opening");
}

// Each kind of shot of the player, as the rules have it: any cell that holds no intact part is
// a miss and hands the turn to the computer, and a cell shot before is told as such.
TEST_F(GameFlowTest, EachShotOfThePlayerTellsWhatItHitAndWhetherItWasShotBefore) {
    BattleWithPlayersSingles({});
    const TCell single = CellsHolding(game.cShips, 1).front();
    const TCell beside = InField(single.row + 1, single.col) ? TCell{single.row + 1, single.col}
                                                             : TCell{single.row - 1, single.col};
    const TCell water = OpenWater();
    const std::vector<TCell> three = CellsHolding(game.cShips, 3);
    struct Shot {
        const char* what;
        TCell cell;
        ShotResult result;
        bool again;
        std::int32_t ship; // the size of the ship hit
    };
    const Shot shots[] = {
        {"one-cell ship", single, ShotResult::Sunk, false, 1},
        {"its part again", single, ShotResult::Miss, true, 0},
        {"beside it", beside, ShotResult::Miss, false, 0},
        {"water", water, ShotResult::Miss, false, 0},
        {"the same water", water, ShotResult::Miss, true, 0},
        {"a three", three[0], ShotResult::Hit, false, 3},
        {"the three's part again", three[0], ShotResult::Miss, true, 0},
        {"the three's second", three[1], ShotResult::Hit, false, 3},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.what);
        const TFieldPicture my = game.myField;
        const TFieldPicture c = game.cField;
        const std::int64_t fired = game.opponent.computerShots.count;
        const TTurnReport report = PlayerShot(game, X(s.cell.col), Y(s.cell.row));
        EXPECT_TRUE(report.onField);
        EXPECT_EQ(report.shot, (TPlayerShot{s.cell, s.result, s.again, s.ship}));
        // Only a miss hands the turn over; the computer's shots are those it fired.
        EXPECT_EQ(report.computer.empty(), s.result != ShotResult::Miss);
        EXPECT_EQ(static_cast<std::int64_t>(report.computer.size()),
                  game.opponent.computerShots.count - fired);
        EXPECT_FALSE(report.computerWon || report.playerWon);
        ExpectPaintedWithin(my, game.myField, report.painted.my, "player's field");
        ExpectPaintedWithin(c, game.cField, report.painted.c, "computer's field");
    }
    // The three's last part sinks it, with the outline and ring painted within the boxes told.
    const TFieldPicture c = game.cField;
    const TTurnReport sunk = PlayerShot(game, X(three[2].col), Y(three[2].row));
    EXPECT_EQ(sunk.shot.result, ShotResult::Sunk);
    ExpectPaintedWithin(c, game.cField, sunk.painted.c, "sinking");
}

// The computer's shots come back in order with what each did, ending at its miss or at its
// twentieth hit; the game is over only after the latter.
TEST_F(GameFlowTest, TheComputersTurnIsReportedShotByShotUntilItMissesOrWins) {
    BattleWithPlayersSingles({{0, 0}, {0, 2}, {5, 5}});
    const TCell water = OpenWater();
    // Row and column of each hunting draw: А1, В1 and Е6 sink one-cell ships, Г4 misses.
    game.random.Script({0, 0, 0, 2, 5, 5, 3, 3});
    const TFieldPicture my = game.myField;
    const TTurnReport miss = PlayerShot(game, X(water.col), Y(water.row));
    const std::vector<TComputerShot> expected = {{{0, 0}, ShotResult::Sunk, 1},
                                                 {{0, 2}, ShotResult::Sunk, 1},
                                                 {{5, 5}, ShotResult::Sunk, 1},
                                                 {{3, 3}, ShotResult::Miss, 0}};
    EXPECT_EQ(miss.computer, expected);
    EXPECT_FALSE(miss.computerWon);
    ExpectPaintedWithin(my, game.myField, miss.painted.my, "computer's run");

    // A run that ends in the computer's twentieth hit: the game is over and its hits outlined.
    game.myShips.at(8, 8) = 2;
    game.myShips.at(8, 9) = 2;
    game.cHits = 18;
    game.cShots.at(7, 8) = MissMark; // so that the probe turns to the ship's second cell
    game.random.Script({8, 8});
    const TFieldPicture beforeWin = game.myField;
    const TTurnReport won = PlayerShot(game, X(water.col), Y(water.row));
    ASSERT_EQ(won.computer.size(), 2u);
    EXPECT_EQ(won.computer[0], (TComputerShot{{8, 8}, ShotResult::Hit, 2}));
    EXPECT_EQ(won.computer[1].result, ShotResult::Sunk);
    EXPECT_TRUE(won.computerWon);
    EXPECT_FALSE(won.playerWon);
    EXPECT_EQ(won.shot, (TPlayerShot{water, ShotResult::Miss, true}));
    ExpectPaintedWithin(beforeWin, game.myField, won.painted.my, "computer's win");
}

// A game the player wins while the computer is in the middle of a ship: the next battle, opened
// by the computer, hunts afresh. Its first shot does not land beside the ship of the last game.
TEST(MatchTest, TheNextBattleHuntsAfreshAfterAGameWonWhileTheComputerWasMidShip) {
    for (const std::uint64_t seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
        SCOPED_TRACE(seed);
        TMatch match(CountingClock(seed));
        const Game& game = match.State();
        match.NewGame();
        match.Configure({/*playerFirst=*/true, TStrategy::Random});
        match.PlaceFleetAutomatically();
        match.BeginBattle();
        // Misses until the computer has hit a ship it has not sunk, then every ship cell.
        for (const TCell& water : CellsHolding(game.cShips, Water)) {
            if (game.opponent.aiMode != amHunt || FleetSunk(game.cHits))
                break;
            match.Shoot(X(water.col), Y(water.row));
        }
        ASSERT_NE(game.opponent.aiMode, amHunt);
        ASSERT_FALSE(FleetSunk(game.cHits));
        const TCell target{game.opponent.targetRow, game.opponent.targetCol};
        bool won = false;
        for (const std::int32_t size : {1, 2, 3, 4})
            for (const TCell& part : CellsHolding(game.cShips, size))
                won = match.Shoot(X(part.col), Y(part.row)).playerWon || won;
        ASSERT_TRUE(won);

        match.NewGame();
        match.Configure({/*playerFirst=*/false, TStrategy::Random});
        match.PlaceFleetAutomatically();
        const TBattleStart start = match.BeginBattle();
        ASSERT_FALSE(start.opening.empty());
        const TCell first = start.opening.front().cell;
        EXPECT_FALSE(std::abs(first.row - target.row) + std::abs(first.col - target.col) == 1)
            << "the first shot " << first << " lies beside the last game's hit " << target;
    }
}

} // namespace
} // namespace aquastrel

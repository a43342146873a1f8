// SPDX-License-Identifier: GPL-3.0-or-later
// Fleets that break the placement rules, as a loaded fleet file can bring: touching ships, values
// other than 0 to 4, more or fewer ship cells. Every turn ends and nothing outside the boards or
// the counters is touched (the sanitizer build checks the latter).
#include "autoplay/autoplay.h"
#include "autoplay/counting_clock.h"
#include "opponent/opponent_fixture.h"

#include <limits>
#include <random>
#include <string>

namespace aquastrel {
namespace {

using RuleBreakingTest = OpponentTest;

// With all four cells around the first hit known, the probe has no direction left to try. The turn
// must neither stall nor end without a shot: control falls through to a hunting shot within the
// same call of Turn.
TEST_F(RuleBreakingTest, ProbeWithEveryNeighbourKnownReturnsToHuntingInTheSameTurn) {
    game.opponent.aiMode = amProbe;
    game.opponent.targetRow = 5;
    game.opponent.targetCol = 5;
    game.cShots.at(5, 5) = -3;
    for (const TCell& n : Cells{{4, 5}, {5, 6}, {6, 5}, {5, 4}})
        game.cShots.at(n.row, n.col) = MissMark;
    // The scripted pair is the row and column of the hunting shot, so the fallback can be told
    // from a probe by where it lands.
    game.random.Script({8, 8});
    EXPECT_EQ(Turn(), (Cells{{8, 8}}));
    EXPECT_EQ(game.opponent.aiMode, amHunt);
}

TEST_F(RuleBreakingTest, ProbeSinkingATwoBesideAHitThreeMarksTheWholeBlockAroundThePair) {
    // A hit three and, to its right, a two: the probe takes the pair for a sunk two-cell ship,
    // though no ship's outline can be drawn around it.
    game.myShips.at(5, 5) = 3;
    game.myShips.at(5, 6) = 2;
    PaintFleet(game);
    game.opponent.aiMode = amProbe;
    game.opponent.targetRow = 5;
    game.opponent.targetCol = 5;
    game.cShots.at(5, 5) = -3;
    // Agrees with the one hit already marked at 5, 5.
    game.cHits = 1;
    // Aims the probe at 5, 6, the cell with the two. ProbeShot is called directly, so that the
    // direction can be checked afterwards as well.
    TDirection dir = drRight;
    EXPECT_TRUE(ProbeShot(game, dir));
    EXPECT_EQ(dir, drRight);
    EXPECT_EQ(game.opponent.aiMode, amHunt);
    EXPECT_EQ(game.cShots.at(5, 6), -2);
    // Rows 4 to 6 and columns 4 to 7 are twelve cells. Without the pair itself, ten must carry
    // MissMark, including those around the three, whose own size was never reached.
    for (int r = 4; r <= 6; ++r)
        for (int c = 4; c <= 7; ++c)
            if (r != 5 || (c != 5 && c != 6)) {
                EXPECT_EQ(game.cShots.at(r, c), MissMark) << TCell{r, c};
            }
}

TEST_F(RuleBreakingTest, FollowWithBothWaysClosedReturnsToHuntingInTheSameTurn) {
    // Two hits in column 5 and both ends known: the sinking test never came true.
    game.opponent.aiMode = amFollow;
    game.opponent.targetRow = 5;
    game.opponent.targetCol = 5;
    game.opponent.probeDir = drUp;
    game.opponent.hitDist = 1;
    game.opponent.shipHits = 2;
    game.cShots.at(5, 5) = -3;
    game.cShots.at(4, 5) = -3;
    // Upward from 5, 5 the walk meets a known hit and then this miss; downward it meets the miss
    // at 6, 5. Neither way offers a cell to shoot at.
    game.cShots.at(3, 5) = MissMark;
    game.cShots.at(6, 5) = MissMark;
    game.random.Script({8, 8});
    EXPECT_EQ(Turn(), (Cells{{8, 8}}));
    EXPECT_EQ(game.opponent.aiMode, amHunt);
}

TEST_F(RuleBreakingTest, HitOnAValueAboveFourCountsButTouchesNoCounter) {
    game.myShips.at(2, 2) = 5;
    game.myShips.at(3, 2) = 5;
    game.myShips.at(4, 2) = std::numeric_limits<std::int32_t>::max();
    PaintFleet(game);
    // Three more hits make 20, which ends the turn right after 4, 2.
    game.cHits = 17;
    // The cells above and to the right of 2, 2 are empty, and a probe there would miss and end the
    // turn. With both directions marked as tried, the probe goes down to 3, 2.
    game.opponent.triedDirs.Include(drUp);
    game.opponent.triedDirs.Include(drRight);
    game.random.Script({2, 2});
    EXPECT_EQ(Turn(), (Cells{{2, 2}, {3, 2}, {4, 2}}));
    for (int r = 2; r <= 4; ++r) {
        EXPECT_EQ(game.cShots.at(r, 2), OddHitMark);
        EXPECT_EQ(CellColor(r, 2), WoundedColor);
    }
    EXPECT_EQ(game.cHits, 20);
    EXPECT_EQ(game.myAfloat, FleetCounts);
    // No ship was sunk, so the attack is still in its following state when the game is over.
    EXPECT_EQ(game.opponent.aiMode, amFollow);
}

TEST_F(RuleBreakingTest, ValueFiveWhereTheSinkingTestWouldNameSizeFiveDoesNotSink) {
    for (int c = 0; c < 5; ++c)
        game.myShips.at(7, c) = 5;
    PaintFleet(game);
    game.opponent.aiMode = amFollow;
    game.opponent.targetRow = 7;
    game.opponent.targetCol = 0;
    game.opponent.probeDir = drRight;
    game.opponent.hitDist = 4;
    // The shot at 7, 4 raises this to five, equal to the value in the cell. That match must not
    // count as a sinking, since myAfloat has no entry for size five.
    game.opponent.shipHits = 4;
    for (int c = 0; c < 4; ++c)
        game.cShots.at(7, c) = OddHitMark;
    // The next hit is the twentieth, so the turn stops after one shot and leaves the mode to be
    // checked.
    game.cHits = 19;
    EXPECT_EQ(Turn(), (Cells{{7, 4}}));
    EXPECT_EQ(game.opponent.aiMode, amFollow);
    EXPECT_EQ(game.myAfloat, FleetCounts);
}

TEST_F(RuleBreakingTest, NegativeValuesAreMisses) {
    game.myShips.at(1, 1) = -3;
    // The smallest 32-bit value has no positive counterpart, so negating it would overflow.
    game.myShips.at(1, 2) = std::numeric_limits<std::int32_t>::min();
    game.random.Script({1, 1});
    EXPECT_EQ(Turn(), (Cells{{1, 1}}));
    EXPECT_EQ(game.cShots.at(1, 1), MissMark);
    game.random.Script({1, 2});
    EXPECT_EQ(Turn(), (Cells{{1, 2}}));
    EXPECT_EQ(game.cShots.at(1, 2), MissMark);
    EXPECT_EQ(game.cHits, 0);
}

// The order matters: KindName uses the values as indexes into its list of names. FleetKinds is the
// number of kinds, not a kind to test.
enum FleetKind : unsigned { Strewn, AnyValues, ExtraCells, MissingCells, Runs, FleetKinds };

// A random fleet of the kind given.
TBoard RuleBreakingFleet(Game& game, FleetKind kind, unsigned seed) {
    std::mt19937 random(seed);
    // Gives 0 to n - 1; n must not be zero.
    auto below = [&](unsigned n) { return static_cast<int>(random() % n); };
    TBoard fleet;
    auto anyCell = [&]() -> std::int32_t& { return fleet.at(below(10), below(10)); };
    static constexpr std::int32_t odd[] = {
        5,  6,  9,  100, std::numeric_limits<std::int32_t>::max(),
        -1, -4, -5, -6,  std::numeric_limits<std::int32_t>::min()};
    switch (kind) {
    case Strewn: // sizes 1 to 4 strewn at any density
        // The count may be zero, and a cell drawn twice is overwritten, so it is only an upper
        // bound on the ship cells.
        for (int n = below(90); n > 0; --n)
            anyCell() = 1 + below(4);
        break;
    case AnyValues: // any values
        for (int n = below(60); n > 0; --n)
            anyCell() = below(2) ? 1 + below(4) : odd[below(std::size(odd))];
        break;
    case ExtraCells:   // a legal fleet with extra ship cells
    case MissingCells: // a legal fleet with cells taken away or changed
        // The legal fleet is drawn from the game's own random source, so that source is tied to
        // the seed first.
        game.random.SetClock(CountingClock(seed));
        PlaceFleetAtRandom(fleet, game.random);
        // One to six cells change. ExtraCells writes 1 to 4, possibly over a ship; MissingCells
        // writes 0 to 5, where 0 removes a cell and 5 is out of range.
        for (int n = 1 + below(6); n > 0; --n)
            anyCell() = kind == ExtraCells ? 1 + below(4) : below(6);
        break;
    case Runs:
    case FleetKinds: // straight runs of any length, crossing and touching
        for (int n = 1 + below(14); n > 0; --n) {
            const bool across = below(2) == 0;
            const int length = 1 + below(9);
            // Two times in three the value equals the run's length, so a run of nine carries
            // nines; otherwise it is 1 to 6 whatever the length.
            const int value = below(3) ? length : 1 + below(6);
            const int r0 = below(10);
            const int c0 = below(10);
            for (int i = 0; i < length; ++i) {
                const int r = across ? r0 : r0 + i;
                const int c = across ? c0 + i : c0;
                // Runs are clipped at the edge: one of length 5 going down from row 8 keeps only
                // rows 8 and 9.
                if (InField(r, c))
                    fleet.at(r, c) = value;
            }
        }
    }
    return fleet;
}

// About a quarter of the entries become NaN, an infinity, -1 or 0.4; the others are 0 to 0.4 in
// steps of 0.1, which makes ties frequent.
void FillStats(Game& game, unsigned seed) {
    std::mt19937 random(seed);
    static constexpr double odd[] = {std::numeric_limits<double>::quiet_NaN(),
                                     std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity(), -1.0, 0.4};
    for (auto& row : game.shipStats)
        for (double& v : row)
            v = random() % 4 == 0 ? odd[random() % std::size(odd)]
                                  : 0.1 * static_cast<double>(random() % 5);
}

// The computer shoots on until it has 20 hits or no field cell is left unknown.
bool PlayedToTheEnd(const Game& game) {
    if (game.cHits == FleetShipCells)
        return true;
    for (int r = 0; r < FieldSize; ++r)
        for (int c = 0; c < FieldSize; ++c)
            if (game.cShots.at(r, c) == 0)
                return false;
    return true;
}

class RuleBreakingFleetTest : public ::testing::TestWithParam<FleetKind> {};

TEST_P(RuleBreakingFleetTest, EveryTurnEndsAndTheGameIsPlayedToItsEnd) {
    constexpr unsigned Fleets = 400;
    for (unsigned seed = 0; seed < Fleets; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Game game;
        const TBoard fleet = RuleBreakingFleet(game, GetParam(), seed);
        // Building the fleet may have used the random source, so the clock is set anew before
        // play.
        game.random.SetClock(CountingClock(90000 + 2 * seed));
        const TStrategy strategy = seed % 2 ? TStrategy::Statistics : TStrategy::Random;
        if (strategy == TStrategy::Statistics)
            FillStats(game, seed);
        SetUpAutoplay(game, strategy, fleet);

        bool freshCells = true;
        // The board as it stood before the current shot. It is copied anew after each one, because
        // by the time the callback runs the shot is already marked.
        TBoard before = game.cShots;
        const TAutoplayResult result = PlayOutComputer(game, [&](const TComputerShot& shot) {
            const TCell at = shot.cell;
            // InField comes first, so that a shot off the field never indexes the board.
            freshCells = freshCells && InField(at.row, at.col) && before.at(at.row, at.col) == 0;
            before = game.cShots;
        });

        ASSERT_TRUE(freshCells) << "a shot off the field or at a known cell";
        // Strictly below the limit: a game that uses up its allowance of turns counts as one that
        // did not end.
        EXPECT_LT(result.turns, MaxAutoplayTurns);
        EXPECT_LE(game.cHits, FleetShipCells);
        EXPECT_TRUE(PlayedToTheEnd(game));
        // Shooting may change only the marks, never the fleet.
        EXPECT_EQ(game.myShips, fleet);
        // Unknown cells are 0 and marks are negative. Negating a fleet value of -4 would leave a
        // positive code here.
        for (const std::int32_t code : game.cShots.cells)
            ASSERT_LE(code, 0);
    }
}

std::string KindName(const ::testing::TestParamInfo<FleetKind>& kind) {
    static const char* const names[] = {"Strewn", "AnyValues", "ExtraCells", "MissingCells",
                                        "Runs"};
    return names[kind.param];
}

INSTANTIATE_TEST_SUITE_P(Kinds, RuleBreakingFleetTest,
                         ::testing::Values(Strewn, AnyValues, ExtraCells, MissingCells, Runs),
                         KindName);

TEST(RuleBreakingFieldTest, EmptyAndFullFieldsArePlayedToTheEnd) {
    // With 0 nothing can be hit, so the game ends only when every cell is known; 7 fills the field
    // with a value no ship has.
    for (const std::int32_t value : {0, 1, 2, 4, 7}) {
        SCOPED_TRACE(value);
        Game game;
        TBoard fleet;
        for (int r = 0; r < FieldSize; ++r)
            for (int c = 0; c < FieldSize; ++c)
                fleet.at(r, c) = value;
        SetUpAutoplay(game, TStrategy::Random, fleet);
        const TAutoplayResult result = PlayOutComputer(game);
        EXPECT_TRUE(PlayedToTheEnd(game));
        // Holds as long as no cell is shot at twice.
        EXPECT_LE(result.shots, FieldSize * FieldSize);
    }
}

} // namespace
} // namespace aquastrel

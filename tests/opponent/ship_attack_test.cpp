// SPDX-License-Identifier: GPL-3.0-or-later
// Sinking one ship from its first hit: probing, following, the reversal, and turns that resume.
#include "opponent/opponent_fixture.h"

namespace aquastrel {
namespace {

struct Placed {
    int row, col, size;
    TOrientation orient;
};

struct AttackCase {
    const char* name;
    Placed ship;
    std::vector<TDirection> tried; // triedDirs when the ship is first hit
    Cells known;                   // MissMark beforehand
    TCell firstHit;
    std::vector<Cells> turns; // the shots of each turn, the last one sinking the ship
};

std::ostream& operator<<(std::ostream& out, const AttackCase& c) {
    return out << c.name;
}

constexpr TOrientation H = orHorizontal;
constexpr TOrientation V = orVertical;

const AttackCase attackCases[] = {
    {"ProbeTurnsOffTheTopEdge", {0, 0, 2, H}, {}, {}, {0, 0}, {{{0, 0}, {0, 1}}}},
    {"ProbeTurnsPastEdgesAndAKnownCell", {0, 8, 2, H}, {}, {{1, 9}}, {0, 9}, {{{0, 9}, {0, 8}}}},
    {"ProbeMissResumesNextTurn",
     {4, 5, 3, H},
     {},
     {},
     {4, 5},
     {{{4, 5}, {3, 5}}, {{4, 6}, {4, 7}}}},
    {"FollowMissThenReversal", {3, 2, 3, V}, {}, {}, {4, 2}, {{{4, 2}, {3, 2}, {2, 2}}, {{5, 2}}}},
    {"FourCellShipFoundOutOfOrder",
     {2, 7, 4, V},
     {},
     {},
     {3, 7},
     {{{3, 7}, {2, 7}, {1, 7}}, {{4, 7}, {5, 7}}}},
    // The onward way is closed before any following shot has missed: the far side is taken from
    // the cell next to the first hit.
    {"EarlyReversalAtTheTopEdge", {0, 4, 3, V}, {}, {}, {1, 4}, {{{1, 4}, {0, 4}, {2, 4}}}},
    {"EarlyReversalAtTheRightEdge", {4, 7, 3, H}, {drUp}, {}, {4, 8}, {{{4, 8}, {4, 9}, {4, 7}}}},
    {"EarlyReversalAtTheBottomEdge",
     {7, 4, 3, V},
     {drUp, drRight},
     {},
     {8, 4},
     {{{8, 4}, {9, 4}, {7, 4}}}},
    {"EarlyReversalAtTheLeftEdge",
     {4, 0, 3, H},
     {drUp, drRight, drDown},
     {},
     {4, 1},
     {{{4, 1}, {4, 0}, {4, 2}}}},
    {"EarlyReversalAtAKnownCell", {3, 4, 3, V}, {}, {{2, 4}}, {4, 4}, {{{4, 4}, {3, 4}, {5, 4}}}},
    {"EarlyReversalAfterAnOnwardHit",
     {0, 4, 4, V},
     {},
     {},
     {2, 4},
     {{{2, 4}, {1, 4}, {0, 4}, {3, 4}}}},
    {"EarlyReversalWalksOutward",
     {5, 6, 4, H},
     {drUp},
     {},
     {5, 8},
     {{{5, 8}, {5, 9}, {5, 7}, {5, 6}}}},
};

class ShipAttackTest : public OpponentTest, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(ShipAttackTest, SinksTheShipWithTheExpectedShotsOfEachTurn) {
    const AttackCase& c = GetParam();
    Ship(c.ship.row, c.ship.col, c.ship.size, c.ship.orient);
    for (const TDirection dir : c.tried)
        game.opponent.triedDirs.Include(dir);
    for (const TCell& k : c.known)
        game.cShots.at(k.row, k.col) = MissMark;
    // The ship's last hit is the twentieth, so the turn that sinks it ends there.
    game.cHits = FleetShipCells - c.ship.size;
    game.random.Script({c.firstHit.row, c.firstHit.col});

    for (std::size_t t = 0; t < c.turns.size(); ++t) {
        EXPECT_EQ(Turn(), c.turns[t]) << "turn " << t + 1;
        // A following shot that misses takes the walk back to the cell next to the first hit.
        if (t + 1 < c.turns.size() && game.opponent.aiMode == amFollow) {
            EXPECT_EQ(game.opponent.hitDist, 1) << "turn " << t + 1;
        }
    }

    EXPECT_EQ(game.cHits, FleetShipCells);
    EXPECT_EQ(game.opponent.aiMode, amHunt);
    EXPECT_EQ(game.myAfloat[c.ship.size - 1], FleetCounts[c.ship.size - 1] - 1);
    for (int i = 0; i < c.ship.size; ++i) {
        const int r = c.ship.row + (c.ship.orient == V ? i : 0);
        const int col = c.ship.col + (c.ship.orient == H ? i : 0);
        EXPECT_EQ(game.cShots.at(r, col), -c.ship.size);
        EXPECT_EQ(CellColor(r, col), SunkColor) << TCell{r, col};
    }
    if (c.ship.size > 2) {
        // Following leaves exactly the two directions across the ship's line.
        TDirSet across;
        across.Include(c.ship.orient == V ? drRight : drUp);
        across.Include(c.ship.orient == V ? drLeft : drDown);
        EXPECT_EQ(game.opponent.triedDirs, across);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShipAttackTest, ::testing::ValuesIn(attackCases),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace aquastrel

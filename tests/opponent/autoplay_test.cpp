// SPDX-License-Identifier: GPL-3.0-or-later
// Whole games against random legal fleets: after every shot the computer's record, its picture
// and its counters agree with the player's fleet.
#include "autoplay/autoplay.h"
#include "autoplay/counting_clock.h"
#include "opponent/opponent_fixture.h"

#include <random>
#include <sstream>
#include <string>

namespace aquastrel {
namespace {

// Plays whole games by the computer against a known fleet and compares its knowledge with the
// truth after each shot. ShipsOf turns the fleet into a list of ships once per game, after set-up
// has filled myShips. PlayOutComputer then calls back after a shot, and Disagreement checks the
// shot record, the cell colours and the counters against that list. An empty string means
// agreement, and the first other answer is kept until the game ends. A separate test checks the
// state that set-up leaves behind.
struct FleetShip {
    Cells cells;
    int size;
};

// The ships of a legal fleet: runs of equal sizes joined side by side.
std::vector<FleetShip> ShipsOf(const TBoard& fleet) {
    std::vector<FleetShip> ships;
    bool seen[FieldSize][FieldSize] = {};
    for (int r = 0; r < FieldSize; ++r)
        for (int c = 0; c < FieldSize; ++c) {
            // Cells already claimed by an earlier ship are skipped, so each ship is found once,
            // from its top or left end.
            if (fleet.at(r, c) <= 0 || seen[r][c])
                continue;
            // A ship cell holds its ship's size, so the first cell already tells how many cells to
            // collect.
            FleetShip ship{{}, fleet.at(r, c)};
            // Ships of a legal fleet never touch, so a ship cell to the right must belong to the
            // same ship. A single-cell ship counts as down, which makes no difference for one
            // step.
            const bool across = c + 1 < FieldSize && fleet.at(r, c + 1) > 0;
            for (int i = 0; i < ship.size; ++i) {
                const TCell x{r + (across ? 0 : i), c + (across ? i : 0)};
                seen[x.row][x.col] = true;
                ship.cells.push_back(x);
            }
            ships.push_back(ship);
        }
    return ships;
}

// The first disagreement between cShots, myField, the counters and the fleet, or "".
std::string Disagreement(const Game& game, const std::vector<FleetShip>& ships) {
    std::ostringstream out;
    int hits = 0;
    for (int r = 0; r < FieldSize && out.str().empty(); ++r)
        for (int c = 0; c < FieldSize && out.str().empty(); ++c) {
            const std::int32_t known = game.cShots.at(r, c);
            const std::int32_t fleet = game.myShips.at(r, c);
            // A miss must lie on water and show a dot; a hit must be the negated fleet value, such
            // as -3 on a 3. The comma expression counts a hit before comparing it, so correct hits
            // are counted too.
            if (known == MissMark && (fleet != 0 || !HasDot(game, r, c)))
                out << "MissMark at " << TCell{r, c} << " holding " << fleet << " or without dot";
            else if (known < 0 && known != MissMark && (++hits, known != -fleet))
                out << "hit " << known << " at " << TCell{r, c} << " on " << fleet;
            else if (known > 0 || known < MissMark)
                out << "code " << known << " at " << TCell{r, c};
        }
    SizeCounters afloat{};
    for (const FleetShip& ship : ships) {
        bool sunk = true;
        // One cell not yet recorded as hit keeps the whole ship afloat.
        for (const TCell& x : ship.cells)
            sunk = sunk && game.cShots.at(x.row, x.col) == -ship.size;
        if (!sunk)
            ++afloat[ship.size - 1];
        for (const TCell& x : ship.cells) {
            const bool isHit = game.cShots.at(x.row, x.col) != 0;
            const TColor expected = sunk ? SunkColor : isHit ? WoundedColor : ShipColor;
            if (CellColor(game, x.row, x.col) != expected)
                out << "colour of ship cell " << x << "; ";
            // Only a sunk ship has its surroundings checked; water beside a wounded one may still
            // be unknown.
            if (!sunk)
                continue;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int r = x.row + dr;
                    const int c = x.col + dc;
                    // The ship's own cells are non-zero in myShips and drop out here, which leaves
                    // the water around it, corners included.
                    if (InField(r, c) && game.myShips.at(r, c) == 0 &&
                        game.cShots.at(r, c) != MissMark)
                        out << "unmarked neighbour " << TCell{r, c} << " of a sunk ship; ";
                }
        }
    }
    if (afloat != game.myAfloat)
        out << "myAfloat disagrees; ";
    if (hits != game.cHits)
        out << "cHits " << game.cHits << " for " << hits << " hits; ";
    return out.str();
}

class AutoplayTest : public ::testing::TestWithParam<TStrategy> {
protected:
    Game game;
};

TEST_P(AutoplayTest, SinksEveryRandomFleetAndAgreesWithItAfterEveryShot) {
    const TStrategy strategy = GetParam();
    constexpr int Games = 200;
    for (int seed = 0; seed < Games; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        game.random.SetClock(CountingClock(7000 + 2 * static_cast<unsigned>(seed)));
        // Statistics come from their own generator, so filling them takes no draws from
        // game.random, and a given seed repeats the same table.
        std::mt19937 statsRandom(static_cast<unsigned>(seed));
        for (auto& row : game.shipStats)
            for (double& v : row) // few distinct values, so ties are common
                v = 0.1 * static_cast<double>(statsRandom() % 6);
        SetUpAutoplay(game, strategy);
        // Copied after set-up has placed the fleet; the comparison at the end shows that shooting
        // left myShips unchanged.
        const TBoard fleet = game.myShips;
        const std::vector<FleetShip> ships = ShipsOf(fleet);
        ASSERT_EQ(ships.size(), FleetShipSizes.size());

        std::string problem;
        // The callback runs once the shot is recorded, so telling a repeated shot from a new one
        // needs the record as it was before.
        TBoard before = game.cShots;
        const TAutoplayResult result = PlayOutComputer(game, [&](const TComputerShot& shot) {
            // Later shots must not overwrite the first problem, which is the one nearest the
            // cause.
            if (!problem.empty())
                return;
            if (!InField(shot.cell.row, shot.cell.col) ||
                before.at(shot.cell.row, shot.cell.col) != 0)
                problem = "shot at a known cell";
            else
                problem = Disagreement(game, ships);
            before = game.cShots;
        });

        EXPECT_EQ(problem, "");
        EXPECT_EQ(game.cHits, FleetShipCells);
        EXPECT_EQ(game.myAfloat, (SizeCounters{0, 0, 0, 0}));
        // No cell may be shot twice, so the field's cell count bounds the game.
        EXPECT_LE(result.shots, FieldSize * FieldSize);
        EXPECT_EQ(game.myShips, fleet);
    }
}

INSTANTIATE_TEST_SUITE_P(Strategies, AutoplayTest,
                         ::testing::Values(TStrategy::Random, TStrategy::Statistics),
                         [](const auto& test) {
                             // Test names in GoogleTest may hold only letters, digits and
                             // underscores and must be unique, hence the enum's number.
                             return "Strategy" + std::to_string(static_cast<int>(test.param));
                         });

TEST(AutoplaySetUpTest, StartsAsANewGameWithThePlayersFleetPainted) {
    Game game;
    // Leftovers of an earlier game, which set-up has to replace with starting values.
    game.opponent.aiMode = amFollow;
    game.cHits = 7;
    game.opponent.triedDirs.Include(drLeft);
    TBoard fleet;
    // Not a legal fleet: one cell with a value no ship size has, so the comparison below shows
    // that the given board is taken as it is.
    fleet.at(3, 3) = 9;
    SetUpAutoplay(game, TStrategy::Statistics, fleet);
    EXPECT_EQ(game.myShips, fleet);
    EXPECT_EQ(game.strategy, TStrategy::Statistics);
    EXPECT_EQ(game.opponent.aiMode, amHunt);
    EXPECT_EQ(game.cHits, 0);
    EXPECT_TRUE(game.opponent.triedDirs.IsEmpty());
    EXPECT_EQ(game.opponent.probeDir, drUp);
    EXPECT_EQ(game.opponent.hitDist, 2);
    EXPECT_EQ(game.cShots.at(-1, 5), MissMark);
    EXPECT_EQ(ShipsOf(game.cShips).size(), FleetShipSizes.size());
    EXPECT_EQ(CellColor(game, 3, 3), ShipColor);
    EXPECT_EQ(CellColor(game, 3, 4), WaterColor);
}

} // namespace
} // namespace aquastrel

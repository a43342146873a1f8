// Whole computer games with the game's outlining and miss read-back against the same games with
// the straightforward versions: after every shot both games hold the same pictures, knowledge,
// counters and shooting state. Legal fleets and fleets that break the rules alike.
#include "display/outline_oracle.h"

#include "display/painting.h"
#include "model/game.h"
#include "model/placement.h"
#include "opponent/autoplay.h"
#include "opponent/computer.h"
#include "opponent/shot_observer.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <sstream>
#include <string>
#include <utility>

namespace aquastrel {
namespace {

// One pass of the turn loop as ComputerTurn runs it, with the straightforward passes after the
// shot. Returns whether the pass fired a shot.
bool OraclePass(bool& hit) {
    const std::int64_t before = ComputerShotCount();
    switch (game.aiMode) {
    case amProbe: {
        std::int32_t dir = drUp;
        while (dir <= drLeft && game.triedDirs.Contains(dir))
            ++dir;
        game.probeDir = dir <= drLeft ? dir : drUp;
        ProbeShot(game.myField, hit, game.probeDir);
        game.triedDirs.Include(game.probeDir);
        if (game.triedDirs.IsFull())
            game.triedDirs.Clear();
        break;
    }
    case amFollow:
        game.triedDirs.Clear();
        game.followDir = game.probeDir;
        FollowShot(game.myField, hit, game.followDir, game.cShots);
        break;
    default:
        game.aiMode = amHunt;
        game.hitDist = 0;
        game.shipHits = 0;
        HuntShot(game.myField, hit);
        break;
    }
    for (std::int32_t k = 3; k >= 1; --k)
        oracle::MarkSunkShips(k, game.cShots, game.myField);
    oracle::SyncMisses(game.myField, game.cShots);
    return ComputerShotCount() != before;
}

// What must agree after every shot; empty when all does.
std::string Differences(const Game& fast, const Game& slow) {
    std::ostringstream out;
    auto check = [&](bool same, const char* what) {
        if (!same)
            out << what << ' ';
    };
    check(fast.myField == slow.myField, "myField");
    check(fast.myField.IsCreated() == slow.myField.IsCreated(), "myField created");
    check(fast.cShots == slow.cShots, "cShots");
    check(fast.myAfloat == slow.myAfloat, "myAfloat");
    check(fast.cHits == slow.cHits, "cHits");
    check(fast.aiMode == slow.aiMode, "aiMode");
    check(fast.targetRow == slow.targetRow && fast.targetCol == slow.targetCol, "target");
    check(fast.probeDir == slow.probeDir, "probeDir");
    check(fast.followDir == slow.followDir, "followDir");
    check(fast.hitDist == slow.hitDist, "hitDist");
    check(fast.shipHits == slow.shipHits, "shipHits");
    check(fast.triedDirs == slow.triedDirs, "triedDirs");
    return out.str();
}

// Plays the game set up in `game` to its end, and beside it, shot for shot, the same game with the
// straightforward passes. Returns the shots fired; records a failure at the first difference.
int PlayBothWays(const std::string& what) {
    Game slow = game;
    int shots = 0;
    bool failed = false;
    bool slowHit = true;
    SetShotObserver([&](std::int32_t row, std::int32_t col) {
        if (failed)
            return;
        ++shots;
        // The straightforward game fires its next shot: passes without a shot (a ship given up)
        // go on to the next pass, as in the turn loop.
        std::swap(game, slow);
        bool fired = false;
        for (int pass = 0; pass < 3 && !fired; ++pass)
            fired = OraclePass(slowHit);
        std::swap(game, slow);
        std::string diff = fired ? Differences(game, slow) : std::string("no shot");
        if (!diff.empty()) {
            failed = true;
            ADD_FAILURE() << what << ", shot " << shots << " at (" << row << ", " << col
                          << "): " << diff;
        }
    });
    PlayOutComputer();
    SetShotObserver({});
    return shots;
}

// A random source for building fleets, seeded through a counting clock as the game's is.
class FleetMaker {
public:
    explicit FleetMaker(std::uint64_t seed) {
        random_.SetClock(RandomSource::CountingClock(seed));
        random_.ReseedFromClock();
    }

    // A fleet that breaks the rules in one of several ways, chosen by the seed.
    TBoard RuleBreaking(int kind) {
        TBoard fleet;
        switch (kind % 4) {
        case 0:
            // The ten ships anywhere on the field: touching, crossing, overwriting each other.
            for (std::int32_t size : FleetShipSizes)
                Ship(fleet, size, size);
            break;
        case 1: {
            // A legal fleet with odd values dropped on it.
            PlaceFleetAtRandom(fleet);
            constexpr std::array<std::int32_t, 9> odd{-1,
                                                      -3,
                                                      MissMark,
                                                      -6,
                                                      5,
                                                      6,
                                                      7,
                                                      std::numeric_limits<std::int32_t>::max(),
                                                      std::numeric_limits<std::int32_t>::min()};
            for (int i = random_.Draw(8); i >= 0; --i)
                fleet.at(random_.Draw(FieldSize), random_.Draw(FieldSize)) =
                    odd[static_cast<std::size_t>(random_.Draw(odd.size()))];
            break;
        }
        case 2:
            // Ships longer than four, written with their own length, beside ordinary ones.
            for (int i = 0; i < 6; ++i) {
                const std::int32_t size = 1 + random_.Draw(6);
                Ship(fleet, size, size);
            }
            break;
        default:
            // Too many small ships, packed: many touch.
            for (int i = 0; i < 14; ++i) {
                const std::int32_t size = 1 + random_.Draw(3);
                Ship(fleet, size, size);
            }
            break;
        }
        return fleet;
    }

private:
    void Ship(TBoard& fleet, std::int32_t size, std::int32_t value) {
        const bool vertical = random_.Draw(2) == 1;
        const int length = size < FieldSize ? size : FieldSize;
        const int r = random_.Draw(FieldSize - (vertical ? length - 1 : 0));
        const int c = random_.Draw(FieldSize - (vertical ? 0 : length - 1));
        for (int i = 0; i < length; ++i)
            fleet.at(r + (vertical ? i : 0), c + (vertical ? 0 : i)) = value;
    }

    RandomSource random_;
};

void FillStats(std::uint64_t seed) {
    RandomSource random;
    random.SetClock(RandomSource::CountingClock(seed));
    random.ReseedFromClock();
    for (auto& row : game.shipStats)
        for (double& v : row)
            v = 0.1 * random.Draw(8);
}

struct TGameBatch {
    const char* what;
    std::int32_t strategy;
    bool ruleBreaking;
    std::uint64_t firstSeed;
    int games;
};

void PrintTo(const TGameBatch& batch, std::ostream* out) {
    *out << batch.what;
}

class FastPassesOracleTest : public ::testing::TestWithParam<TGameBatch> {
protected:
    void TearDown() override { SetShotObserver({}); }
};

TEST_P(FastPassesOracleTest, EveryShotLeavesTheSameGameAsTheStraightforwardPasses) {
    const TGameBatch& batch = GetParam();
    game = Game{};
    game.random.SetClock(RandomSource::CountingClock(batch.firstSeed));
    FillStats(batch.firstSeed);
    long long shots = 0;
    for (int g = 0; g < batch.games && !HasFailure(); ++g) {
        const std::uint64_t seed = batch.firstSeed + static_cast<std::uint64_t>(g);
        if (batch.ruleBreaking) {
            FleetMaker maker(seed);
            SetUpAutoplay(batch.strategy, maker.RuleBreaking(g));
        } else {
            SetUpAutoplay(batch.strategy);
        }
        shots += PlayBothWays(std::string(batch.what) + ", game " + std::to_string(g));
    }
    // Every game fires shots; the comparison is not vacuous.
    EXPECT_GE(shots, static_cast<long long>(batch.games) * 20);
}

// 10,000 games in all, split so that each case stays short in the sanitizer build.
INSTANTIATE_TEST_SUITE_P(
    Games, FastPassesOracleTest,
    ::testing::Values(TGameBatch{"legal_strategy_1_a", 1, false, 1, 1250},
                      TGameBatch{"legal_strategy_1_b", 1, false, 1251, 1250},
                      TGameBatch{"legal_strategy_2_a", 2, false, 100001, 1250},
                      TGameBatch{"legal_strategy_2_b", 2, false, 101251, 1250},
                      TGameBatch{"rule_breaking_strategy_1_a", 1, true, 200001, 1250},
                      TGameBatch{"rule_breaking_strategy_1_b", 1, true, 201251, 1250},
                      TGameBatch{"rule_breaking_strategy_2_a", 2, true, 300001, 1250},
                      TGameBatch{"rule_breaking_strategy_2_b", 2, true, 301251, 1250}),
    [](const auto& param) { return std::string(param.param.what); });

} // namespace
} // namespace aquastrel

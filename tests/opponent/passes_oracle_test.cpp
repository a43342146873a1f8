// SPDX-License-Identifier: GPL-3.0-or-later
// Whole computer games as ComputerTurn plays them, outlining and reading misses back only after a
// hit, against the same games with both passes run after every shot: after every shot both games
// hold the same pictures, knowledge, counters and shooting state. Legal fleets and fleets that
// break the rules alike.
#include "autoplay/autoplay.h"
#include "autoplay/counting_clock.h"
#include "autoplay/shot_observer.h"
#include "display/painting.h"
#include "display/sunk_ships.h"
#include "model/game.h"
#include "model/placement.h"
#include "opponent/follow_shot.h"
#include "opponent/hunt_shot.h"
#include "opponent/probe_shot.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace aquastrel {
namespace {

// One pass of the turn loop as ComputerTurn runs it, with the outlining and the read-back after
// the shot whatever it did. Returns whether the pass fired a shot.
bool OraclePass() {
    const std::int64_t before = ComputerShotCount();
    switch (game.aiMode) {
    case amProbe: {
        TDirection dir = drUp;
        for (const TDirection d : {drLeft, drDown, drRight, drUp})
            if (!game.triedDirs.Contains(d))
                dir = d;
        game.probeDir = dir;
        ProbeShot(game.myField, game.probeDir);
        game.triedDirs.Include(game.probeDir);
        if (game.triedDirs.IsFull())
            game.triedDirs.Clear();
        break;
    }
    case amFollow:
        game.triedDirs.Clear();
        game.followDir = game.probeDir;
        FollowShot(game.myField, game.followDir);
        break;
    default:
        game.aiMode = amHunt;
        game.hitDist = 0;
        game.shipHits = 0;
        HuntShot(game.myField);
        break;
    }
    for (std::int32_t k = 3; k >= 1; --k)
        MarkSunkShips(k, game.cShots, game.myField);
    SyncMisses(game.myField, game.cShots);
    return ComputerShotCount() != before;
}

// What must agree after every shot; empty when all does.
std::string Differences(const Game& played, const Game& oracle) {
    std::ostringstream out;
    auto check = [&](bool same, const char* what) {
        if (!same)
            out << what << ' ';
    };
    check(played.myField == oracle.myField, "myField");
    check(played.myField.IsCreated() == oracle.myField.IsCreated(), "myField created");
    check(played.cShots == oracle.cShots, "cShots");
    check(played.myAfloat == oracle.myAfloat, "myAfloat");
    check(played.cHits == oracle.cHits, "cHits");
    check(played.aiMode == oracle.aiMode, "aiMode");
    check(played.targetRow == oracle.targetRow && played.targetCol == oracle.targetCol, "target");
    check(played.probeDir == oracle.probeDir, "probeDir");
    check(played.followDir == oracle.followDir, "followDir");
    check(played.hitDist == oracle.hitDist, "hitDist");
    check(played.shipHits == oracle.shipHits, "shipHits");
    check(played.triedDirs == oracle.triedDirs, "triedDirs");
    return out.str();
}

// Follows the game set up in `game` shot by shot with the same game played with the passes after
// every shot, kept in `oracle_` and swapped into `game` for each of its shots.
class TwoGames {
public:
    explicit TwoGames(std::string what)
        : what_(std::move(what))
        , oracle_(game) {
        oracle_.computerShots.observer = {};
    }

    // Plays both to the end; returns the shots fired. Records a failure at the first difference.
    int PlayOut() {
        // The observer lives in `game` and is swapped away while it runs, so it only hands over
        // to this object, which stays where it is.
        TwoGames* self = this;
        SetShotObserver([self](std::int32_t row, std::int32_t col) { self->OnShot(row, col); });
        PlayOutComputer();
        SetShotObserver({});
        return shots_;
    }

private:
    void OnShot(std::int32_t row, std::int32_t col) {
        if (failed_)
            return;
        ++shots_;
        // The game with the passes after every shot fires its next shot: a pass that gives a ship
        // up without a shot goes on to the next pass, as in the turn loop.
        std::swap(game, oracle_);
        bool fired = false;
        for (int pass = 0; pass < 3 && !fired; ++pass)
            fired = OraclePass();
        std::swap(game, oracle_);
        const std::string diff = fired ? Differences(game, oracle_) : std::string("no shot");
        if (!diff.empty()) {
            failed_ = true;
            ADD_FAILURE() << what_ << ", shot " << shots_ << " at (" << row << ", " << col
                          << "): " << diff;
        }
    }

    std::string what_;
    Game oracle_;
    int shots_ = 0;
    bool failed_ = false;
};

// A random source for building fleets, seeded through a counting clock as the game's is.
class FleetMaker {
public:
    explicit FleetMaker(std::uint64_t seed) {
        random_.SetClock(CountingClock(seed));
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
    random.SetClock(CountingClock(seed));
    random.ReseedFromClock();
    for (auto& row : game.shipStats)
        for (double& v : row)
            v = 0.1 * random.Draw(8);
}

// The games are played in sixteen parts: four kinds of game, each in four parts, so that each
// case stays short in the sanitizer build.
constexpr int Parts = 16;
// The full run, which CI plays; a part's games are always the first of its full run.
constexpr int FullGames = 10000;
// Played by default: enough that each rule-breaking part catches a pass left out after a hit
// that sinks nothing many times over.
constexpr int DefaultGames = 400;

// The number of games in all, from AQUASTREL_ORACLE_GAMES (1 to 10,000, rounded up to whole
// parts), by default 400; 0 when the variable holds anything else.
int GamesInAll() {
    const char* const text = std::getenv("AQUASTREL_ORACLE_GAMES");
    if (text == nullptr)
        return DefaultGames;
    char* end = nullptr;
    const long games = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || games < 1 || games > FullGames)
        return 0;
    return static_cast<int>(games);
}

struct TGameBatch {
    std::string what;
    std::int32_t strategy;
    bool ruleBreaking;
    std::uint64_t firstSeed;
};

void PrintTo(const TGameBatch& batch, std::ostream* out) {
    *out << batch.what;
}

class PassesOracleTest : public ::testing::TestWithParam<TGameBatch> {
protected:
    void TearDown() override { SetShotObserver({}); }
};

TEST_P(PassesOracleTest, EveryShotLeavesTheSameGameAsPassesAfterEveryShot) {
    const TGameBatch& batch = GetParam();
    const int gamesInAll = GamesInAll();
    ASSERT_GT(gamesInAll, 0) << "AQUASTREL_ORACLE_GAMES must be a whole number from 1 to "
                             << FullGames;
    const int games = (gamesInAll + Parts - 1) / Parts;
    game = Game{};
    game.random.SetClock(CountingClock(batch.firstSeed));
    FillStats(batch.firstSeed);
    long long shots = 0;
    for (int g = 0; g < games && !HasFailure(); ++g) {
        const std::uint64_t seed = batch.firstSeed + static_cast<std::uint64_t>(g);
        if (batch.ruleBreaking) {
            FleetMaker maker(seed);
            SetUpAutoplay(batch.strategy, maker.RuleBreaking(g));
        } else {
            SetUpAutoplay(batch.strategy);
        }
        TwoGames both(batch.what + ", game " + std::to_string(g));
        shots += both.PlayOut();
    }
    // Every game fires shots; the comparison is not vacuous.
    EXPECT_GE(shots, static_cast<long long>(games) * 20);
}

std::vector<TGameBatch> Batches() {
    struct TKind {
        const char* what;
        std::int32_t strategy;
        bool ruleBreaking;
    };
    constexpr TKind kinds[] = {{"legal_strategy_1", 1, false},
                               {"legal_strategy_2", 2, false},
                               {"rule_breaking_strategy_1", 1, true},
                               {"rule_breaking_strategy_2", 2, true}};
    constexpr int PartsPerKind = Parts / 4;
    constexpr std::uint64_t FullPart = FullGames / Parts;
    std::vector<TGameBatch> batches;
    for (int kind = 0; kind < 4; ++kind)
        for (int part = 0; part < PartsPerKind; ++part) {
            const std::uint64_t seed = std::uint64_t{100000} * kind + FullPart * part + 1;
            batches.push_back({std::string(kinds[kind].what) + "_part_" + std::to_string(part + 1),
                               kinds[kind].strategy, kinds[kind].ruleBreaking, seed});
        }
    return batches;
}

INSTANTIATE_TEST_SUITE_P(Games, PassesOracleTest, ::testing::ValuesIn(Batches()),
                         [](const auto& param) { return param.param.what; });

} // namespace
} // namespace aquastrel

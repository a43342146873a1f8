// SPDX-License-Identifier: GPL-3.0-or-later
// Whole computer games as ComputerTurn plays them, outlining and reading misses back only after a
// hit, against the same games with both passes run after every shot: after every shot both games
// hold the same pictures, knowledge, counters and shooting state. Legal fleets and fleets that
// break the rules alike.
#include "autoplay/autoplay.h"
#include "autoplay/counting_clock.h"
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
bool OraclePass(Game& game) {
    const std::int64_t before = ComputerShotCount(game);
    switch (game.opponent.aiMode) {
    case amProbe: {
        TDirection dir = drUp;
        for (const TDirection d : {drLeft, drDown, drRight, drUp})
            if (!game.opponent.triedDirs.Contains(d))
                dir = d;
        game.opponent.probeDir = dir;
        ProbeShot(game, game.opponent.probeDir);
        game.opponent.triedDirs.Include(game.opponent.probeDir);
        if (game.opponent.triedDirs.IsFull())
            game.opponent.triedDirs.Clear();
        break;
    }
    case amFollow:
        game.opponent.triedDirs.Clear();
        game.opponent.followDir = game.opponent.probeDir;
        FollowShot(game, game.opponent.followDir);
        break;
    default:
        game.opponent.aiMode = amHunt;
        game.opponent.hitDist = 0;
        game.opponent.shipHits = 0;
        HuntShot(game);
        break;
    }
    for (std::int32_t k = 3; k >= 1; --k)
        MarkSunkShips(k, game.cShots, game.myField);
    SyncMisses(game.myField, game.cShots);
    return ComputerShotCount(game) != before;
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
    check(played.opponent.aiMode == oracle.opponent.aiMode, "aiMode");
    check(played.opponent.targetRow == oracle.opponent.targetRow &&
              played.opponent.targetCol == oracle.opponent.targetCol,
          "target");
    check(played.opponent.probeDir == oracle.opponent.probeDir, "probeDir");
    check(played.opponent.followDir == oracle.opponent.followDir, "followDir");
    check(played.opponent.hitDist == oracle.opponent.hitDist, "hitDist");
    check(played.opponent.shipHits == oracle.opponent.shipHits, "shipHits");
    check(played.opponent.triedDirs == oracle.opponent.triedDirs, "triedDirs");
    return out.str();
}

// Follows the game set up in `played` shot by shot, pass by pass as ComputerTurn plays it, with
// a copy of it played with the passes after every shot.
class TwoGames {
public:
    TwoGames(std::string what, Game& played)
        : what_(std::move(what))
        , played_(played)
        , oracle_(played) {}

    // Plays both to the end; returns the shots fired. Records a failure at the first difference.
    int PlayOut() {
        PlayOutComputer(played_, [this](const TComputerShot& shot) { OnShot(shot.cell); });
        return shots_;
    }

private:
    void OnShot(TCell cell) {
        if (failed_)
            return;
        ++shots_;
        // The game with the passes after every shot fires its next shot: a pass that gives a ship
        // up without a shot goes on to the next pass, as in the turn loop.
        bool fired = false;
        for (int pass = 0; pass < 3 && !fired; ++pass)
            fired = OraclePass(oracle_);
        const std::string diff = fired ? Differences(played_, oracle_) : std::string("no shot");
        if (!diff.empty()) {
            failed_ = true;
            ADD_FAILURE() << what_ << ", shot " << shots_ << " at (" << cell.row << ", " << cell.col
                          << "): " << diff;
        }
    }

    std::string what_;
    Game& played_;
    Game oracle_;
    int shots_ = 0;
    bool failed_ = false;
};

// A random source for building fleets, seeded through a counting clock as the game's is.
class FleetMaker {
public:
    FleetMaker(std::uint64_t seed, RandomSource& gameRandom)
        : gameRandom_(gameRandom) {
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
            PlaceFleetAtRandom(fleet, gameRandom_);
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

    // The game's own source, which places the legal fleets as the game does.
    RandomSource& gameRandom_;
    RandomSource random_;
};

void FillStats(Game& game, std::uint64_t seed) {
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
    TStrategy strategy;
    bool ruleBreaking;
    std::uint64_t firstSeed;
};

void PrintTo(const TGameBatch& batch, std::ostream* out) {
    *out << batch.what;
}

class PassesOracleTest : public ::testing::TestWithParam<TGameBatch> {};

TEST_P(PassesOracleTest, EveryShotLeavesTheSameGameAsPassesAfterEveryShot) {
    const TGameBatch& batch = GetParam();
    const int gamesInAll = GamesInAll();
    ASSERT_GT(gamesInAll, 0) << "AQUASTREL_ORACLE_GAMES must be a whole number from 1 to "
                             << FullGames;
    const int games = (gamesInAll + Parts - 1) / Parts;
    Game game;
    game.random.SetClock(CountingClock(batch.firstSeed));
    FillStats(game, batch.firstSeed);
    long long shots = 0;
    for (int g = 0; g < games && !HasFailure(); ++g) {
        const std::uint64_t seed = batch.firstSeed + static_cast<std::uint64_t>(g);
        if (batch.ruleBreaking) {
            FleetMaker maker(seed, game.random);
            SetUpAutoplay(game, batch.strategy, maker.RuleBreaking(g));
        } else {
            SetUpAutoplay(game, batch.strategy);
        }
        TwoGames both(batch.what + ", game " + std::to_string(g), game);
        shots += both.PlayOut();
    }
    // Every game fires shots; the comparison is not vacuous.
    EXPECT_GE(shots, static_cast<long long>(games) * 20);
}

std::vector<TGameBatch> Batches() {
    struct TKind {
        const char* what;
        TStrategy strategy;
        bool ruleBreaking;
    };
    constexpr TKind kinds[] = {{"legal_strategy_1", TStrategy::Random, false},
                               {"legal_strategy_2", TStrategy::Statistics, false},
                               {"rule_breaking_strategy_1", TStrategy::Random, true},
                               {"rule_breaking_strategy_2", TStrategy::Statistics, true}};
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

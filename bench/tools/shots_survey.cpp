// SPDX-License-Identifier: GPL-3.0-or-later
// How many shots the computer needs to sink a random fleet: mean, median, 5th and 95th
// percentile over many games per strategy, beside plain random fire; and what strategy 2's
// statistics buy against a player who always picks one of the same three layouts.
//
// Usage: shots_survey [games per row, default 10000] [learning games, default 100]
#include "autoplay/autoplay.h"
#include "autoplay/counting_clock.h"
#include "model/game.h"
#include "model/placement.h"
#include "storage/stats_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

namespace aquastrel {
namespace {

struct Summary {
    double mean;
    double median;
    int p5;
    int p95;
};

// Nearest-rank percentiles; the median of an even count is the mean of the middle two.
Summary Summarise(std::vector<int> shots) {
    std::sort(shots.begin(), shots.end());
    const std::size_t n = shots.size();
    auto rank = [&](double p) {
        const auto k = static_cast<std::size_t>(std::ceil(p * static_cast<double>(n)));
        return shots[std::max<std::size_t>(k, 1) - 1];
    };
    const double sum = std::accumulate(shots.begin(), shots.end(), 0.0);
    const double median = n % 2 ? shots[n / 2] : (shots[n / 2 - 1] + shots[n / 2]) / 2.0;
    return {sum / static_cast<double>(n), median, rank(0.05), rank(0.95)};
}

void Print(const char* what, const std::vector<int>& shots) {
    const Summary s = Summarise(shots);
    std::printf("%-58s %6.2f %7.1f %4d %4d\n", what, s.mean, s.median, s.p5, s.p95);
}

// Shots until every ship cell is hit when the 100 cells are fired at in a random order.
std::vector<int> PlainRandomFire(int games) {
    std::mt19937 order(12345);
    std::array<int, std::size_t{FieldSize} * FieldSize> cells{};
    std::iota(cells.begin(), cells.end(), 0);
    std::vector<int> shots;
    Game game;
    game.random.SetClock(CountingClock(1));
    for (int g = 0; g < games; ++g) {
        game.myShips = TBoard{};
        PlaceFleetAtRandom(game.myShips, game.random);
        std::shuffle(cells.begin(), cells.end(), order);
        int hits = 0;
        int fired = 0;
        while (hits < FleetShipCells) {
            const int cell = cells[static_cast<std::size_t>(fired++)];
            hits += game.myShips.at(cell / FieldSize, cell % FieldSize) > 0 ? 1 : 0;
        }
        shots.push_back(fired);
    }
    return shots;
}

// Plays games against fresh random fleets; the statistics learn from each finished game, as the
// game itself does at the end of every game.
std::vector<int> RandomFleets(TStrategy strategy, int games) {
    Game game;
    game.random.SetClock(CountingClock(1));
    std::vector<int> shots;
    for (int g = 0; g < games; ++g) {
        SetUpAutoplay(game, strategy);
        shots.push_back(PlayOutComputer(game).shots);
        AddFleetToStats(game.shipStats, game.myShips);
    }
    return shots;
}

// A player who always picks one of three fixed layouts at random. The first games only teach the
// statistics; the games after them are counted.
std::vector<int> ThreeLayouts(TStrategy strategy, int learning, int games) {
    Game game;
    std::array<TBoard, 3> layouts{};
    game.random.SetClock(CountingClock(424242));
    for (TBoard& layout : layouts)
        PlaceFleetAtRandom(layout, game.random);
    game.random.SetClock(CountingClock(1));
    std::mt19937 choice(777);
    std::vector<int> shots;
    for (int g = 0; g < learning + games; ++g) {
        SetUpAutoplay(game, strategy, layouts[choice() % layouts.size()]);
        const int fired = PlayOutComputer(game).shots;
        if (g >= learning)
            shots.push_back(fired);
        AddFleetToStats(game.shipStats, game.myShips);
    }
    return shots;
}

} // namespace
} // namespace aquastrel

int main(int argc, char** argv) {
    using namespace aquastrel;
    const int games = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int learning = argc > 2 ? std::atoi(argv[2]) : 100;
    if (games <= 0 || learning < 0) {
        std::fprintf(stderr, "usage: shots_survey [games > 0] [learning games >= 0]\n");
        return 2;
    }
    std::printf("Shots to sink the whole fleet, %d games a row (nearest-rank percentiles)\n",
                games);
    std::printf("%-58s %6s %7s %4s %4s\n", "", "mean", "median", "p5", "p95");
    Print("plain random fire, random fleets", PlainRandomFire(games));
    Print("strategy 1, random fleets", RandomFleets(TStrategy::Random, games));
    Print("strategy 2, random fleets, statistics learned as it goes",
          RandomFleets(TStrategy::Statistics, games));
    std::printf("Player choosing among the same three layouts, after %d learning games:\n",
                learning);
    Print("strategy 1, three layouts", ThreeLayouts(TStrategy::Random, learning, games));
    Print("strategy 2, three layouts, statistics learned",
          ThreeLayouts(TStrategy::Statistics, learning, games));
    return 0;
}

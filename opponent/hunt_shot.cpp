// SPDX-License-Identifier: GPL-3.0-or-later
#include "opponent/hunt_shot.h"

#include "display/painting.h"
#include "model/game.h"
#include "opponent/directions.h"
#include "opponent/shot_record.h"

#include <array>
#include <cmath>
#include <optional>

namespace aquastrel {

namespace {

// After this many failed draws the field is searched once for a cell that can pass at all.
constexpr int DrawsBeforeSearch = 200;

bool PassesHuntTests(const Game& game, std::int32_t row, std::int32_t col) {
    return NotShotYet(game, row, col) && LargestShipFits(game, row, col);
}

template <typename Test> bool AnyFieldCell(const Game& game, Test test) {
    for (std::int32_t r = 0; r < FieldSize; ++r)
        for (std::int32_t c = 0; c < FieldSize; ++c)
            if (test(game, r, c))
                return true;
    return false;
}

// Row first, then column.
TCell DrawCell(Game& game) {
    const std::int32_t row = game.random.Draw(FieldSize);
    const std::int32_t col = game.random.Draw(FieldSize);
    return {row, col};
}

// The hunting draw: pairs of draws until a cell passes both tests. The search for a passing cell
// costs no draws, so a fleet that obeys the rules sees exactly the plain repeated draw. When no
// cell can pass (a fleet that breaks the rules), any unshot cell is drawn; nothing when none is
// left.
std::optional<TCell> DrawHuntCell(Game& game) {
    for (int draws = 0;; ++draws) {
        if (draws == DrawsBeforeSearch && !AnyFieldCell(game, PassesHuntTests))
            break;
        const TCell cell = DrawCell(game);
        if (PassesHuntTests(game, cell.row, cell.col))
            return cell;
    }
    if (!AnyFieldCell(game, NotShotYet))
        return std::nullopt;
    TCell cell;
    do
        cell = DrawCell(game);
    while (!NotShotYet(game, cell.row, cell.col));
    return cell;
}

// The strict comparison of strategy 2, with a NaN below every number.
bool Exceeds(double value, double best) {
    if (std::isnan(value))
        return false;
    return std::isnan(best) || value > best;
}

bool RunIsOpen(const Game& game, std::int32_t row, std::int32_t col, int dRow, int dCol,
               std::int32_t length) {
    for (std::int32_t i = 0; i < length; ++i)
        if (!NotShotYet(game, row + i * dRow, col + i * dCol))
            return false;
    return true;
}

// Strategy 2: the unshot cell with the greatest statistics value, if it exceeds the drawn cell's;
// the first in row order, then column order, among equals.
TCell AimedByStatistics(const Game& game, std::int32_t row, std::int32_t col) {
    TCell best{row, col};
    if (!InField(row, col))
        return best;
    double bestValue = game.shipStats[row][col];
    for (std::int32_t i = 0; i < FieldSize; ++i) {
        for (std::int32_t j = 0; j < FieldSize; ++j) {
            const double value = game.shipStats[i][j];
            if (Exceeds(value, bestValue) && NotShotYet(game, i, j)) {
                bestValue = value;
                best = {i, j};
            }
        }
    }
    return best;
}

void SinkOneCellShip(Game& game, std::int32_t r, std::int32_t c) {
    static constexpr std::array<TStep, 8> ring{{
        {-1, 0},
        {-1, -1},
        {-1, 1},
        {0, -1},
        {0, 1},
        {1, 0},
        {1, -1},
        {1, 1},
    }};
    game.myAfloat[0] -= 1;
    NoteSinking(game);
    game.opponent.aiMode = amHunt;
    for (const TStep& s : ring)
        game.cShots.at(r + s.dRow, c + s.dCol) = MissMark;
    for (const TStep& s : ring)
        DrawMissDot(r + s.dRow, c + s.dCol, game.myField);
    FillCell(r, c, SunkColor, game.myField);
}

} // namespace

bool HuntShot(Game& game) {
    const std::optional<TCell> drawn = DrawHuntCell(game);
    // Every field cell is known: nothing is left to shoot at, the turn ends.
    if (!drawn)
        return false;
    ChooseTarget(game, drawn->row, drawn->col);
    const std::int32_t r = game.opponent.targetRow;
    const std::int32_t c = game.opponent.targetCol;
    const std::int32_t s = FireAt(game, {r, c});
    if (s <= 0)
        return false;
    CountHitOnShip(game);
    game.opponent.aiMode = amProbe;
    if (s == 1)
        SinkOneCellShip(game, r, c);
    else
        FillCell(r, c, WoundedColor, game.myField);
    return true;
}

void ChooseTarget(Game& game, std::int32_t row, std::int32_t col) {
    const TCell target = [&] {
        switch (game.strategy) {
        case TStrategy::Random:
            break;
        case TStrategy::Statistics:
            return AimedByStatistics(game, row, col);
        }
        return TCell{row, col};
    }();
    game.opponent.targetRow = target.row;
    game.opponent.targetCol = target.col;
}

std::int32_t LargestAfloat(const Game& game) {
    for (std::int32_t size = 4; size >= 1; --size)
        if (game.myAfloat[size - 1] > 0)
            return size;
    // No counter left above 0 (a fleet that breaks the rules): any unshot cell may still hold a
    // ship part.
    return 1;
}

bool LargestShipFits(const Game& game, std::int32_t row, std::int32_t col) {
    const std::int32_t length = LargestAfloat(game);
    for (std::int32_t first = col - length + 1; first <= col; ++first)
        if (RunIsOpen(game, row, first, 0, 1, length))
            return true;
    for (std::int32_t first = row - length + 1; first <= row; ++first)
        if (RunIsOpen(game, first, col, 1, 0, length))
            return true;
    return false;
}

} // namespace aquastrel

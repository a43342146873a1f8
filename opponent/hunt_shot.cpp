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

bool PassesHuntTests(std::int32_t row, std::int32_t col) {
    return NotShotYet(row, col) && LargestShipFits(row, col);
}

template <typename Test> bool AnyFieldCell(Test test) {
    for (std::int32_t r = 0; r < FieldSize; ++r)
        for (std::int32_t c = 0; c < FieldSize; ++c)
            if (test(r, c))
                return true;
    return false;
}

// Row first, then column.
TCell DrawCell() {
    const std::int32_t row = game.random.Draw(FieldSize);
    const std::int32_t col = game.random.Draw(FieldSize);
    return {row, col};
}

// The hunting draw: pairs of draws until a cell passes both tests. The search for a passing cell
// costs no draws, so a fleet that obeys the rules sees exactly the plain repeated draw. When no
// cell can pass (a fleet that breaks the rules), any unshot cell is drawn; nothing when none is
// left.
std::optional<TCell> DrawHuntCell() {
    for (int draws = 0;; ++draws) {
        if (draws == DrawsBeforeSearch && !AnyFieldCell(PassesHuntTests))
            break;
        const TCell cell = DrawCell();
        if (PassesHuntTests(cell.row, cell.col))
            return cell;
    }
    if (!AnyFieldCell(NotShotYet))
        return std::nullopt;
    TCell cell;
    do
        cell = DrawCell();
    while (!NotShotYet(cell.row, cell.col));
    return cell;
}

// The strict comparison of strategy 2, with a NaN below every number.
bool Exceeds(double value, double best) {
    if (std::isnan(value))
        return false;
    return std::isnan(best) || value > best;
}

bool RunIsOpen(std::int32_t row, std::int32_t col, int dRow, int dCol, std::int32_t length) {
    for (std::int32_t i = 0; i < length; ++i)
        if (!NotShotYet(row + i * dRow, col + i * dCol))
            return false;
    return true;
}

void SinkOneCellShip(std::int32_t r, std::int32_t c, TFieldPicture& picture) {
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
    NoteSinking();
    game.aiMode = amHunt;
    for (const TStep& s : ring)
        game.cShots.at(r + s.dRow, c + s.dCol) = MissMark;
    for (const TStep& s : ring)
        DrawMissDot(r + s.dRow, c + s.dCol, picture);
    FillCell(r, c, SunkColor, picture);
}

} // namespace

bool HuntShot(TFieldPicture& picture) {
    const std::optional<TCell> drawn = DrawHuntCell();
    // Every field cell is known: nothing is left to shoot at, the turn ends.
    if (!drawn)
        return false;
    ChooseTarget(drawn->row, drawn->col);
    const std::int32_t r = game.targetRow;
    const std::int32_t c = game.targetCol;
    const std::int32_t s = FireAt({r, c}, picture);
    if (s <= 0)
        return false;
    CountHitOnShip();
    game.aiMode = amProbe;
    if (s == 1)
        SinkOneCellShip(r, c, picture);
    else
        FillCell(r, c, WoundedColor, picture);
    return true;
}

void ChooseTarget(std::int32_t row, std::int32_t col) {
    std::int32_t bestRow = row;
    std::int32_t bestCol = col;
    if (game.strategy == 2 && InField(row, col)) {
        double best = game.shipStats[row][col];
        for (std::int32_t i = 0; i < FieldSize; ++i) {
            for (std::int32_t j = 0; j < FieldSize; ++j) {
                const double value = game.shipStats[i][j];
                if (Exceeds(value, best) && NotShotYet(i, j)) {
                    best = value;
                    bestRow = i;
                    bestCol = j;
                }
            }
        }
    }
    game.targetRow = bestRow;
    game.targetCol = bestCol;
}

std::int32_t LargestAfloat() {
    for (std::int32_t size = 4; size >= 1; --size)
        if (game.myAfloat[size - 1] > 0)
            return size;
    // No counter left above 0 (a fleet that breaks the rules): any unshot cell may still hold a
    // ship part.
    return 1;
}

bool LargestShipFits(std::int32_t row, std::int32_t col) {
    const std::int32_t length = LargestAfloat();
    for (std::int32_t first = col - length + 1; first <= col; ++first)
        if (RunIsOpen(row, first, 0, 1, length))
            return true;
    for (std::int32_t first = row - length + 1; first <= row; ++first)
        if (RunIsOpen(first, col, 1, 0, length))
            return true;
    return false;
}

} // namespace aquastrel

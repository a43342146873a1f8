// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/game_flow.h"

#include "display/painting.h"
#include "display/sunk_ships.h"
#include "model/game.h"
#include "model/placement.h"
#include "opponent/computer_turn.h"
#include "storage/fleet_file.h"

#include <algorithm>

namespace aquastrel {

namespace {

// The box around the ship cells (where isPart holds) that touch the cell, also at a corner, and
// one cell more on each side: every cell that outlining the ship and ringing it with dots can
// paint, also when ships of a loaded fleet touch.
template <typename IsPart> TCellBox AroundShipThrough(TCell cell, IsPart isPart) {
    TCellBox box{cell, cell};
    bool seen[FieldSize][FieldSize] = {};
    std::vector<TCell> todo{cell};
    seen[cell.row][cell.col] = true;
    while (!todo.empty()) {
        const TCell at = todo.back();
        todo.pop_back();
        box.first = {std::min(box.first.row, at.row), std::min(box.first.col, at.col)};
        box.last = {std::max(box.last.row, at.row), std::max(box.last.col, at.col)};
        for (int r = at.row - 1; r <= at.row + 1; ++r)
            for (int c = at.col - 1; c <= at.col + 1; ++c)
                if (InField(r, c) && !seen[r][c] && isPart(r, c)) {
                    seen[r][c] = true;
                    todo.push_back({r, c});
                }
    }
    return {{box.first.row - 1, box.first.col - 1}, {box.last.row + 1, box.last.col + 1}};
}

// The computer's shots with what they may have painted on the player's picture.
void AddComputerShots(const std::vector<TComputerShot>& shots, TPaintedCells& painted) {
    for (const TComputerShot& shot : shots) {
        if (shot.result == ShotResult::Miss)
            painted.my.push_back({shot.cell, shot.cell});
        else
            painted.my.push_back(AroundShipThrough(
                shot.cell, [](int r, int c) { return game.myShips.at(r, c) > 0; }));
    }
}

// Whether the computer's ship through the cell has no intact part left. Its fleet is always
// placed at random by the rules, so its ships never touch.
bool ComputerShipSunk(TCell cell) {
    const TCellBox around =
        AroundShipThrough(cell, [](int r, int c) { return game.cShips.at(r, c) != Water; });
    for (int r = around.first.row; r <= around.last.row; ++r)
        for (int c = around.first.col; c <= around.last.col; ++c)
            if (InField(r, c) && game.cShips.at(r, c) > 0)
                return false;
    return true;
}

} // namespace

TPlaceOutcome PlaceShipByHand(int x, int y, std::int32_t k, TOrientation orient) {
    TPlaceOutcome outcome;
    if (game.myField.Contains(x, y)) {
        const std::int32_t col = CellOfPixel(x);
        const std::int32_t row = CellOfPixel(y);
        const std::int32_t lastCol = orient == orHorizontal ? col + k : col;
        const std::int32_t lastRow = orient == orHorizontal ? row : row + k;
        outcome.onField = true;
        outcome.k = k;
        outcome.orient = orient;
        outcome.ship = {{row, col}, {lastRow, lastCol}};
        // The rules change nothing, so every reason is found.
        outcome.touches = !CanPlace(col, row, k, orient, game.myShips);
        outcome.doesNotFit = !FitsOnBoard(col, row, k, orient);
        outcome.noShipsLeft = !HasShipsLeft(k);
        outcome.placed = !outcome.touches && !outcome.doesNotFit && !outcome.noShipsLeft;
        if (outcome.placed) {
            PaintSparingGrid(game.myField, CellLeft(col), CellTop(row), CellRight(lastCol),
                             CellBottom(lastRow), ShipColor);
            WriteShip(game.myShips, col, row, k, orient);
            game.placedCount += 1;
            game.toPlace[k] -= 1;
            outcome.sizeUsedUp = game.toPlace[k] == 0;
            outcome.painted.my.push_back(outcome.ship);
        }
    }
    outcome.fleetComplete = AllShipsPlaced();
    return outcome;
}

TSetupOutcome RestartPlacementBoards() {
    DrawEmptyFields();
    ResetBoards(game.myShips, game.myShips, game.cShots);
    return {TSetupStep::Restart, {{WholeField}, {WholeField}}};
}

TSetupOutcome PlaceFleetAutomatically() {
    ResetBoards(game.myShips, game.myShips, game.cShots);
    DrawEmptyFields();
    PlaceFleetAtRandom(game.myShips);
    PaintFleet();
    return {TSetupStep::AutoPlacement, {{WholeField}, {WholeField}}};
}

TSetupOutcome LoadFleet(const std::string* text) {
    if (text)
        ReadFleetText(*text, game.myShips);
    PaintFleet();
    return {text ? TSetupStep::FleetLoaded : TSetupStep::FleetRepainted, {{WholeField}, {}}};
}

TTurnReport PlayerShot(int x, int y) {
    TTurnReport report;
    if (!game.cField.Contains(x, y))
        return report;
    const std::int32_t col = CellOfPixel(x);
    const std::int32_t row = CellOfPixel(y);
    report.onField = true;
    report.shot.cell = {row, col};
    std::int32_t& record = game.myShots.at(row, col);
    report.shot.again = record != Water;
    if (IsShipCell(col, row, game.cShips)) {
        game.myHits += 1;
        const std::int32_t size = game.cShips.at(row, col);
        FillCell(row, col, size > 1 ? WoundedColor : SunkColor, game.cField);
        game.cShips.at(row, col) = -size;
        MarkSunkShipsOfEverySize(game.cShips, game.cField);
        record = -size;
        report.shot.ship = size;
        report.shot.result =
            ComputerShipSunk(report.shot.cell) ? ShotResult::Sunk : ShotResult::Hit;
        report.painted.c.push_back(AroundShipThrough(
            report.shot.cell, [](int r, int c) { return game.cShips.at(r, c) != Water; }));
        // The outlines of the ships sunk before are painted again, over any dot of a shot at
        // them since.
        for (int r = 0; r < FieldSize; ++r)
            for (int c = 0; c < FieldSize; ++c)
                if (game.cShips.at(r, c) < 0)
                    report.painted.c.push_back({{r, c}, {r, c}});
    } else {
        DrawMissDot(row, col, game.cField);
        if (record == Water)
            record = MissMark;
        report.painted.c.push_back({report.shot.cell, report.shot.cell});
        report.computer = ComputerTurn();
        AddComputerShots(report.computer, report.painted);
    }
    report.computerWon = FleetSunk(game.cHits);
    report.playerWon = FleetSunk(game.myHits);
    if (report.computerWon) {
        MarkSunkShipsOfTwoCellsOrMore(game.cShots, game.myField);
        report.painted.my.push_back(WholeField);
    }
    return report;
}

TBattleStart BeginBattle() {
    TBattleStart start;
    game.aiMode = amHunt;
    if (!game.playerFirst) {
        start.opening = ComputerTurn();
        AddComputerShots(start.opening, start.painted);
    }
    return start;
}

} // namespace aquastrel

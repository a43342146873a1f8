// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/game_flow.h"

#include "display/painting.h"
#include "display/sunk_ships.h"
#include "model/game.h"
#include "model/placement.h"
#include "opponent/computer_turn.h"
#include "storage/fleet_file.h"

#include <vector>

namespace aquastrel {

namespace {

// What the step painted on both pictures, as they kept it.
TPaintedCells TakePainted(Game& game) {
    return {game.myField.TakePainted(), game.cField.TakePainted()};
}

// Whether the computer's ship through the cell has no intact part left: no cell joined to it
// through ship cells holds one. Its fleet is always placed at random by the rules, so its ships
// never touch.
bool ComputerShipSunk(const Game& game, TCell cell) {
    // A cell is marked when it is queued, not when it is taken out, so none enters the list twice
    // and the search ends.
    bool seen[FieldSize][FieldSize] = {};
    std::vector<TCell> todo{cell};
    seen[cell.row][cell.col] = true;
    while (!todo.empty()) {
        const TCell at = todo.back();
        todo.pop_back();
        // PlayerShot stores a hit cell as its negated size, so a positive value is a part not yet
        // hit. A ship of 3 hit twice reads -3, -3, 3, and the search stops at the 3.
        if (game.cShips.at(at.row, at.col) > 0)
            return false;
        // InField is tested first because seen, unlike the board, has no border cells to index.
        for (int r = at.row - 1; r <= at.row + 1; ++r)
            for (int c = at.col - 1; c <= at.col + 1; ++c)
                if (InField(r, c) && !seen[r][c] && game.cShips.at(r, c) != Water) {
                    seen[r][c] = true;
                    todo.push_back({r, c});
                }
    }
    return true;
}

} // namespace

TPlaceOutcome PlaceShipByHand(Game& game, int x, int y, std::int32_t k, TOrientation orient) {
    TPlaceOutcome outcome;
    if (game.myField.Contains(x, y)) {
        const std::int32_t col = CellOfPixel(x);
        const std::int32_t row = CellOfPixel(y);
        // k is the size less one: k = 2, horizontal from column 8, ends at column 10. The outcome
        // keeps that box whether or not the ship is accepted.
        const std::int32_t lastCol = orient == orHorizontal ? col + k : col;
        const std::int32_t lastRow = orient == orHorizontal ? row : row + k;
        outcome.onField = true;
        outcome.k = k;
        outcome.orient = orient;
        outcome.ship = {{row, col}, {lastRow, lastCol}};
        // The rules change nothing, so every reason is found.
        outcome.touches = !CanPlace(col, row, k, orient, game.myShips);
        outcome.doesNotFit = !FitsOnBoard(col, row, k, orient);
        outcome.noShipsLeft = !HasShipsLeft(game, k);
        outcome.placed = !outcome.touches && !outcome.doesNotFit && !outcome.noShipsLeft;
        if (outcome.placed) {
            // One rectangle covers the whole ship. For k = 1, horizontal from column 0, it spans x
            // 1 to 41, and the grid line at x 21 survives because pixels in GridColor are skipped.
            PaintSparingGrid(game.myField, CellLeft(col), CellTop(row), CellRight(lastCol),
                             CellBottom(lastRow), ShipColor);
            WriteShip(game.myShips, col, row, k, orient);
            game.placedCount += 1;
            game.toPlace[k] -= 1;
            outcome.sizeUsedUp = game.toPlace[k] == 0;
        }
    }
    outcome.fleetComplete = AllShipsPlaced(game);
    outcome.painted = TakePainted(game);
    return outcome;
}

TSetupOutcome RestartPlacementBoards(Game& game) {
    DrawEmptyFields(game);
    // myShips fills both fleet slots, where a new game passes cShips as the second, so the
    // computer's fleet is not handed over here.
    ResetBoards(game, game.myShips, game.myShips, game.cShots);
    return {TSetupStep::Restart, TakePainted(game)};
}

TSetupOutcome PlaceFleetAutomatically(Game& game) {
    ResetBoards(game, game.myShips, game.myShips, game.cShots);
    DrawEmptyFields(game);
    PlaceFleetAtRandom(game.myShips, game.random);
    // Painting reads myShips and draws over the water, so it has to follow both the placement and
    // DrawEmptyFields.
    PaintFleet(game);
    return {TSetupStep::AutoPlacement, TakePainted(game)};
}

TSetupOutcome LoadFleet(Game& game, const std::string* text) {
    if (text)
        ReadFleetText(*text, game.myShips);
    // PaintFleet erases nothing, so the picture has to be emptied beforehand or an earlier fleet
    // would stay visible. When ReadFleetText throws, this line is not reached.
    PaintFleet(game);
    return {text ? TSetupStep::FleetLoaded : TSetupStep::FleetRepainted, TakePainted(game)};
}

TTurnReport PlayerShot(Game& game, int x, int y) {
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
        // Negated before the outlining and ComputerShipSunk run, so both see this hit; otherwise
        // the last shot at a ship would report Hit instead of Sunk.
        game.cShips.at(row, col) = -size;
        MarkSunkShipsOfEverySize(game.cShips, game.cField);
        record = -size;
        report.shot.ship = size;
        report.shot.result =
            ComputerShipSunk(game, report.shot.cell) ? ShotResult::Sunk : ShotResult::Hit;
    } else {
        DrawMissDot(row, col, game.cField);
        if (record == Water)
            record = MissMark;
        // Only a miss gives the computer its turn; after a hit report.computer stays empty.
        report.computer = ComputerTurn(game);
    }
    report.computerWon = FleetSunk(game.cHits);
    report.playerWon = FleetSunk(game.myHits);
    if (report.computerWon)
        MarkSunkShipsOfTwoCellsOrMore(game.cShots, game.myField);
    // Taken last, so that it includes the computer's shots and the outlines drawn when it wins.
    report.painted = TakePainted(game);
    return report;
}

TBattleStart BeginBattle(Game& game) {
    TBattleStart start;
    // Set before the opening turn; SetUpNewGameBoards resets the probing state but does not itself
    // set aiMode.
    game.opponent.aiMode = amHunt;
    if (!game.playerFirst)
        start.opening = ComputerTurn(game);
    start.painted = TakePainted(game);
    return start;
}

} // namespace aquastrel

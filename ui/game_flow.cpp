// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/game_flow.h"

#include "display/painting.h"
#include "display/sunk_ships.h"
#include "model/game.h"
#include "model/placement.h"
#include "opponent/computer_turn.h"

namespace aquastrel {

// Carries out the player's presses and the changes of game phase on the shared game state and its
// pictures. A press is turned from pixels into a cell, and every check comes before the first
// change, so a refused press leaves no trace. The computer moves from here in two cases: after a
// miss by the player, and at the start of a battle the player does not open.
bool PlaceShipByHand(int x, int y, std::int32_t k, TOrientation orient) {
    if (!game.myField.Contains(x, y))
        return false;
    const std::int32_t col = CellOfPixel(x);
    const std::int32_t row = CellOfPixel(y);
    if (!CanPlace(col, row, k, orient, game.myShips) || !FitsOnBoard(col, row, k, orient) ||
        !HasShipsLeft(k))
        return false;
    // k is the size less one: k = 3 from column 2 lies on columns 2 to 5.
    const std::int32_t lastCol = orient == orHorizontal ? col + k : col;
    const std::int32_t lastRow = orient == orHorizontal ? row : row + k;
    PaintSparingGrid(game.myField, CellLeft(col), CellTop(row), CellRight(lastCol),
                     CellBottom(lastRow), ShipColor);
    WriteShip(game.myShips, col, row, k, orient);
    game.placedCount += 1;
    game.toPlace[k] -= 1;
    return true;
}

void RestartPlacementBoards() {
    DrawEmptyFields();
    ResetBoards(game.myShips, game.myShips, game.cShots);
}

void PlaceFleetAutomatically() {
    ResetBoards(game.myShips, game.myShips, game.cShots);
    DrawEmptyFields();
    PlaceFleetAtRandom(game.myShips);
}

ShotResult PlayerShot(int x, int y) {
    if (!game.cField.Contains(x, y))
        return ShotResult::Ignored;
    const std::int32_t col = CellOfPixel(x);
    const std::int32_t row = CellOfPixel(y);
    if (IsShipCell(col, row, game.cShips)) {
        game.myHits += 1;
        const std::int32_t size = game.cShips.at(row, col);
        FillCell(row, col, size > 1 ? WoundedColor : SunkColor, game.cField);
        // The sign marks the hit and the size is kept, 3 becoming -3. It is written before the
        // sunk ships are marked, so that this hit counts.
        game.cShips.at(row, col) = -size;
        MarkSunkShipsOfEverySize(game.cShips, game.cField);
        return ShotResult::Hit;
    }
    DrawMissDot(row, col, game.cField);
    // Reached only after a miss; a hit has returned above and leaves the turn with the player.
    ComputerTurn();
    return ShotResult::Miss;
}

void BeginBattle() {
    // Set before the computer's possible opening turn just below.
    game.aiMode = amHunt;
    if (!game.playerFirst)
        ComputerTurn();
}

void OutlineComputerVictory() {
    MarkSunkShipsOfTwoCellsOrMore(game.cShots, game.myField);
}

} // namespace aquastrel

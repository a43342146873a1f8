#include "ui/game_flow.h"

#include "display/painting.h"
#include "display/sunk_ships.h"
#include "model/game.h"
#include "model/placement.h"
#include "opponent/computer.h"

namespace aquastrel {

bool PlaceShipByHand(int x, int y, std::int32_t k, std::int32_t orient) {
    if (!game.myField.Contains(x, y))
        return false;
    const std::int32_t col = CellOfPixel(x);
    const std::int32_t row = CellOfPixel(y);
    if (!CanPlace(col, row, k, orient, game.myShips) || !FitsOnBoard(col, row, k, orient) ||
        !HasShipsLeft(k))
        return false;
    const int x0 = CellPitch * col + 1;
    const int y0 = CellPitch * row + 1;
    const int x1 = orient == orHorizontal ? CellPitch * (col + k) + 20 : CellPitch * col + 20;
    const int y1 = orient == orHorizontal ? CellPitch * row + 20 : CellPitch * (row + k) + 20;
    PaintSparingGrid(game.myField, x0, y0, x1, y1, ShipColor);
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
        game.cShips.at(row, col) = -size;
        for (std::int32_t k = 3; k >= 0; --k)
            MarkSunkShips(k, game.cShips, game.cField);
        return ShotResult::Hit;
    }
    DrawMissDot(row, col, game.cField);
    ComputerTurn();
    return ShotResult::Miss;
}

void BeginBattle() {
    game.aiMode = amHunt;
    if (!game.playerFirst)
        ComputerTurn();
}

void OutlineComputerVictory() {
    for (std::int32_t k = 3; k >= 1; --k)
        MarkSunkShips(k, game.cShots, game.myField);
}

} // namespace aquastrel

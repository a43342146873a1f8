// SPDX-License-Identifier: GPL-3.0-or-later
// Painting the field pictures: empty fields, miss dots, filled cells, grid-sparing fills, fleet.
// Each notes on the picture the field cells it wrote, for the step to take them
// (TFieldPicture::TakePainted).
#pragma once

#include "display/cell_geometry.h"
#include "display/colors.h"
#include "model/field_picture.h"
#include "model/game.h"

#include <cstdint>

namespace aquastrel {

// Both pictures of the game (myField and cField) become open water with the grid and frame.
void DrawEmptyFields(Game& game);
// Paints the 5 x 5 dot square of the cell in ShipColor; off-field cells give no pixels.
void DrawMissDot(std::int32_t row, std::int32_t col, TFieldPicture& picture);
// Paints the cell's whole 20 x 20 interior, frame pixels of column and row 9 included.
void FillCell(std::int32_t row, std::int32_t col, TColor color, TFieldPicture& picture);
// Paints the closed rectangle, leaving pixels that read GridColor as they are.
void PaintSparingGrid(TFieldPicture& picture, int x0, int y0, int x1, int y1, TColor color);
// Paints every non-zero cell of the game's myShips in ShipColor on its myField, sparing the grid.
void PaintFleet(Game& game);

} // namespace aquastrel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/painting.h"

#include "model/game.h"

#include <algorithm>
#include <cstddef>

namespace aquastrel {

namespace {

// The empty-field passes cover positions 0..210 on both axes.
constexpr int LastDrawn = 210;
// The bottom and right frame line; the other lines sit on multiples of the pitch.
constexpr int FarFrame = 209;

constexpr bool IsGridLine(int v) {
    return v % CellPitch == 0 || v == FarFrame;
}

// The cell whose interior, or the grid line before it, holds the pixel coordinate (0 to 209).
constexpr int CellOfWrittenPixel(int v) {
    return v > 0 ? (v - 1) / CellPitch : 0;
}

// Leaves the picture exactly as filling 211 x 211 with water, drawing the frame and then the
// inner lines pixel by pixel would: a grid row and a water row with grid crossings are built
// once and copied into every other row.
void DrawEmptyField(TFieldPicture& picture) {
    constexpr int gridRow = 0;
    constexpr int waterRow = 1;
    picture.FillRow(gridRow, 0, LastDrawn, GridColor);
    picture.FillRow(waterRow, 0, LastDrawn, WaterColor);
    for (int x = 0; x <= LastDrawn; x += CellPitch)
        picture.Set(x, waterRow, GridColor);
    picture.Set(FarFrame, waterRow, GridColor);
    const int lastRow = std::min(picture.Height() - 1, LastDrawn);
    for (int y = waterRow + 1; y <= lastRow; ++y)
        picture.CopyRow(IsGridLine(y) ? gridRow : waterRow, y);
    picture.NotePainted(WholeField);
}

} // namespace

void DrawEmptyFields(Game& game) {
    DrawEmptyField(game.myField);
    DrawEmptyField(game.cField);
}

void DrawMissDot(std::int32_t row, std::int32_t col, TFieldPicture& picture) {
    const int x0 = DotStart(col);
    const int y0 = DotStart(row);
    for (int y = y0; y < y0 + DotSide; ++y)
        picture.FillRow(y, x0, x0 + DotSide - 1, ShipColor);
    picture.NotePainted({{row, col}, {row, col}});
}

void FillCell(std::int32_t row, std::int32_t col, TColor color, TFieldPicture& picture) {
    for (int y = CellTop(row); y <= CellBottom(row); ++y)
        picture.FillRow(y, CellLeft(col), CellRight(col), color);
    picture.NotePainted({{row, col}, {row, col}});
}

void PaintSparingGrid(TFieldPicture& picture, int x0, int y0, int x1, int y1, TColor color) {
    if (x0 > x1 || y0 > y1)
        return;
    // Pixels outside the raster read as no colour and take no write, so only the clipped
    // rectangle needs visiting; the touch keeps the picture's first-use mark as a full scan would.
    picture.Pixel(x0, y0);
    const int cx0 = std::max(x0, 0);
    const int cy0 = std::max(y0, 0);
    const int cx1 = std::min(x1, picture.Width() - 1);
    const int cy1 = std::min(y1, picture.Height() - 1);
    if (cx0 > cx1 || cy0 > cy1)
        return;
    picture.NotePainted({{CellOfWrittenPixel(cy0), CellOfWrittenPixel(cx0)},
                         {CellOfWrittenPixel(cy1), CellOfWrittenPixel(cx1)}});
    const int count = cx1 - cx0 + 1;
    for (int y = cy0; y <= cy1; ++y) {
        std::uint8_t* p = picture.RowBits(y) + static_cast<std::ptrdiff_t>(cx0) * 3;
        // Grid pixels are few and far between: test each pixel, write the others.
        for (int i = 0; i < count; ++i, p += 3) {
            if (PixelIs(p, GridColor))
                continue;
            p[0] = color.red;
            p[1] = color.green;
            p[2] = color.blue;
        }
    }
}

void PaintFleet(Game& game) {
    for (int r = 0; r < FieldSize; ++r)
        for (int c = 0; c < FieldSize; ++c)
            if (game.myShips.at(r, c) != 0)
                PaintSparingGrid(game.myField, CellLeft(c), CellTop(r), CellRight(c), CellBottom(r),
                                 ShipColor);
}

} // namespace aquastrel

// SPDX-License-Identifier: GPL-3.0-or-later
// Miss dots, cell fills, grid-sparing fills and the player's fleet.
#include "picture_testing.h"

#include "display/painting.h"
#include "model/game.h"

#include <gtest/gtest.h>

namespace aquastrel::testing {
namespace {

using CellPaintingTest = EmptyFieldsTest;

TEST_F(CellPaintingTest, MissDotSetsExactlyItsFiveByFiveSquare) {
    TFieldPicture expected = game.myField;
    SetRect(expected, 8, 8, 12, 12, ShipColor);
    DrawMissDot(0, 0, game.myField);
    EXPECT_TRUE(SamePicture(game.myField, expected));

    // Row 9 of the shorter picture still has its whole square.
    expected = game.cField;
    SetRect(expected, 197, 197, 201, 201, ShipColor);
    DrawMissDot(9, 9, game.cField);
    EXPECT_TRUE(SamePicture(game.cField, expected));
}

TEST_F(CellPaintingTest, MissDotOffTheFieldChangesNoPixel) {
    const struct {
        int row, col;
    } offField[] = {{-1, 4}, {3, 10}, {10, 0}, {0, -1}, {-1, -1}, {10, 10}, {-1, 10}};
    const TFieldPicture myBefore = game.myField;
    const TFieldPicture cBefore = game.cField;
    for (const auto& cell : offField) {
        DrawMissDot(cell.row, cell.col, game.myField);
        DrawMissDot(cell.row, cell.col, game.cField);
        EXPECT_TRUE(SamePicture(game.myField, myBefore)) << cell.row << ',' << cell.col;
        EXPECT_TRUE(SamePicture(game.cField, cBefore)) << cell.row << ',' << cell.col;
    }
}

TEST_F(CellPaintingTest, FillCellCoversTheWholeInteriorFrameIncluded) {
    const struct {
        bool onCField;
        int row, col;
        int x0, y0, x1, y1; // what must change, clipped to the picture
    } cases[] = {
        {false, 2, 9, 190, 43, 209, 62},  // right frame at x = 209 covered
        {false, 9, 0, 1, 190, 20, 209},   // bottom frame at y = 209 covered
        {true, 9, 9, 190, 190, 209, 208}, // cField has no row y = 209
        {false, 4, 3, 64, 85, 83, 104},   // inner cell: exactly its 400 pixels
    };
    for (const auto& c : cases) {
        TFieldPicture& pic = c.onCField ? game.cField : game.myField;
        TFieldPicture expected = pic;
        SetRect(expected, c.x0, c.y0, c.x1, c.y1, WoundedColor);
        FillCell(c.row, c.col, TColor{238, 180, 34}, pic);
        EXPECT_TRUE(SamePicture(pic, expected)) << c.row << ',' << c.col;
    }
}

TEST_F(CellPaintingTest, SparingFillPaintsEveryColourButGridEvenOffTheRaster) {
    // A hit fill over the frame turns those frame pixels into paintable ones.
    FillCell(2, 9, WoundedColor, game.myField);
    DrawMissDot(5, 5, game.myField);
    SetPixel(game.myField, 50, 50, BlankColor);
    TFieldPicture expected = game.myField;
    for (int y = 0; y < 210; ++y)
        for (int x = 0; x < 210; ++x)
            if (GetPixel(expected, x, y) != GridColor)
                SetPixel(expected, x, y, SunkColor);

    PaintSparingGrid(game.myField, -30, -30, 400, 400, SunkColor);
    EXPECT_TRUE(SamePicture(game.myField, expected));
    for (int y = 43; y <= 62; ++y)
        EXPECT_EQ(GetPixel(game.myField, 209, y), SunkColor) << "y " << y;
}

TEST_F(CellPaintingTest, SparingFillOfAnEmptyOrOffRasterRectangleChangesNothing) {
    const TFieldPicture before = game.cField;
    PaintSparingGrid(game.cField, 50, 50, 40, 60, SunkColor);   // x1 < x0
    PaintSparingGrid(game.cField, 0, 209, 209, 230, SunkColor); // below the last row
    PaintSparingGrid(game.cField, -20, 5, -1, 9, SunkColor);
    EXPECT_TRUE(SamePicture(game.cField, before));
}

// Expected look of a fleet cell after PaintFleet on an empty field.
void ExpectShipInterior(TFieldPicture& expected, int row, int col) {
    for (int y = 21 * row + 1; y <= 21 * row + 20; ++y)
        for (int x = 21 * col + 1; x <= 21 * col + 20; ++x)
            if (!OnGridLine(x) && !OnGridLine(y))
                SetPixel(expected, x, y, ShipColor);
}

TEST_F(CellPaintingTest, FleetPaintsEveryNonZeroCellSparingGridAndLeavesWaterMarks) {
    // A three-cell ship reaching the right frame, a one-cell ship in the bottom corner, and values
    // a loaded fleet file can bring: negative and out of range.
    for (int c = 7; c <= 9; ++c)
        game.myShips.at(2, c) = 3;
    game.myShips.at(9, 9) = 1;
    game.myShips.at(5, 0) = -2;
    game.myShips.at(7, 4) = 9;
    // Marks already on the picture: a hit and a dot on ship cells, a dot on water.
    FillCell(2, 9, WoundedColor, game.myField);
    DrawMissDot(9, 9, game.myField);
    DrawMissDot(0, 0, game.myField);
    const TFieldPicture before = game.myField;
    const TFieldPicture cBefore = game.cField;

    PaintFleet(game);

    TFieldPicture expected = before;
    for (auto [r, c] : {std::pair{2, 7}, {2, 8}, {5, 0}, {7, 4}, {9, 9}})
        ExpectShipInterior(expected, r, c);
    // The hit fill had covered the frame at x = 209, so the whole interior takes the ship colour.
    SetRect(expected, 190, 43, 209, 62, ShipColor);
    EXPECT_TRUE(SamePicture(game.myField, expected));
    EXPECT_TRUE(SamePicture(game.cField, cBefore));
}

TEST_F(CellPaintingTest, FleetInColumnNineKeepsTheFrameWhereFillCellCoversIt) {
    game.myShips.at(2, 9) = 1;
    PaintFleet(game);
    for (int y = 43; y <= 62; ++y)
        EXPECT_EQ(GetPixel(game.myField, 209, y), GridColor) << "y " << y;

    FillCell(2, 9, WoundedColor, game.myField);
    for (int y = 43; y <= 62; ++y)
        EXPECT_EQ(GetPixel(game.myField, 209, y), WoundedColor) << "y " << y;
}

} // namespace
} // namespace aquastrel::testing

// SPDX-License-Identifier: GPL-3.0-or-later
// The empty field, the raster's edges and the pixel-to-cell mapping.
#include "picture_testing.h"

#include "display/painting.h"
#include "model/game.h"

#include <gtest/gtest.h>

#include <vector>

namespace aquastrel::testing {
namespace {

// The three passes done literally, pixel by pixel, on a picture of either size.
void DrawEmptyFieldByPasses(TFieldPicture& p) {
    // The loops run up to 210 for either picture size; writes past the raster are dropped, so one
    // routine serves both the 210-row and the 209-row picture.
    for (int x = 0; x <= 210; ++x)
        for (int y = 0; y <= 210; ++y)
            SetPixel(p, x, y, WaterColor);
    for (int t = 0; t <= 210; ++t) {
        // The frame lies at 0 and 209. On the 209-row picture y = 209 is off the raster, so that
        // picture ends without a bottom frame line.
        SetPixel(p, t, 0, GridColor);
        SetPixel(p, 0, t, GridColor);
        SetPixel(p, t, 209, GridColor);
        SetPixel(p, 209, t, GridColor);
    }
    // Inner lines fall at 21, 42 and so on up to 189; the last step, 210, lies off both pictures
    // and paints nothing.
    for (int line = 21; line <= 210; line += 21)
        for (int t = 1; t <= 210; ++t) {
            SetPixel(p, line, t, GridColor);
            SetPixel(p, t, line, GridColor);
        }
}

TEST(DrawEmptyFieldsTest, BothPicturesEndAsThePixelPassesLeaveThemOverAnyEarlierMarks) {
    Game game;
    // Marks of a finished game, some over the frame, must all disappear.
    FillCell(9, 9, SunkColor, game.myField);
    FillCell(2, 9, WoundedColor, game.cField);
    DrawMissDot(4, 4, game.myField);
    // This covers all 210 by 209 pixels, so a pixel that DrawEmptyFields failed to repaint would
    // still show SunkColor.
    SetRect(game.cField, 0, 0, 209, 208, SunkColor);

    DrawEmptyFields(game);

    TFieldPicture myExpected{MyFieldWidth, MyFieldHeight};
    TFieldPicture cExpected{CFieldWidth, CFieldHeight};
    DrawEmptyFieldByPasses(myExpected);
    DrawEmptyFieldByPasses(cExpected);
    EXPECT_TRUE(SamePicture(game.myField, myExpected));
    EXPECT_TRUE(SamePicture(game.cField, cExpected));
    EXPECT_TRUE(game.myField.IsCreated());
    EXPECT_TRUE(game.cField.IsCreated());
}

TEST(DrawEmptyFieldsTest, GridSitsOnTheFrameAndEveryInnerLine) {
    Game game;
    DrawEmptyFields(game);
    for (const TFieldPicture* p : {&game.myField, &game.cField})
        for (int y = 0; y < p->Height(); ++y)
            for (int x = 0; x < p->Width(); ++x) {
                // A pixel is grid when either coordinate lies on a line. ASSERT stops at the first
                // wrong pixel rather than listing thousands.
                const TColor want = OnGridLine(x) || OnGridLine(y) ? GridColor : WaterColor;
                ASSERT_EQ(GetPixel(*p, x, y), want) << "x " << x << " y " << y;
            }
}

// Shared by two tests; the one that probes outside the raster leaves the colour empty and does not
// read it.
struct Probe {
    bool onCField;
    int x, y;
    TColor color;
};

TEST(DrawEmptyFieldsTest, NamedPixels) {
    Game game;
    DrawEmptyFields(game);
    // Pixels around the edges where the two pictures differ: row 208 is the last row of cField yet
    // holds water at x = 100, and is grid only where a vertical line crosses it.
    const Probe probes[] = {
        {false, 0, 0, GridColor},     {false, 209, 100, GridColor}, {false, 100, 209, GridColor},
        {false, 21, 50, GridColor},   {false, 10, 10, WaterColor},  {false, 208, 208, WaterColor},
        {true, 100, 208, WaterColor}, {true, 21, 208, GridColor},   {true, 209, 208, GridColor},
        {true, 189, 0, GridColor},
    };
    for (const Probe& p : probes) {
        const TFieldPicture& pic = p.onCField ? game.cField : game.myField;
        EXPECT_EQ(GetPixel(pic, p.x, p.y), p.color)
            << (p.onCField ? "cField" : "myField") << " x " << p.x << " y " << p.y;
    }
}

TEST(FieldPictureTest, OutsideTheRasterReadsNoColourAndTakesNoWrite) {
    Game game;
    DrawEmptyFields(game);
    // Row 209 counts as outside only on cField; myField has its bottom frame there.
    const Probe outside[] = {
        {false, 210, 0, {}}, {true, 210, 0, {}},  {true, 0, 209, {}},
        {false, -1, 5, {}},  {false, 5, 210, {}}, {true, 100, -1, {}},
    };
    for (const Probe& p : outside) {
        TFieldPicture& pic = p.onCField ? game.cField : game.myField;
        const TFieldPicture before = pic;
        const TPixel read = GetPixel(pic, p.x, p.y);
        for (TColor c : {WaterColor, GridColor, ShipColor, WoundedColor, SunkColor, BlankColor})
            EXPECT_NE(read, c) << "x " << p.x << " y " << p.y;
        SetPixel(pic, p.x, p.y, SunkColor);
        // FillRow takes the row first, then the first and last x, so this is a run of one pixel at
        // the same place.
        pic.FillRow(p.y, p.x, p.x, SunkColor);
        EXPECT_TRUE(SamePicture(pic, before)) << "x " << p.x << " y " << p.y;
    }
}

TEST(FieldPictureTest, FillRowAndCopyRowClipToTheRaster) {
    TFieldPicture pic{210, 209};
    // The run is cut to x = 0 to 209.
    pic.FillRow(3, -50, 500, ShipColor);
    pic.CopyRow(3, 208);
    // Row 209 does not exist as a target here, nor row -1 as a source below; both copies must
    // leave the picture alone, row 4 included.
    pic.CopyRow(3, 209);
    pic.CopyRow(-1, 4);
    TFieldPicture expected{210, 209};
    SetRect(expected, 0, 3, 209, 3, ShipColor);
    SetRect(expected, 0, 208, 209, 208, ShipColor);
    EXPECT_TRUE(SamePicture(pic, expected));
}

TEST(FieldPictureTest, PixelsMapToTheCellRightOrBelowTheirGridLine) {
    // A grid line belongs to the cell that starts at it: 20 is still cell 0, 21 is cell 1, and the
    // frame at 209 stays in cell 9.
    const struct {
        int pixel, cell;
    } cases[] = {{0, 0}, {20, 0}, {21, 1}, {30, 1}, {188, 8}, {189, 9}, {209, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(CellOfPixel(c.pixel), c.cell) << "pixel " << c.pixel;
}

// What the painting wrote comes back once, as boxes of field cells: a rectangle as one box, runs
// that differ as boxes of their own, cells off the field left out.
TEST(FieldPictureTest, PaintedCellsComeBackOnceAsBoxes) {
    TFieldPicture pic{210, 209};
    EXPECT_TRUE(pic.TakePainted().empty());
    DrawMissDot(-1, 4, pic); // off the field
    FillCell(5, 5, SunkColor, pic);
    // A ship of three and its ring: one box of three rows.
    PaintSparingGrid(pic, CellLeft(1), CellTop(1), CellRight(3), CellBottom(3), SunkColor);
    DrawMissDot(9, 0, pic);
    DrawMissDot(9, 1, pic);
    // Each box is its first and last cell, row before column. The two neighbouring dots in row 9
    // join into one box, and the boxes come in order from the top, not in the order painted.
    const std::vector<TCellBox> expected = {{{1, 1}, {3, 3}}, {{5, 5}, {5, 5}}, {{9, 0}, {9, 1}}};
    EXPECT_EQ(pic.TakePainted(), expected);
    // Taking the boxes also clears them, so a second call finds nothing.
    EXPECT_TRUE(pic.TakePainted().empty());
    Game game;
    DrawEmptyFields(game);
    EXPECT_EQ(game.cField.TakePainted(), std::vector<TCellBox>{WholeField});
}

} // namespace
} // namespace aquastrel::testing

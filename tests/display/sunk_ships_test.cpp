// SPDX-License-Identifier: GPL-3.0-or-later
// Outlining sunk ships on a copy of the board, and reading miss dots back into a board.
#include "picture_testing.h"

#include "display/painting.h"
#include "display/sunk_ships.h"
#include "model/game.h"

#include <gtest/gtest.h>

#include <vector>

namespace aquastrel::testing {
namespace {

// Each test puts hits on a board and a picture, copies the picture and paints the wanted outline
// on the copy with plain pixel writes, then runs MarkSunkShips or SyncMisses and compares. The
// base fixture has already drawn both fields empty.
class SunkShipsTest : public EmptyFieldsTest {
protected:
    // Records hits as a shot does: the negated size on the board, a hit fill on the picture.
    static void Hit(TBoard& board, TFieldPicture& picture, const std::vector<TCell>& cells,
                    int size) {
        for (TCell c : cells) {
            board.at(c.row, c.col) = -size;
            FillCell(c.row, c.col, WoundedColor, picture);
        }
    }
    // Works only on the expected picture, through SetDot rather than DrawMissDot, so the ring is
    // not checked against the painting code it comes from.
    static void Dots(TFieldPicture& expected, const std::vector<TCell>& cells) {
        for (TCell c : cells)
            SetDot(expected, c.row, c.col);
    }
};

TEST_F(SunkShipsTest, FourCellShipAtTheTopRightSparesInnerLinesButNotTheCoveredFrame) {
    Hit(game.cShots, game.myField, {{0, 6}, {0, 7}, {0, 8}, {0, 9}}, 4);
    const TBoard boardBefore = game.cShots;
    TFieldPicture expected = game.myField;
    // Columns 6 to 9 span x = 21 * 6 + 1 = 127 to 21 * 9 + 20 = 209. The hit fills had already
    // covered the frame at 209, so it takes the sunk colour, while the untouched inner lines at
    // 147, 168 and 189 are put back below.
    SetRect(expected, 127, 1, 209, 20, SunkColor);
    for (int x : {147, 168, 189})
        SetRect(expected, x, 1, x, 20, GridColor);
    Dots(expected, {{0, 5}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}});

    // The first argument is the ship's size less one, so 3 looks for ships of four. The board must
    // come back unchanged: ring cells are dotted on the picture only, and SyncMisses carries them
    // to a board.
    MarkSunkShips(3, game.cShots, game.myField);

    EXPECT_TRUE(SamePicture(game.myField, expected));
    EXPECT_EQ(game.cShots, boardBefore);
}

TEST_F(SunkShipsTest, TwoVerticalShipsOfOneSizeAreBothOutlinedInOneCall) {
    Hit(game.cShots, game.myField, {{5, 0}, {6, 0}}, 2);
    Hit(game.cShots, game.myField, {{0, 5}, {1, 5}}, 2);
    const TBoard boardBefore = game.cShots;
    TFieldPicture expected = game.myField;
    // Rows 5 and 6 span y = 106 to 146, with the inner line at y = 126 kept between them. Column 0
    // leaves no room for a ring on the left.
    SetRect(expected, 1, 106, 20, 146, SunkColor);
    SetRect(expected, 1, 126, 20, 126, GridColor);
    Dots(expected, {{4, 0}, {7, 0}, {4, 1}, {5, 1}, {6, 1}, {7, 1}});
    SetRect(expected, 106, 1, 125, 41, SunkColor);
    SetRect(expected, 106, 21, 125, 21, GridColor);
    Dots(expected, {{2, 5}, {0, 4}, {1, 4}, {2, 4}, {0, 6}, {1, 6}, {2, 6}});

    MarkSunkShips(1, game.cShots, game.myField);

    EXPECT_TRUE(SamePicture(game.myField, expected));
    EXPECT_EQ(game.cShots, boardBefore);
}

TEST_F(SunkShipsTest, OneCellShipInTheBottomCornerOfTheShorterPicture) {
    Hit(game.cShips, game.cField, {{9, 9}}, 1);
    TFieldPicture expected = game.cField;
    // The shorter picture ends at y = 208, so the cell's last row of pixels is missing; x still
    // reaches the covered frame at 209.
    SetRect(expected, 190, 190, 209, 208, SunkColor);
    Dots(expected, {{8, 8}, {8, 9}, {9, 8}});

    MarkSunkShips(0, game.cShips, game.cField);

    EXPECT_TRUE(SamePicture(game.cField, expected));
    EXPECT_EQ(game.cShips.at(9, 9), -1);
}

// The row and column name the ship's top or left end; it runs down or to the right from there.
struct SunkShip {
    bool onCField;
    int size, row, col;
    bool vertical;
};

TEST_F(SunkShipsTest, EverySunkShipGetsItsInteriorAndItsWholeRingOfDots) {
    const SunkShip ships[] = {
        {false, 1, 5, 5, false}, {false, 1, 0, 9, false}, {false, 2, 0, 0, false},
        {false, 3, 7, 9, true},  {false, 4, 2, 0, true},  {false, 4, 9, 3, false},
        {true, 4, 9, 3, false},  {true, 3, 7, 4, true},   {true, 2, 4, 8, false},
    };
    for (const SunkShip& s : ships) {
        SCOPED_TRACE(::testing::Message() << "size " << s.size << " at " << s.row << ',' << s.col
                                          << (s.vertical ? " vertical" : " horizontal")
                                          << (s.onCField ? " on cField" : " on myField"));
        game = Game{};
        DrawEmptyFields(game);
        TFieldPicture& pic = s.onCField ? game.cField : game.myField;
        TFieldPicture expected = pic;
        // Only the board gets the hits; no hit fill is painted. The frame therefore still has its
        // grid colour and must be spared, which is why the expected interior skips x or y = 209 as
        // well as the inner lines.
        TBoard board;
        const int dr = s.vertical ? 1 : 0;
        const int dc = s.vertical ? 0 : 1;
        for (int i = 0; i < s.size; ++i) {
            const int r = s.row + i * dr;
            const int c = s.col + i * dc;
            board.at(r, c) = -s.size;
            for (int y = 21 * r + 1; y <= 21 * r + 20; ++y)
                for (int x = 21 * c + 1; x <= 21 * c + 20; ++x)
                    if (!OnGridLine(x) && !OnGridLine(y))
                        SetPixel(expected, x, y, SunkColor);
        }
        // The ring: every cell within one step of the ship that is not part of it.
        const int lastRow = s.row + (s.size - 1) * dr;
        const int lastCol = s.col + (s.size - 1) * dc;
        // The range may reach row or column -1 or 10. A dot there falls wholly outside the raster
        // and is dropped, so the expected ring needs no clipping.
        for (int r = s.row - 1; r <= lastRow + 1; ++r)
            for (int c = s.col - 1; c <= lastCol + 1; ++c)
                if (board.at(r, c) == 0)
                    SetDot(expected, r, c);

        MarkSunkShips(s.size - 1, board, pic);

        EXPECT_TRUE(SamePicture(pic, expected));
    }
}

// Cells and values run in parallel, and k is again the size asked for less one. A positive value
// is a part still intact.
struct NotSunk {
    const char* what;
    int k;
    std::vector<TCell> cells;
    std::vector<int> values;
};

// In the last two cases every value is a hit, but the third cell lies on the border at index 10,
// so the run must not count as a ship.
TEST_F(SunkShipsTest, ShipsThatAreNotFullyHitOrOfAnotherSizeAreLeftAlone) {
    const NotSunk cases[] = {
        {"size 3, two cells hit", 2, {{3, 2}, {3, 3}, {3, 4}}, {-3, -3, 3}},
        {"vertical size 3, two cells hit", 2, {{1, 7}, {2, 7}, {3, 7}}, {3, -3, -3}},
        {"size 2 asked as size 3", 2, {{6, 1}, {6, 2}}, {-2, -2}},
        {"size 2 asked as size 1", 0, {{6, 1}, {6, 2}}, {-2, -2}},
        {"size 2 asked as size 4", 3, {{6, 1}, {6, 2}}, {-2, -2}},
        {"run ending in the right border", 2, {{0, 8}, {0, 9}, {0, 10}}, {-3, -3, -3}},
        {"run ending in the bottom border", 2, {{8, 3}, {9, 3}, {10, 3}}, {-3, -3, -3}},
    };
    for (const NotSunk& n : cases) {
        SCOPED_TRACE(n.what);
        game = Game{};
        DrawEmptyFields(game);
        for (std::size_t i = 0; i < n.cells.size(); ++i) {
            game.cShots.at(n.cells[i].row, n.cells[i].col) = n.values[i];
            if (n.values[i] < 0)
                FillCell(n.cells[i].row, n.cells[i].col, WoundedColor, game.myField);
        }
        // Taken after the hit fills, so any difference later comes from MarkSunkShips alone.
        const TFieldPicture before = game.myField;
        MarkSunkShips(n.k, game.cShots, game.myField);
        EXPECT_TRUE(SamePicture(game.myField, before));
    }
}

// Possible only with touching ships from a loaded fleet file. The first pair is outlined; its ring
// marks the next cell in the copy, so with four in a row the second pair never qualifies either.
TEST_F(SunkShipsTest, HitCellsOfSizeTwoInARowOutlineOnlyTheFirstPair) {
    for (int count : {3, 4}) {
        SCOPED_TRACE(::testing::Message() << count << " cells");
        game = Game{};
        DrawEmptyFields(game);
        for (int c = 2; c < 2 + count; ++c)
            Hit(game.cShots, game.myField, {{4, c}}, 2);
        TFieldPicture expected = game.myField;
        // The pair in columns 2 and 3 spans x = 43 to 83, with the line at x = 63 kept. Its ring
        // dots the hit cell (4, 4); with four cells, (4, 5) just keeps its hit fill.
        SetRect(expected, 43, 85, 83, 104, SunkColor);
        SetRect(expected, 63, 85, 63, 104, GridColor);
        Dots(expected,
             {{4, 1}, {4, 4}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {5, 1}, {5, 2}, {5, 3}, {5, 4}});

        MarkSunkShips(1, game.cShots, game.myField);

        EXPECT_TRUE(SamePicture(game.myField, expected));
    }
}

// A board late in a game: ships of every size sunk, one ship partly hit, misses about.
void LateGame(TBoard& board, TFieldPicture& picture) {
    auto hit = [&](int r, int c, int size) {
        board.at(r, c) = -size;
        FillCell(r, c, WoundedColor, picture);
    };
    for (int c = 0; c < 4; ++c)
        hit(0, c, 4);
    for (int r = 2; r < 5; ++r)
        hit(r, 9, 3);
    hit(6, 2, 2);
    hit(6, 3, 2);
    hit(9, 0, 1);
    // The board holds nothing at (8, 7), so this lone hit can never make up a run of three.
    hit(8, 6, 3); // (8, 7) still afloat
    // None of these misses lies in the ring of a sunk ship, so ring marks and earlier misses stay
    // distinct in the tests below.
    for (auto [r, c] : {std::pair{5, 5}, {3, 3}, {7, 8}, {2, 6}}) {
        board.at(r, c) = MissMark;
        DrawMissDot(r, c, picture);
    }
}

TEST_F(SunkShipsTest, OutliningAgainOnTheSameDataChangesNothing) {
    LateGame(game.cShots, game.myField);
    const TFieldPicture untouched = game.myField;
    for (int k : {3, 2, 1, 0})
        MarkSunkShips(k, game.cShots, game.myField);
    const TFieldPicture once = game.myField;
    // Without this, the test would also pass if MarkSunkShips painted nothing at all.
    ASSERT_FALSE(SamePicture(once, untouched));
    for (int k : {3, 2, 1, 0})
        MarkSunkShips(k, game.cShots, game.myField);
    EXPECT_TRUE(SamePicture(game.myField, once));
}

// Both numbers are board values, before and after SyncMisses; the pixels for each cell are painted
// separately in the test.
struct SyncCase {
    const char* what;
    TCell cell;
    std::int32_t before, after;
};

TEST_F(SunkShipsTest, SyncMissesMarksDottedCellsOnly) {
    TFieldPicture& pic = game.myField;
    auto origin = [](int i) { return 21 * i; };
    // The board value alone does not decide: a dot turns even a hit of -2 into a miss mark, while
    // a miss mark without a dot stays, since syncing adds marks and takes none away.
    const SyncCase cases[] = {
        {"dot on water", {0, 0}, 0, MissMark},
        {"one dot pixel is enough", {0, 1}, 0, MissMark},
        {"plain water", {0, 2}, 0, 0},
        {"intact ship", {0, 3}, 0, 0},
        {"wounded cell", {0, 4}, -3, -3},
        {"sunk cell", {0, 5}, -2, -2},
        {"dot on a miss mark", {0, 6}, MissMark, MissMark},
        {"miss mark without dot is kept", {0, 7}, MissMark, MissMark},
        {"hit cell dotted over", {0, 8}, -2, MissMark},
        {"only the corner pixel", {0, 9}, 0, 0},
        {"ship colour beside the square", {1, 0}, 0, 0},
        {"dot in the last cell", {9, 9}, 0, MissMark},
    };
    DrawMissDot(0, 0, pic);
    // Offset 12 is the last row and column of the dot square, which covers offsets 8 to 12 in each
    // direction.
    SetPixel(pic, origin(1) + 12, origin(0) + 12, ShipColor);
    // This fill puts the ship colour inside the dot square too, so a ship cell has to be told from
    // a dot by more than those pixels.
    PaintSparingGrid(pic, CellLeft(3), CellTop(0), CellRight(3), CellBottom(0), ShipColor);
    FillCell(0, 4, WoundedColor, pic);
    FillCell(0, 5, SunkColor, pic);
    DrawMissDot(0, 6, pic);
    FillCell(0, 8, WoundedColor, pic);
    // The dot must come after the fill, which would otherwise cover it.
    DrawMissDot(0, 8, pic);
    SetPixel(pic, origin(9) + 1, origin(0) + 1, ShipColor);
    // Offsets 13 and 7 lie just outside the square, to the right and left, and the next one just
    // below it.
    SetPixel(pic, origin(0) + 13, origin(1) + 10, ShipColor);
    SetPixel(pic, origin(0) + 7, origin(1) + 10, ShipColor);
    SetPixel(pic, origin(0) + 10, origin(1) + 13, ShipColor);
    DrawMissDot(9, 9, pic);

    TBoard board;
    for (const SyncCase& s : cases)
        board.at(s.cell.row, s.cell.col) = s.before;
    board.at(-1, 5) = 7; // border elements are never read or written
    board.at(10, 10) = -4;
    // The copy takes the border values along, so the whole-board comparison below also catches a
    // change to them or to a cell outside the table.
    TBoard expected = board;
    for (const SyncCase& s : cases)
        expected.at(s.cell.row, s.cell.col) = s.after;

    const TFieldPicture picBefore = pic;
    SyncMisses(pic, board);

    for (const SyncCase& s : cases)
        EXPECT_EQ(board.at(s.cell.row, s.cell.col), s.after) << s.what;
    EXPECT_EQ(board, expected);
    EXPECT_TRUE(SamePicture(pic, picBefore));
}

TEST_F(SunkShipsTest, SyncMissesAfterOutliningMarksEveryRingCellAndNothingElse) {
    LateGame(game.cShots, game.myField);
    const TBoard before = game.cShots;
    // Outlining leaves the rings on the picture only; the SyncMisses call after it reads those
    // dots and writes them to the board, so it has to come second.
    for (int k : {3, 2, 1})
        MarkSunkShips(k, game.cShots, game.myField);
    SyncMisses(game.myField, game.cShots);

    // The one-cell ship at (9, 0) is not outlined here (k = 0 is left to the shot), and the
    // partly hit ship at (8, 6) has no ring.
    TBoard expected = before;
    // The third row of the list is the ring of the two-cell ship at (6, 2) and (6, 3). The ships'
    // own cells keep their negative sizes, and the earlier misses are already in the copied board.
    const std::vector<TCell> rings = {
        {0, 4}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4},         // four-cell ship, row 0
        {1, 8}, {1, 9}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {5, 9}, // three-cell ship, column 9
        {5, 1}, {5, 2}, {5, 3}, {5, 4}, {6, 1}, {6, 4}, {7, 1}, {7, 2}, {7, 3}, {7, 4},
    };
    for (TCell c : rings)
        expected.at(c.row, c.col) = MissMark;
    EXPECT_EQ(game.cShots, expected);
}

} // namespace
} // namespace aquastrel::testing

// SPDX-License-Identifier: GPL-3.0-or-later
// The straightforward outlining of sunk ships and reading back of miss dots: a working copy of
// the board, every pixel of every rectangle and dot square read and written on each call,
// nothing remembered between calls. The game's own passes must leave exactly the same bytes.
#pragma once

#include "display/cell_geometry.h"
#include "display/colors.h"
#include "model/board.h"
#include "model/field_picture.h"

#include <cstdint>

namespace aquastrel::oracle {

// The row's pixels x0..x1 clipped to the raster: false when none is left.
inline bool Clip(const TFieldPicture& picture, int y, int& x0, int& x1) {
    // A row off the raster returns before x0 and x1 are touched; otherwise both are narrowed in
    // place. On a 210 pixel row -5..3 becomes 0..3, and 212..215 becomes 212..209, which is empty
    // and returns false.
    if (y < 0 || y >= picture.Height())
        return false;
    x0 = x0 < 0 ? 0 : x0;
    x1 = x1 >= picture.Width() ? picture.Width() - 1 : x1;
    return x0 <= x1;
}

inline void DrawDot(int row, int col, TFieldPicture& picture) {
    // The result is dropped. The call comes before any clipping, so it is made even when no pixel
    // of the dot lies on the raster.
    picture.Pixel(0, 0);
    for (int y = DotStart(row); y < DotStart(row) + DotSide; ++y) {
        // Set afresh for each row, because Clip changes both ends in place.
        int x0 = DotStart(col);
        int x1 = x0 + DotSide - 1;
        if (!Clip(picture, y, x0, x1))
            continue;
        std::uint8_t* p = picture.RowSpan(y, x0, x1);
        for (int x = x0; x <= x1; ++x, p += 3) {
            p[0] = ShipColor.red;
            p[1] = ShipColor.green;
            p[2] = ShipColor.blue;
        }
    }
}

inline void PaintSparingGrid(TFieldPicture& picture, int x0, int y0, int x1, int y1, TColor color) {
    picture.Pixel(0, 0);
    for (int y = y0; y <= y1; ++y) {
        int cx0 = x0;
        int cx1 = x1;
        if (!Clip(picture, y, cx0, cx1))
            continue;
        std::uint8_t* p = picture.RowSpan(y, cx0, cx1);
        for (int x = cx0; x <= cx1; ++x, p += 3) {
            // The present colour decides, not the position: a grid pixel painted over earlier is
            // no longer spared, and any pixel that happens to hold GridColor is.
            if (p[0] == GridColor.red && p[1] == GridColor.green && p[2] == GridColor.blue)
                continue;
            p[0] = color.red;
            p[1] = color.green;
            p[2] = color.blue;
        }
    }
}

inline bool IsShipColor(const TFieldPicture& picture, int x, int y) {
    if (!picture.Contains(x, y))
        return false;
    const std::uint8_t* p = picture.RowBits(y) + 3 * x;
    return p[0] == ShipColor.red && p[1] == ShipColor.green && p[2] == ShipColor.blue;
}

inline void DotAndMark(int row, int col, TBoard& copy, TFieldPicture& picture) {
    DrawDot(row, col, picture);
    // Overwrites whatever the cell held, even a hit of a touching ship, so that cell can no longer
    // be part of a run found later in the same call. Row or column -1 and 10 land in the board's
    // border.
    copy.at(row, col) = MissMark;
}

inline bool RunOfHits(const TBoard& copy, int row, int col, int dRow, int dCol, int size) {
    // Each cell must hold exactly -size, so two cells of a size 3 ship never pass for a size 2
    // ship. The caller keeps the run inside the field.
    for (int i = 0; i < size; ++i)
        if (copy.at(row + i * dRow, col + i * dCol) != -size)
            return false;
    return true;
}

// The board is taken by value: the scan clears each ship it finds and marks its ring on the copy.
inline void MarkSunkShips(std::int32_t k, TBoard copy, TFieldPicture& picture) {
    const int size = k + 1;
    for (int r = 0; r < FieldSize; ++r) {
        // The last start still fits the whole run: size 4 starts at column 6 at most and covers 6
        // to 9, so border values are not read.
        for (int c = 0; c <= FieldSize - size; ++c) {
            if (!RunOfHits(copy, r, c, 0, 1, size))
                continue;
            PaintSparingGrid(picture, CellLeft(c), CellTop(r), CellRight(c + size - 1),
                             CellBottom(r), SunkColor);
            // Without this a one-cell ship, which is a run in both directions, would be found
            // again by the vertical scan.
            for (int i = 0; i < size; ++i)
                copy.at(r, c + i) = Water;
            DotAndMark(r, c - 1, copy, picture);
            DotAndMark(r, c + size, copy, picture);
            // Runs one cell past both ends to take in the corners. With the two end cells above, a
            // size 2 ship gets 4 + 4 + 2 = 10 ring cells.
            for (int m = c - 1; m <= c + size; ++m) {
                DotAndMark(r - 1, m, copy, picture);
                DotAndMark(r + 1, m, copy, picture);
            }
        }
    }
    // Works on the copy as the horizontal scan left it, so cells cleared or marked there cannot
    // join a vertical run.
    for (int c = 0; c < FieldSize; ++c) {
        for (int r = 0; r <= FieldSize - size; ++r) {
            if (!RunOfHits(copy, r, c, 1, 0, size))
                continue;
            PaintSparingGrid(picture, CellLeft(c), CellTop(r), CellRight(c),
                             CellBottom(r + size - 1), SunkColor);
            for (int i = 0; i < size; ++i)
                copy.at(r + i, c) = Water;
            DotAndMark(r - 1, c, copy, picture);
            DotAndMark(r + size, c, copy, picture);
            for (int m = r - 1; m <= r + size; ++m) {
                DotAndMark(m, c - 1, copy, picture);
                DotAndMark(m, c + 1, copy, picture);
            }
        }
    }
}

inline void SyncMisses(const TFieldPicture& picture, TBoard& board) {
    picture.Pixel(0, 0);
    for (int r = 0; r < FieldSize; ++r) {
        for (int c = 0; c < FieldSize; ++c) {
            bool dotted = false;
            for (int y = DotStart(r); y < DotStart(r) + DotSide; ++y)
                for (int x = DotStart(c); x < DotStart(c) + DotSide; ++x)
                    dotted = dotted || IsShipColor(picture, x, y);
            // One ship-coloured pixel in the dot square is enough, unless the cell's top left
            // pixel has that colour too, as in a cell filled with ShipColor. A dotted cell is
            // overwritten even if it held a hit; the others keep their value.
            if (dotted && !IsShipColor(picture, CellLeft(c), CellTop(r)))
                board.at(r, c) = MissMark;
        }
    }
}

} // namespace aquastrel::oracle

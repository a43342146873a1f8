// The straightforward outlining of sunk ships and reading back of miss dots: a working copy of
// the board, every pixel read and written one at a time, nothing remembered between calls. The
// game's own passes must leave exactly the same bytes.
#pragma once

#include "display/field_picture.h"
#include "model/board.h"

#include <cstdint>

namespace aquastrel::oracle {

inline void DrawDot(int row, int col, TFieldPicture& picture) {
    for (int y = DotStart(row); y < DotStart(row) + DotSide; ++y)
        for (int x = DotStart(col); x < DotStart(col) + DotSide; ++x)
            picture.Set(x, y, ShipColor);
}

inline void PaintSparingGrid(TFieldPicture& picture, int x0, int y0, int x1, int y1, TColor color) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (picture.Pixel(x, y) != GridColor)
                picture.Set(x, y, color);
}

inline void DotAndMark(int row, int col, TBoard& copy, TFieldPicture& picture) {
    DrawDot(row, col, picture);
    copy.at(row, col) = MissMark;
}

inline bool RunOfHits(const TBoard& copy, int row, int col, int dRow, int dCol, int size) {
    for (int i = 0; i < size; ++i)
        if (copy.at(row + i * dRow, col + i * dCol) != -size)
            return false;
    return true;
}

// The board is taken by value: the scan clears each ship it finds and marks its ring on the copy.
inline void MarkSunkShips(std::int32_t k, TBoard copy, TFieldPicture& picture) {
    const int size = k + 1;
    for (int r = 0; r < FieldSize; ++r) {
        for (int c = 0; c <= FieldSize - size; ++c) {
            if (!RunOfHits(copy, r, c, 0, 1, size))
                continue;
            PaintSparingGrid(picture, CellLeft(c), CellTop(r), CellRight(c + size - 1),
                             CellBottom(r), SunkColor);
            for (int i = 0; i < size; ++i)
                copy.at(r, c + i) = Water;
            DotAndMark(r, c - 1, copy, picture);
            DotAndMark(r, c + size, copy, picture);
            for (int m = c - 1; m <= c + size; ++m) {
                DotAndMark(r - 1, m, copy, picture);
                DotAndMark(r + 1, m, copy, picture);
            }
        }
    }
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
    for (int r = 0; r < FieldSize; ++r) {
        for (int c = 0; c < FieldSize; ++c) {
            bool dotted = false;
            for (int y = DotStart(r); y < DotStart(r) + DotSide; ++y)
                for (int x = DotStart(c); x < DotStart(c) + DotSide; ++x)
                    dotted = dotted || picture.Pixel(x, y) == ShipColor;
            if (dotted && picture.Pixel(CellLeft(c), CellTop(r)) != ShipColor)
                board.at(r, c) = MissMark;
        }
    }
}

} // namespace aquastrel::oracle

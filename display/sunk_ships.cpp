// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/sunk_ships.h"

#include "display/painting.h"

#include <cassert>

namespace aquastrel {

namespace {

// Dots the cell on the picture and marks it in the working copy, so later scans of the same
// call see it as known water. Off the field the dot clips to nothing.
void DotAndMark(int row, int col, TBoard& copy, TFieldPicture& picture) {
    DrawMissDot(row, col, picture);
    copy.at(row, col) = MissMark;
}

// True when size cells in a line, stepping by dRow and dCol from the start, all hold -size, the
// value of a hit on a ship of that size: size 3 needs three -3 cells. The caller limits the start
// so that the run stays on the field.
bool RunOfHits(const TBoard& copy, int row, int col, int dRow, int dCol, int size) {
    const std::int32_t hit = -size;
    for (int i = 0; i < size; ++i)
        if (copy.at(row + i * dRow, col + i * dCol) != hit)
            return false;
    return true;
}

} // namespace

void MarkSunkShips(std::int32_t k, TBoard board, TFieldPicture& picture) {
    assert(k >= 0 && k <= 3);
    TBoard& copy = board;
    const int size = k + 1;

    for (int r = 0; r < FieldSize; ++r) {
        for (int c = 0; c <= FieldSize - size; ++c) {
            if (!RunOfHits(copy, r, c, 0, 1, size))
                continue;
            // The rectangle spans the whole run, inner grid lines included: for size 2 at column 3
            // it covers x 64 to 104, and the line at 84 is spared.
            PaintSparingGrid(picture, CellLeft(c), CellTop(r), CellRight(c + size - 1),
                             CellBottom(r), SunkColor);
            // Clearing the run keeps the column pass from finding a one-cell ship a second time.
            for (int i = 0; i < size; ++i)
                copy.at(r, c + i) = Water;
            DotAndMark(r, c - 1, copy, picture);
            DotAndMark(r, c + size, copy, picture);
            // Starting one cell before the run and ending one after takes in the corners; c - 1
            // and c + size can lie one cell off the field.
            for (int m = c - 1; m <= c + size; ++m) {
                DotAndMark(r - 1, m, copy, picture);
                DotAndMark(r + 1, m, copy, picture);
            }
        }
    }

    // Works on the copy the row pass left, so horizontal runs take precedence over vertical ones
    // that their rings cross.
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

void MarkSunkShipsOfEverySize(const TBoard& board, TFieldPicture& picture) {
    // Each call copies the caller's board afresh, so rings marked for one size hide no runs of the
    // next.
    for (std::int32_t k = 3; k >= 0; --k)
        MarkSunkShips(k, board, picture);
}

void MarkSunkShipsOfTwoCellsOrMore(const TBoard& board, TFieldPicture& picture) {
    for (std::int32_t k = 3; k >= 1; --k)
        MarkSunkShips(k, board, picture);
}

void SyncMisses(const TFieldPicture& picture, TBoard& board) {
    for (int r = 0; r < FieldSize; ++r) {
        for (int c = 0; c < FieldSize; ++c) {
            // A ship cell is ShipColor right up to its corner; a dot never reaches it.
            if (picture.Pixel(CellLeft(c), CellTop(r)) == ShipColor)
                continue;
            // One matching pixel is enough and ends both loops. In column 2 the corner is x 43 and
            // the dot spans 50 to 54.
            bool dotted = false;
            for (int y = DotStart(r); y < DotStart(r) + DotSide && !dotted; ++y)
                for (int x = DotStart(c); x < DotStart(c) + DotSide && !dotted; ++x)
                    dotted = picture.Pixel(x, y) == ShipColor;
            if (dotted)
                board.at(r, c) = MissMark;
        }
    }
}

} // namespace aquastrel

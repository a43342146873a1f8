// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/sunk_ships.h"

#include "display/painting.h"

#include <array>
#include <bit>
#include <cassert>

namespace aquastrel {

namespace {

// Bit col + 1 of a row's word stands for board column col (-1 to 10); word row + 1 for board
// row row. A set bit is a cell that still holds the hit code of the size asked for.
using TRowBits = std::array<std::uint32_t, BoardSide>;

constexpr std::uint32_t Bit(int col) {
    return 1u << (col + 1);
}
// Columns first to first + count - 1.
constexpr std::uint32_t Span(int first, int count) {
    return ((1u << count) - 1u) << (first + 1);
}

// The first field index after `after` (0 to 10 - size) where `size` set bits begin, in the
// layout of a row's word; -1 when there is none.
int FirstRun(std::uint32_t bits, int size, int after) {
    std::uint32_t starts = bits;
    for (int i = 1; i < size; ++i)
        starts &= bits >> i;
    starts &= Span(after + 1, FieldSize - size - after);
    return starts == 0 ? -1 : std::countr_zero(starts) - 1;
}

// Column col of the rows as a word of the same layout, field row r at bit r + 1.
std::uint32_t Column(const TRowBits& rows, int col) {
    std::uint32_t bits = 0;
    for (int r = 0; r < FieldSize; ++r)
        bits |= ((rows[r + 1] >> (col + 1)) & 1u) << (r + 1);
    return bits;
}

// A ring cell's dot. Repainting a dot that is known to be painted writes the bytes it holds, so
// it is skipped; off the field the painting clips it as ever.
void Dot(int row, int col, TFieldPicture& picture) {
    if (!InField(row, col) || (picture.Facts(row, col) & DotPaintedFact) == 0)
        DrawMissDot(row, col, picture);
}

// Paints the ship's cells from (row, col), `size` of them along the axis, SunkColor sparing the
// grid, unless every pixel of that rectangle is known to read SunkColor or GridColor already,
// when painting would write back the bytes it holds. `line` is the fact of the grid line that
// the rectangle crosses between the ship's cells.
void PaintSunk(int row, int col, int size, bool vertical, TFieldPicture& picture) {
    const std::uint8_t line = vertical ? TopLineSunkFact : LeftLineSunkFact;
    bool known = true;
    for (int i = 0; i < size && known; ++i) {
        const std::uint8_t need = static_cast<std::uint8_t>(InteriorSunkFact | (i > 0 ? line : 0));
        const std::uint8_t facts =
            vertical ? picture.Facts(row + i, col) : picture.Facts(row, col + i);
        known = (facts & need) == need;
    }
    if (known)
        return;
    const int lastRow = vertical ? row + size - 1 : row;
    const int lastCol = vertical ? col : col + size - 1;
    PaintSparingGrid(picture, CellLeft(col), CellTop(row), CellRight(lastCol), CellBottom(lastRow),
                     SunkColor);
    for (int i = 0; i < size; ++i) {
        const std::uint8_t facts = static_cast<std::uint8_t>(InteriorSunkFact | (i > 0 ? line : 0));
        if (vertical)
            picture.AddFacts(row + i, col, facts);
        else
            picture.AddFacts(row, col + i, facts);
    }
}

} // namespace

void MarkSunkShips(std::int32_t k, const TBoard& board, TFieldPicture& picture) {
    assert(k >= 0 && k <= 3);
    const int size = k + 1;
    const std::int32_t hit = -size;

    TRowBits open{};
    std::uint32_t anyRow = 0;
    for (int r = 0; r < FieldSize; ++r) {
        for (int c = 0; c < FieldSize; ++c)
            if (board.at(r, c) == hit)
                open[r + 1] |= Bit(c);
        anyRow |= open[r + 1];
    }
    if (anyRow == 0)
        return;

    // Clearing a ship and marking its ring take the cells out of `open`, as they would stop
    // holding the hit code in a working copy. After each ship the scan goes on from the next
    // start with what is left.
    for (int r = 0; r < FieldSize; ++r) {
        for (int c = FirstRun(open[r + 1], size, -1); c >= 0; c = FirstRun(open[r + 1], size, c)) {
            PaintSunk(r, c, size, false, picture);
            const std::uint32_t ring = ~Span(c - 1, size + 2);
            open[r] &= ring;
            open[r + 1] &= ring;
            open[r + 2] &= ring;
            Dot(r, c - 1, picture);
            Dot(r, c + size, picture);
            for (int m = c - 1; m <= c + size; ++m) {
                Dot(r - 1, m, picture);
                Dot(r + 1, m, picture);
            }
        }
    }

    for (int c = 0; c < FieldSize; ++c) {
        if ((anyRow & Bit(c)) == 0)
            continue;
        for (int r = FirstRun(Column(open, c), size, -1); r >= 0;
             r = FirstRun(Column(open, c), size, r)) {
            PaintSunk(r, c, size, true, picture);
            const std::uint32_t ring = ~Span(c - 1, 3);
            for (int m = r - 1; m <= r + size; ++m)
                open[m + 1] &= ring;
            Dot(r - 1, c, picture);
            Dot(r + size, c, picture);
            for (int m = r - 1; m <= r + size; ++m) {
                Dot(m, c - 1, picture);
                Dot(m, c + 1, picture);
            }
        }
    }
}

namespace {

// The cell shows a miss dot when a pixel of its dot square reads ShipColor while its corner pixel
// does not. A dot square known to be painted has such a pixel when the raster holds any of it.
bool ReadDotted(const TFieldPicture& picture, int row, int col, std::uint8_t facts) {
    // A ship cell is ShipColor right up to its corner; a dot never reaches it.
    if (picture.Pixel(CellLeft(col), CellTop(row)) == ShipColor)
        return false;
    const int x0 = DotStart(col);
    const int y0 = DotStart(row);
    if ((facts & DotPaintedFact) != 0 && picture.Contains(x0, y0))
        return true;
    for (int y = y0; y < y0 + DotSide; ++y)
        for (int x = x0; x < x0 + DotSide; ++x)
            if (picture.Pixel(x, y) == ShipColor)
                return true;
    return false;
}

} // namespace

void SyncMisses(const TFieldPicture& picture, TBoard& board) {
    for (int r = 0; r < FieldSize; ++r) {
        for (int c = 0; c < FieldSize; ++c) {
            const std::uint8_t facts = picture.Facts(r, c);
            bool dotted;
            if ((facts & MissReadFact) != 0) {
                dotted = (facts & MissDottedFact) != 0;
            } else {
                dotted = ReadDotted(picture, r, c, facts);
                picture.AddFacts(r, c, dotted ? MissReadFact | MissDottedFact : MissReadFact);
            }
            if (dotted)
                board.at(r, c) = MissMark;
        }
    }
}

} // namespace aquastrel

// SPDX-License-Identifier: GPL-3.0-or-later
// What a sighted player sees in each cell of a field picture, and the cells' names on paper:
// columns А to К, rows 1 to 10. The marks are read from the picture's bytes alone, so a hidden
// ship of the computer reads as water, exactly as it looks.
#pragma once

#include "display/cell_geometry.h"
#include "display/colors.h"
#include "model/board.h"
#include "model/field_picture.h"

#include <QString>

#include <array>

namespace aquastrel {

enum class CellMark { OpenWater, Ship, Wounded, Sunk, Miss };

// The marks of a field's cells, row by row.
using FieldMarks = std::array<CellMark, std::size_t{FieldSize} * FieldSize>;

// Where a cell stands among a field's cells counted row by row: in FieldMarks, and among the
// children of the field's accessible table (ui/screen_reader/field_accessible.h).
inline constexpr int FieldCellIndex(int row, int col) {
    return row * FieldSize + col;
}

// The mark of the cell from its interior colour (the corner pixel) and its centre dot. Reads the
// raw bytes, so a picture not yet created stays so (and reads as water).
CellMark ReadCellMark(const TFieldPicture& picture, int row, int col);
FieldMarks ReadMarks(const TFieldPicture& picture);

// "вода", "корабль", "ранен", "убит" or "мимо".
QString MarkText(CellMark mark);
// "А" to "К" and "1" to "10"; a cell is named by both, "Д5".
QString ColumnLetter(int col);
QString RowNumber(int row);
QString CellName(int row, int col);

// The centre pixel of a cell, where a click on it is taken.
inline constexpr int CellCentreX(int col) {
    return (CellLeft(col) + CellRight(col)) / 2;
}
inline constexpr int CellCentreY(int row) {
    return (CellTop(row) + CellBottom(row)) / 2;
}

} // namespace aquastrel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screen_reader/field_cells.h"

namespace aquastrel {

namespace {

// The colour of a pixel inside the picture, read without touching the picture's state.
TColor RawPixel(const TFieldPicture& picture, int x, int y) {
    // Rows start BytesPerLine() bytes apart and a pixel takes three bytes, so x = 2 begins 6 bytes
    // into its row. Nothing checks the range: x and y must lie inside the picture.
    const std::uint8_t* p =
        picture.Bits() +
        static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.BytesPerLine()) +
        static_cast<std::size_t>(x) * 3;
    return TColor{p[0], p[1], p[2]};
}

} // namespace

CellMark ReadCellMark(const TFieldPicture& picture, int row, int col) {
    // The corner is tested before the centre because ShipColor means a ship in the one and a
    // miss's dot in the other: in the reverse order, a cell filled with ShipColor would read as a
    // miss.
    const TColor interior = RawPixel(picture, CellLeft(col), CellTop(row));
    if (interior == ShipColor)
        return CellMark::Ship;
    if (interior == WoundedColor)
        return CellMark::Wounded;
    if (interior == SunkColor)
        return CellMark::Sunk;
    // A dot over water is a miss; the dot square's middle is the cell's centre pixel.
    if (RawPixel(picture, CellCentreX(col), CellCentreY(row)) == ShipColor)
        return CellMark::Miss;
    return CellMark::OpenWater;
}

FieldMarks ReadMarks(const TFieldPicture& picture) {
    FieldMarks marks{};
    for (int row = 0; row < FieldSize; ++row)
        for (int col = 0; col < FieldSize; ++col)
            marks[static_cast<std::size_t>(FieldCellIndex(row, col))] =
                ReadCellMark(picture, row, col);
    return marks;
}

QString MarkText(CellMark mark) {
    switch (mark) {
    case CellMark::Ship:
        return QStringLiteral("корабль");
    case CellMark::Wounded:
        return QStringLiteral("ранен");
    case CellMark::Sunk:
        return QStringLiteral("убит");
    case CellMark::Miss:
        return QStringLiteral("мимо");
    // Shares the return below the switch, so a value outside the enumerators also gets a word.
    case CellMark::OpenWater:
        break;
    }
    return QStringLiteral("вода");
}

QString ColumnLetter(int col) {
    static const QString letters = QStringLiteral("АБВГДЕЖЗИК");
    // Column 4 gives "Д"; a column past 9 gives an empty string.
    return letters.mid(col, 1);
}

QString RowNumber(int row) {
    return QString::number(row + 1);
}

QString CellName(int row, int col) {
    // The row is passed first but named last: row 4, column 3 is "Г5".
    return ColumnLetter(col) + RowNumber(row);
}

} // namespace aquastrel

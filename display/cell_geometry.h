// SPDX-License-Identifier: GPL-3.0-or-later
// Where each cell, its grid lines and its dot square lie on a field picture.
#pragma once

namespace aquastrel {

// Cell geometry: 21-pixel pitch, 20 x 20 interior, 5 x 5 dot square.
inline constexpr int CellPitch = 21;

inline constexpr int CellLeft(int col) {
    return CellPitch * col + 1;
}
inline constexpr int CellRight(int col) {
    return CellPitch * col + 20;
}
inline constexpr int CellTop(int row) {
    return CellPitch * row + 1;
}
inline constexpr int CellBottom(int row) {
    return CellPitch * row + 20;
}
// The 5 x 5 dot square starts 8 pixels into the cell's pitch on both axes.
inline constexpr int DotStart(int index) {
    return CellPitch * index + 8;
}
inline constexpr int DotSide = 5;
// The cell a pixel belongs to: grid lines go with the cell to their right or below.
inline constexpr int CellOfPixel(int coordinate) {
    return coordinate / CellPitch;
}

} // namespace aquastrel

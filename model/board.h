// SPDX-License-Identifier: GPL-3.0-or-later
// The board type, its cell codes, the fleet and the two operations on boards themselves.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>

namespace aquastrel {

// Field cells are rows and columns 0..9; the board adds a one-cell border (-1 and 10) so that
// neighbours of any field cell can be read and written without a bounds test.
inline constexpr int FieldSize = 10;
inline constexpr int BoardSide = FieldSize + 2;
inline constexpr int BoardCells = BoardSide * BoardSide;

// Cell codes: 0 water, 1..4 intact part of a ship of that size, -1..-4 a hit part,
// MissMark known to hold no ship.
inline constexpr std::int32_t Water = 0;
inline constexpr std::int32_t MissMark = -5;

// Orientation of a ship.
enum TOrientation : std::int32_t { orHorizontal = 1, orVertical = 2 };

// The computer's shooting modes.
enum TAiMode : std::int32_t { amHunt = 1, amProbe = 2, amFollow = 3 };

// Directions of probing and following, clockwise.
enum TDirection : std::int32_t { drUp = 1, drRight = 2, drDown = 3, drLeft = 4 };

// The fleet in the order it is placed at random, and how many ships each size has
// (indexed by size - 1).
inline constexpr std::array<std::int32_t, 10> FleetShipSizes{4, 3, 3, 2, 2, 2, 1, 1, 1, 1};
inline constexpr std::array<std::int32_t, 4> FleetCounts{4, 3, 2, 1};
inline constexpr int FleetShipCells = 20;

// Whether a side with that many hits has sunk the other's whole fleet.
inline constexpr bool FleetSunk(std::int32_t hits) {
    return hits == FleetShipCells;
}

using SizeCounters = std::array<std::int32_t, 4>;

// A field cell, row first as TBoard::at takes it; procedures that take the two coordinates one
// by one take the column first.
struct TCell {
    std::int32_t row = 0;
    std::int32_t col = 0;
    bool operator==(const TCell&) const = default;
};

// What a shot did: missed, hit a ship part, or hit the last intact part of a ship.
enum class ShotResult { Miss, Hit, Sunk };

inline constexpr bool InField(int row, int col) {
    return row >= 0 && row < FieldSize && col >= 0 && col < FieldSize;
}
inline constexpr bool InBoard(int row, int col) {
    return row >= -1 && row <= FieldSize && col >= -1 && col <= FieldSize;
}

// 12 x 12 signed cells, addressed by field row and column from -1 to 10, stored row by row.
struct TBoard {
    std::array<std::int32_t, BoardCells> cells{};

    static constexpr int FlatIndex(int row, int col) { return (row + 1) * BoardSide + (col + 1); }

    std::int32_t& at(int row, int col) {
        assert(InBoard(row, col));
        return cells[FlatIndex(row, col)];
    }
    std::int32_t at(int row, int col) const {
        assert(InBoard(row, col));
        return cells[FlatIndex(row, col)];
    }

    bool operator==(const TBoard&) const = default;
};

// The set of directions already tried around a first hit.
class TDirSet {
public:
    void Include(TDirection dir) { bits_ |= Bit(dir); }
    bool Contains(TDirection dir) const { return (bits_ & Bit(dir)) != 0; }
    bool IsEmpty() const { return bits_ == 0; }
    bool IsFull() const { return bits_ == 0x0F; }
    void Clear() { bits_ = 0; }
    bool operator==(const TDirSet&) const = default;

private:
    static std::uint8_t Bit(TDirection dir) {
        assert(dir >= drUp && dir <= drLeft);
        return static_cast<std::uint8_t>(1u << (dir - 1));
    }
    std::uint8_t bits_ = 0;
};

// True when the cell holds an intact ship part. Column first, then row.
bool IsShipCell(std::int32_t col, std::int32_t row, const TBoard& board);

} // namespace aquastrel

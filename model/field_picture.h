// SPDX-License-Identifier: GPL-3.0-or-later
// A field picture: a raster of exact 8-bit RGB pixels. Reads outside give no colour and writes
// outside change nothing, which the painting code relies on. The painting notes the cells it
// paints on the picture, which keeps them until asked.
#pragma once

#include "model/board.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace aquastrel {

// The cells from first to last, corners of a box: a ship, or the cells around one.
struct TCellBox {
    TCell first;
    TCell last;
    bool operator==(const TCellBox&) const = default;
};

// Both fields, whole.
inline constexpr TCellBox WholeField{{0, 0}, {FieldSize - 1, FieldSize - 1}};

struct TColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const TColor&) const = default;
};

// A pixel read: empty outside the raster, so it equals none of the field colours.
using TPixel = std::optional<TColor>;

class TFieldPicture {
public:
    TFieldPicture(int width, int height)
        : width_(width)
        , height_(height)
        , rgb_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 255) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }

    TPixel Pixel(int x, int y) const {
        created_ = true;
        if (!Contains(x, y))
            return std::nullopt;
        const std::uint8_t* p = &rgb_[Offset(x, y)];
        return TColor{p[0], p[1], p[2]};
    }
    void Set(int x, int y, TColor c) {
        created_ = true;
        if (!Contains(x, y))
            return;
        std::uint8_t* p = &rgb_[Offset(x, y)];
        p[0] = c.red;
        p[1] = c.green;
        p[2] = c.blue;
    }
    // Paints a run of pixels on one row, clipped to the raster.
    void FillRow(int y, int x0, int x1, TColor c);
    // Makes row `to` a copy of row `from`; rows outside the raster are ignored.
    void CopyRow(int from, int to);
    // The packed RGB bytes of row y, for loops that clip for themselves; y must be inside.
    std::uint8_t* RowBits(int y) {
        created_ = true;
        return &rgb_[Offset(0, y)];
    }
    const std::uint8_t* RowBits(int y) const {
        created_ = true;
        return &rgb_[Offset(0, y)];
    }

    // Notes that the painting wrote into the box's field cells; cells off the field are left out.
    void NotePainted(const TCellBox& box);
    // The field cells noted since the last call, as boxes (each cell in one box, a whole
    // rectangle of cells in one); the notes are cleared.
    std::vector<TCellBox> TakePainted();

    // The picture exists once any pixel has been read or written; before that the window shows
    // nothing of it.
    bool IsCreated() const { return created_; }
    // Packed RGB, row by row, 3 bytes a pixel, for the window to show.
    const std::uint8_t* Bits() const { return rgb_.data(); }
    int BytesPerLine() const { return width_ * 3; }

    bool operator==(const TFieldPicture& o) const {
        return width_ == o.width_ && height_ == o.height_ && rgb_ == o.rgb_;
    }

private:
    std::size_t Offset(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(x)) *
               3;
    }

    int width_;
    int height_;
    std::vector<std::uint8_t> rgb_;
    mutable bool created_ = false;
    // The cells painted since last asked, [row][column].
    std::array<std::array<bool, FieldSize>, FieldSize> painted_{};
};

inline void TFieldPicture::NotePainted(const TCellBox& box) {
    const int top = box.first.row < 0 ? 0 : box.first.row;
    const int left = box.first.col < 0 ? 0 : box.first.col;
    const int bottom = box.last.row >= FieldSize ? FieldSize - 1 : box.last.row;
    const int right = box.last.col >= FieldSize ? FieldSize - 1 : box.last.col;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            painted_[r][c] = true;
}

inline std::vector<TCellBox> TFieldPicture::TakePainted() {
    // Runs of painted cells row by row; a run with the same columns as one in the row above
    // extends that run's box downward.
    std::vector<TCellBox> boxes;
    std::vector<std::size_t> open; // boxes that end in the row above
    for (int r = 0; r < FieldSize; ++r) {
        std::vector<std::size_t> next;
        for (int c = 0; c < FieldSize; ++c) {
            if (!painted_[r][c])
                continue;
            const int first = c;
            while (c + 1 < FieldSize && painted_[r][c + 1])
                ++c;
            bool extended = false;
            for (const std::size_t i : open) {
                if (boxes[i].first.col == first && boxes[i].last.col == c) {
                    boxes[i].last.row = r;
                    next.push_back(i);
                    extended = true;
                    break;
                }
            }
            if (!extended) {
                next.push_back(boxes.size());
                boxes.push_back({{r, first}, {r, c}});
            }
        }
        open = std::move(next);
    }
    painted_ = {};
    return boxes;
}

inline void TFieldPicture::FillRow(int y, int x0, int x1, TColor c) {
    created_ = true;
    if (y < 0 || y >= height_)
        return;
    if (x0 < 0)
        x0 = 0;
    if (x1 >= width_)
        x1 = width_ - 1;
    if (x0 > x1)
        return;
    std::uint8_t* p = &rgb_[Offset(x0, y)];
    // Short runs (a dot, a cell) pixel by pixel; longer ones write the first pixel, then double
    // the painted run with memcpy until the row is full.
    constexpr int ShortRun = 24;
    if (x1 - x0 < ShortRun) {
        for (int x = x0; x <= x1; ++x, p += 3) {
            p[0] = c.red;
            p[1] = c.green;
            p[2] = c.blue;
        }
        return;
    }
    const std::size_t total = static_cast<std::size_t>(x1 - x0 + 1) * 3;
    p[0] = c.red;
    p[1] = c.green;
    p[2] = c.blue;
    std::size_t done = 3;
    while (done < total) {
        const std::size_t n = done < total - done ? done : total - done;
        std::memcpy(p + done, p, n);
        done += n;
    }
}

inline void TFieldPicture::CopyRow(int from, int to) {
    created_ = true;
    if (from < 0 || from >= height_ || to < 0 || to >= height_ || from == to)
        return;
    std::memcpy(&rgb_[Offset(0, to)], &rgb_[Offset(0, from)],
                static_cast<std::size_t>(BytesPerLine()));
}

// Whether the 3 bytes of a packed pixel hold the colour.
inline bool PixelIs(const std::uint8_t* p, TColor c) {
    return p[0] == c.red && p[1] == c.green && p[2] == c.blue;
}

// The sizes of the two field pictures in pixels: the player's field and the computer's field.
inline constexpr int MyFieldWidth = 210;
inline constexpr int MyFieldHeight = 210;
inline constexpr int CFieldWidth = 210;
inline constexpr int CFieldHeight = 209;

} // namespace aquastrel

// SPDX-License-Identifier: GPL-3.0-or-later
// A field picture: a raster of exact 8-bit RGB pixels. Reads outside give no colour and writes
// outside change nothing, which the painting code relies on.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace aquastrel {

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
};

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

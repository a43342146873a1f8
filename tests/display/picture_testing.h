// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for display tests: building expected pictures by hand and comparing whole pictures.
#pragma once

#include "display/painting.h"
#include "model/game.h"

#include <gtest/gtest.h>

#include <sstream>

namespace aquastrel {

// The pixel accessors as the tests name them.
inline TPixel GetPixel(const TFieldPicture& picture, int x, int y) {
    return picture.Pixel(x, y);
}
inline void SetPixel(TFieldPicture& picture, int x, int y, TColor c) {
    picture.Set(x, y, c);
}

} // namespace aquastrel

namespace aquastrel::testing {

// Grid lines of an empty field: the frame at 0 and 209 and the inner lines at multiples of 21.
inline bool OnGridLine(int v) {
    return v == 0 || v == 209 || (v % 21 == 0 && v <= 189);
}

inline void SetRect(TFieldPicture& picture, int x0, int y0, int x1, int y1, TColor color) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            SetPixel(picture, x, y, color);
}

// The dot square of a field cell, set pixel by pixel.
inline void SetDot(TFieldPicture& picture, int row, int col) {
    SetRect(picture, 21 * col + 8, 21 * row + 8, 21 * col + 12, 21 * row + 12, ShipColor);
}

inline std::string Describe(const TPixel& p) {
    if (!p)
        return "none";
    std::ostringstream out;
    out << '(' << int(p->red) << ',' << int(p->green) << ',' << int(p->blue) << ')';
    return out.str();
}

// Compares every pixel and names the first few that differ.
inline ::testing::AssertionResult SamePicture(const TFieldPicture& actual,
                                              const TFieldPicture& expected) {
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
        return ::testing::AssertionFailure() << "sizes differ";
    int differing = 0;
    std::ostringstream first;
    for (int y = 0; y < actual.Height(); ++y)
        for (int x = 0; x < actual.Width(); ++x) {
            const TPixel a = GetPixel(actual, x, y);
            const TPixel e = GetPixel(expected, x, y);
            if (a == e)
                continue;
            if (++differing <= 5)
                first << " (" << x << ',' << y << ") is " << Describe(a) << ", expected "
                      << Describe(e) << ';';
        }
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ:" << first.str();
}

// Fresh game state with both pictures drawn empty.
class EmptyFieldsTest : public ::testing::Test {
protected:
    void SetUp() override { DrawEmptyFields(game); }

    Game game;
};

} // namespace aquastrel::testing

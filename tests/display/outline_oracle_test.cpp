// SPDX-License-Identifier: GPL-3.0-or-later
// The game's outlining and miss read-back against the straightforward versions, on pictures
// painted at random: every raster operation and painting call, grid lines painted over, dots half
// covered, pictures copied back to older states, outlining repeated and odd raster sizes.
#include "display/outline_oracle.h"

#include "display/painting.h"
#include "display/sunk_ships.h"
#include "model/game.h"
#include "model/random_source.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>

namespace aquastrel::testing {
namespace {

// GridColor and ShipColor are the two colours the passes test for, so random painting can both
// create and destroy grid and dot pixels.
constexpr std::array<TColor, 7> Palette{WaterColor, GridColor,  ShipColor,          WoundedColor,
                                        SunkColor,  BlankColor, TColor{0, 128, 127}};

// Both sides of the comparison: the game's passes work on `fast`, the straightforward ones on
// `slow`; every other operation is applied to both.
struct TSides {
    TFieldPicture fast;
    TFieldPicture slow;
    // Each side has its own board because SyncMisses writes to it, and a difference there must
    // show up in SameSides.
    TBoard fastBoard;
    TBoard slowBoard;
};

class RandomPainter {
public:
    explicit RandomPainter(std::uint64_t seed) {
        // The clock has to be set before the reseed, which draws on it. The seed comes from the
        // sequence number alone, so a failing sequence can be run again.
        random_.SetClock(RandomSource::CountingClock(seed));
        random_.ReseedFromClock();
    }

    int Draw(int n) { return random_.Draw(n); }
    // Both ends are included, and hi must not be below lo. Between(-1, 210) asks for one of 212
    // values and shifts it down by one.
    int Between(int lo, int hi) { return lo + Draw(hi - lo + 1); }
    TColor Color() { return Palette[static_cast<std::size_t>(Draw(Palette.size()))]; }
    // Field cells mostly, with the board's border now and then.
    int Index() { return Draw(6) == 0 ? (Draw(2) == 0 ? -1 : 10) : Draw(FieldSize); }

    // A board value that matters to the outlining: hit codes most often.
    std::int32_t Value() {
        // Six of the ten entries are hits, with -3 and -4 listed twice to make the longer ships
        // likelier. The positive values and 0 must never count as part of a sunk ship.
        constexpr std::array<std::int32_t, 10> values{-1, -2, -3, -4, -4, -3, 0, MissMark, 2, 4};
        return values[static_cast<std::size_t>(Draw(values.size()))];
    }

    // One operation on both sides; returns what it did, for the failure message.
    std::string Step(TSides& s, std::array<TSides, 2>& saved) {
        // Outlining and reading back own two numbers each, so they come up twice as often as any
        // other operation. Every argument is drawn once, before the two calls; drawing inside them
        // would give the sides different input.
        switch (Draw(13)) {
        case 0: {
            // Reaches three pixels past each edge, so writes that must be ignored are mixed in.
            const int x = Between(-3, s.fast.Width() + 2);
            const int y = Between(-3, s.fast.Height() + 2);
            const TColor c = Color();
            s.fast.Set(x, y, c);
            s.slow.Set(x, y, c);
            return "SetPixel";
        }
        case 1: {
            const int y = Between(-1, s.fast.Height());
            const int x0 = Between(-5, s.fast.Width() + 5);
            // x1 may fall up to two pixels short of x0, which makes an empty span.
            const int x1 = Between(x0 - 2, s.fast.Width() + 5);
            const TColor c = Color();
            s.fast.FillRow(y, x0, x1, c);
            s.slow.FillRow(y, x0, x1, c);
            return "FillRow";
        }
        case 2: {
            // Both rows lie on the raster, and they may be the same row.
            const int from = Between(0, s.fast.Height() - 1);
            const int to = Between(0, s.fast.Height() - 1);
            s.fast.CopyRow(from, to);
            s.slow.CopyRow(from, to);
            return "CopyRow";
        }
        case 3: {
            const int r = Index();
            const int c = Index();
            DrawMissDot(r, c, s.fast);
            DrawMissDot(r, c, s.slow);
            return "DrawMissDot";
        }
        case 4: {
            const int r = Index();
            const int c = Index();
            const TColor color = Color();
            FillCell(r, c, color, s.fast);
            FillCell(r, c, color, s.slow);
            return "FillCell";
        }
        case 5: {
            const int x0 = Between(-5, s.fast.Width());
            const int y0 = Between(-5, s.fast.Height());
            // The width runs from 0 to 71 pixels, so a rectangle may be empty or may cross several
            // grid lines, and it may hang over an edge.
            const int x1 = Between(x0 - 1, x0 + 70);
            const int y1 = Between(y0 - 1, y0 + 70);
            const TColor c = Color();
            // Both sides go through the game's function here. The oracle's own version is reached
            // through oracle::MarkSunkShips.
            PaintSparingGrid(s.fast, x0, y0, x1, y1, c);
            PaintSparingGrid(s.slow, x0, y0, x1, y1, c);
            return "PaintSparingGrid";
        }
        case 6: {
            // A run of hits of one size, the stuff ships are outlined from.
            const int size = Between(1, 4);
            const bool vertical = Draw(2) == 1;
            // The start is limited along the run's direction only: a vertical run of 4 starts in
            // rows 0 to 6, in any column.
            const int r = Draw(FieldSize - (vertical ? size - 1 : 0));
            const int c = Draw(FieldSize - (vertical ? 0 : size - 1));
            for (int i = 0; i < size; ++i) {
                const int rr = r + (vertical ? i : 0);
                const int cc = c + (vertical ? 0 : i);
                // Only the boards change. The pictures keep what they show, so a later outline may
                // have to paint over any earlier colours.
                s.fastBoard.at(rr, cc) = -size;
                s.slowBoard.at(rr, cc) = -size;
            }
            return "run of hits";
        }
        case 7: {
            const int r = Index();
            const int c = Index();
            const std::int32_t v = Value();
            s.fastBoard.at(r, c) = v;
            s.slowBoard.at(r, c) = v;
            return "board cell";
        }
        case 8:
        case 9: {
            // k is the ship size minus one, so 0 to 3 covers the four sizes.
            const std::int32_t k = Draw(4);
            // The oracle works on a copy of its board, so if the game's pass left its marks in
            // fastBoard the board comparison would fail.
            MarkSunkShips(k, s.fastBoard, s.fast);
            oracle::MarkSunkShips(k, s.slowBoard, s.slow);
            return "MarkSunkShips k = " + std::to_string(k);
        }
        case 10:
        case 11:
            // The misses written here stay on the boards and can break up runs that later
            // outlining would have found.
            SyncMisses(s.fast, s.fastBoard);
            oracle::SyncMisses(s.slow, s.slowBoard);
            return "SyncMisses";
        default: {
            // Keep the present state, or go back to one kept earlier.
            TSides& other = saved[static_cast<std::size_t>(Draw(2))];
            // Going back replaces pictures and boards together, so whatever a pass remembered
            // about the newer picture no longer fits the bytes.
            if (Draw(2) == 0)
                other = s;
            else
                s = other;
            return "copy of the pictures";
        }
        }
    }

private:
    RandomSource random_;
};

::testing::AssertionResult SameSides(const TSides& s) {
    // The first mismatch is the one reported, in the order pictures, created state, boards.
    if (!(s.fast == s.slow))
        return ::testing::AssertionFailure() << "pictures differ";
    if (s.fast.IsCreated() != s.slow.IsCreated())
        return ::testing::AssertionFailure() << "one picture is created, the other not";
    if (!(s.fastBoard == s.slowBoard))
        return ::testing::AssertionFailure() << "boards differ";
    return ::testing::AssertionSuccess();
}

struct TRasterCase {
    // Also becomes the suffix of the test name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* what;
    int width;
    int height;
    bool emptyField;
};

// GoogleTest finds this through the argument's namespace and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const TRasterCase& raster, std::ostream* out) {
    *out << raster.what;
}

class OutlineOracleTest : public ::testing::TestWithParam<TRasterCase> {};

TEST_P(OutlineOracleTest, RandomPaintingLeavesTheSameBytesAsTheStraightforwardPasses) {
    const TRasterCase& raster = GetParam();
    constexpr int Sequences = 150;
    // 150 sequences of 250 steps give 37,500 compared states for each raster.
    constexpr int StepsPerSequence = 250;
    for (int seq = 0; seq < Sequences; ++seq) {
        // Sequence 0 is seeded with 17 and sequence 1 with 7936. The seeds are the same for each
        // raster.
        RandomPainter painter(static_cast<std::uint64_t>(seq) * 7919 + 17);
        TFieldPicture start{raster.width, raster.height};
        if (raster.emptyField) {
            game = Game{};
            DrawEmptyFields();
            start = raster.height == MyFieldHeight ? game.myField : game.cField;
        }
        TSides sides{start, start, {}, {}};
        // Both slots start filled, so a step that goes back before anything was kept returns to
        // the start of the sequence.
        std::array<TSides, 2> saved{sides, sides};
        for (int step = 0; step < StepsPerSequence; ++step) {
            const std::string what = painter.Step(sides, saved);
            // Stops at the first difference, since later steps would carry it along and hide the
            // operation that caused it.
            ASSERT_TRUE(SameSides(sides))
                << "sequence " << seq << ", step " << step << ": " << what;
        }
    }
}

// The 150 by 99 raster is smaller than ten cells of 21 pixels, so ships and dots near its edges
// are clipped or fall away entirely.
INSTANTIATE_TEST_SUITE_P(Rasters, OutlineOracleTest,
                         ::testing::Values(TRasterCase{"player", 210, 210, true},
                                           TRasterCase{"computer", 210, 209, true},
                                           TRasterCase{"white", 210, 210, false},
                                           TRasterCase{"wider", 240, 235, true},
                                           TRasterCase{"smaller", 150, 99, false}),
                         [](const auto& param) { return std::string(param.param.what); });

// Pictures built by hand where a remembered fact would go stale if any write failed to drop it:
// each case paints, outlines and reads back on both sides, comparing after every pass.
class CraftedSides {
public:
    CraftedSides() {
        game = Game{};
        DrawEmptyFields();
        s_ = TSides{game.myField, game.myField, {}, {}};
    }

    // A raster or painting operation, the same on both pictures.
    template <typename Paint> void Both(Paint paint) {
        // The operation runs twice, once for each picture, so it must depend on nothing that the
        // first run changes.
        paint(s_.fast);
        paint(s_.slow);
    }
    void Cell(int row, int col, std::int32_t value) {
        s_.fastBoard.at(row, col) = value;
        s_.slowBoard.at(row, col) = value;
    }
    // `size` is the size of the ship, not the number of cells given; each cell gets -size on the
    // boards and a hit fill on the pictures.
    void Hits(std::initializer_list<std::pair<int, int>> cells, int size) {
        for (auto [r, c] : cells) {
            Cell(r, c, -size);
            Both([&](TFieldPicture& p) { FillCell(r, c, WoundedColor, p); });
        }
    }
    void Outline(std::initializer_list<std::int32_t> ks) {
        // The order of the list matters when ships touch, because a later outline paints over the
        // dots of an earlier one.
        for (std::int32_t k : ks) {
            MarkSunkShips(k, s_.fastBoard, s_.fast);
            oracle::MarkSunkShips(k, s_.slowBoard, s_.slow);
            EXPECT_TRUE(SameSides(s_)) << "after outlining k = " << k;
        }
    }
    void Sync() {
        SyncMisses(s_.fast, s_.fastBoard);
        oracle::SyncMisses(s_.slow, s_.slowBoard);
        EXPECT_TRUE(SameSides(s_)) << "after reading the misses back";
    }
    // Gives write access to the whole state, so that a case can save it and put it back.
    TSides& Sides() { return s_; }

private:
    // The 1 by 1 pictures only fill the member until the constructor body assigns the real ones.
    TSides s_{TFieldPicture{1, 1}, TFieldPicture{1, 1}, {}, {}};
};

struct TCraftedCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*build)(CraftedSides&);
};

void PrintTo(const TCraftedCase& c, std::ostream* out) {
    *out << c.what;
}

const TCraftedCase CraftedCases[] = {
    {"sunk_interior_pixel_repainted",
     [](CraftedSides& t) {
         t.Hits({{2, 2}, {2, 3}, {2, 4}}, 3);
         t.Outline({2});
         // Pixel (69, 48) lies inside the middle cell. The second outline has to turn it back to
         // SunkColor, which a pass that skips ships already outlined would not do.
         t.Both([](TFieldPicture& p) { p.Set(CellLeft(3) + 5, CellTop(2) + 5, WaterColor); });
         t.Outline({2});
     }},
    {"grid_line_inside_a_sunk_ship_painted_over",
     [](CraftedSides& t) {
         t.Hits({{6, 1}, {7, 1}}, 2);
         t.Outline({1});
         // Row 147 is the grid line between the ship's two cells. Once it holds WoundedColor it is
         // no longer spared, so the second outline must paint it over the ship's width.
         t.Both([](TFieldPicture& p) { p.FillRow(CellPitch * 7, 0, 60, WoundedColor); });
         t.Outline({1});
     }},
    {"ring_dot_painted_over_and_outlined_again",
     [](CraftedSides& t) {
         t.Hits({{0, 0}, {0, 1}, {0, 2}, {0, 3}}, 4);
         t.Outline({3});
         // Cell (1, 2) belongs to the ring below the ship, so its dot has to come back.
         t.Both([](TFieldPicture& p) { FillCell(1, 2, WaterColor, p); });
         t.Outline({3});
         t.Sync();
     }},
    {"dot_read_back_then_covered_by_a_hit",
     [](CraftedSides& t) {
         t.Both([](TFieldPicture& p) { DrawMissDot(5, 5, p); });
         t.Sync();
         // The first read left MissMark here. With the dot covered by the hit fill, the second
         // read must keep -2.
         t.Cell(5, 5, -2);
         t.Both([](TFieldPicture& p) { FillCell(5, 5, WoundedColor, p); });
         t.Sync();
     }},
    {"dot_read_back_then_a_ship_painted_over_it",
     [](CraftedSides& t) {
         t.Both([](TFieldPicture& p) { DrawMissDot(3, 8, p); });
         t.Sync();
         t.Cell(3, 8, 0);
         t.Both([](TFieldPicture& p) {
             // The dot square is now ship-coloured throughout, but so is the corner, so the cell
             // must stay 0.
             PaintSparingGrid(p, CellLeft(8), CellTop(3), CellRight(8), CellBottom(3), ShipColor);
         });
         t.Sync();
     }},
    {"dot_four_fifths_covered_still_reads_as_a_miss",
     [](CraftedSides& t) {
         t.Both([](TFieldPicture& p) { DrawMissDot(4, 4, p); });
         t.Sync();
         t.Cell(4, 4, 0);
         t.Both([](TFieldPicture& p) {
             // Covers rows 92 to 95 of a dot that spans 92 to 96. The five pixels left in the last
             // row still make the cell a miss.
             for (int y = DotStart(4); y < DotStart(4) + 4; ++y)
                 p.FillRow(y, DotStart(4), DotStart(4) + 4, WaterColor);
         });
         t.Sync();
     }},
    {"corner_painted_ship_colour_after_the_read",
     [](CraftedSides& t) {
         t.Both([](TFieldPicture& p) { DrawMissDot(9, 0, p); });
         t.Sync();
         t.Cell(9, 0, 0);
         // The dot itself is untouched; the corner pixel alone now keeps the cell from being read
         // as a miss.
         t.Both([](TFieldPicture& p) { p.Set(CellLeft(0), CellTop(9), ShipColor); });
         t.Sync();
     }},
    {"touching_ships_dot_each_other",
     [](CraftedSides& t) {
         t.Hits({{3, 3}, {3, 4}}, 2);
         t.Hits({{4, 3}, {4, 4}, {4, 5}}, 3);
         // The size 3 outline dots the size 2 ship above it, then the size 2 outline paints over
         // those dots and puts its own on the size 3 ship. The second round repeats this on
         // already changed pixels.
         t.Outline({2, 1, 2, 1});
         t.Sync();
     }},
    {"picture_restored_from_a_copy_made_before_the_outline",
     [](CraftedSides& t) {
         t.Hits({{8, 6}, {8, 7}, {8, 8}}, 3);
         const TSides before = t.Sides();
         t.Outline({2});
         t.Sync();
         const TSides after = t.Sides();
         t.Sides() = before;
         t.Outline({2});
         t.Sync();
         t.Sides() = after;
         // Covers a ring dot above the ship on the restored picture, and the next outline must
         // draw it again.
         t.Both([](TFieldPicture& p) { FillCell(7, 7, SunkColor, p); });
         t.Outline({2});
         t.Sync();
     }},
    {"field_cleared_under_a_sunk_ship",
     [](CraftedSides& t) {
         t.Hits({{1, 9}, {2, 9}}, 2);
         t.Outline({1});
         t.Sync();
         t.Both([](TFieldPicture& p) {
             for (int y = 0; y < p.Height(); ++y)
                 p.CopyRow(CellPitch * 5 + 1, y);
         });
         t.Outline({1});
         t.Sync();
     }},
};

class CraftedOutlineTest : public ::testing::TestWithParam<TCraftedCase> {};

TEST_P(CraftedOutlineTest, LeavesTheSameBytesAsTheStraightforwardPasses) {
    CraftedSides sides;
    // The comparisons sit in Outline and Sync, so a case has to end with one of them for its last
    // write to be checked.
    GetParam().build(sides);
}

INSTANTIATE_TEST_SUITE_P(Pictures, CraftedOutlineTest, ::testing::ValuesIn(CraftedCases),
                         [](const auto& param) { return std::string(param.param.what); });

} // namespace
} // namespace aquastrel::testing

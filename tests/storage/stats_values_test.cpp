// SPDX-License-Identifier: GPL-3.0-or-later
// The values the statistics file holds after finished games, to the last bit.
#include "storage/stats_file.h"
#include "storage_testing.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace aquastrel {
namespace {

using testing::StorageTest;

// "9A 99 ..." as bytes.
std::string Hex(const std::string& text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); i += 3)
        bytes += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
    return bytes;
}

const std::string Zero8(8, '\0');
const std::string OneTenth = Hex("9A 99 99 99 99 99 B9 3F");
const std::string TwoTenths = Hex("9A 99 99 99 99 99 C9 3F");
const std::string ThreeTenths = Hex("33 33 33 33 33 33 D3 3F");
const std::string FourTenths = Hex("9A 99 99 99 99 99 D9 3F");

struct CellHistory {
    int row, col;
    std::vector<int> sizes; // ship size on the cell in each finished game
    std::string bytes;      // what the file then holds for the cell
};

void PrintTo(const CellHistory& h, std::ostream* out) {
    *out << "cell " << h.row << "," << h.col << " sizes";
    for (int size : h.sizes)
        *out << ' ' << size;
}

// The x87 control words a thread may run at: 64-bit precision (Linux's default), 53 (Windows
// x64's), 24; each with rounding to nearest and every exception masked.
std::vector<unsigned short> ControlWords() {
#if (defined(__i386__) || defined(__x86_64__)) && (defined(__GNUC__) || defined(__clang__))
    return {0x037F, 0x027F, 0x007F};
#else
    return {0};
#endif
}

unsigned short ControlWord() {
    unsigned short word = 0;
#if (defined(__i386__) || defined(__x86_64__)) && (defined(__GNUC__) || defined(__clang__))
    asm volatile("fnstcw %0" : "=m"(word) : : "memory");
#endif
    return word;
}

void SetControlWord(unsigned short word) {
#if (defined(__i386__) || defined(__x86_64__)) && (defined(__GNUC__) || defined(__clang__))
    asm volatile("fldcw %0" : : "m"(word) : "memory");
#else
    (void)word;
#endif
}

class StatsByteTable : public StorageTest, public ::testing::WithParamInterface<CellHistory> {};

// Each game goes through the whole round: the update of the file, then the file holds the cell
// at 80 x row + 8 x column. The cell moves from case to case so that the offsets are checked too.
// The bytes are the same whatever precision the thread's x87 unit was left at, and the thread
// gets its own control word back.
TEST_P(StatsByteTable, FileHoldsTheseBytes) {
    const CellHistory& history = GetParam();
    const int row = history.row;
    const int col = history.col;
    const unsigned short original = ControlWord();
    for (const unsigned short word : ControlWords()) {
        SCOPED_TRACE(::testing::Message() << "x87 control word 0x" << std::hex << word);
        std::filesystem::remove(StatsFileName);
        ReadStatsFile(game);
        SetControlWord(word);
        for (int size : history.sizes) {
            game.myShips = TBoard{};
            game.myShips.at(row, col) = size;
            UpdateStatsFile(game);
            EXPECT_EQ(ControlWord(), word);
        }
        SetControlWord(original);
        const std::string file = ReadBytes(StatsFileName);
        ASSERT_EQ(file.size(), 800u);
        const std::size_t offset = 80 * row + 8 * col;
        EXPECT_EQ(file.substr(offset, 8), history.bytes);
        EXPECT_EQ(file.substr(0, offset) + file.substr(offset + 8), std::string(792, '\0'));
    }
}

INSTANTIATE_TEST_SUITE_P(
    , StatsByteTable,
    ::testing::Values(CellHistory{0, 0, {1}, OneTenth}, CellHistory{0, 9, {2}, TwoTenths},
                      // Plain double arithmetic would give 34 33 33 33 33 33 D3 3F.
                      CellHistory{1, 0, {3}, ThreeTenths}, CellHistory{5, 7, {4}, FourTenths},
                      CellHistory{9, 0, {3, 1}, Hex("99 99 99 99 99 99 D9 3F")},
                      CellHistory{9, 9, {1, 3}, FourTenths}, CellHistory{4, 4, {0, 0}, Zero8}));

TEST_F(StorageTest, TwoCellShipInRowZeroFillsBytes24To39) {
    ReadStatsFile(game);
    game.myShips.at(0, 3) = 2;
    game.myShips.at(0, 4) = 2;
    UpdateStatsFile(game);
    const std::string file = ReadBytes(StatsFileName);
    ASSERT_EQ(file.size(), 800u);
    EXPECT_EQ(file.substr(0, 24), std::string(24, '\0'));
    EXPECT_EQ(file.substr(24, 8), TwoTenths);
    EXPECT_EQ(file.substr(32, 8), TwoTenths);
    EXPECT_EQ(file.substr(40), std::string(760, '\0'));
}

// Without a file, one game with a whole fleet: 0.1 x size on its cells, 0 elsewhere, and the
// file equals shipStats afterwards.
TEST_F(StorageTest, FirstGameWithoutFileWritesTheFleet) {
    game.shipStats[4][4] = 7.0; // must be cleared by the read
    ReadStatsFile(game);
    game.myShips = testing::SampleFleet();
    UpdateStatsFile(game);
    const std::string file = ReadBytes(StatsFileName);
    ASSERT_EQ(file.size(), 800u);
    const std::string bySize[] = {Zero8, OneTenth, TwoTenths, ThreeTenths, FourTenths};
    for (int r = 0; r < FieldSize; ++r)
        for (int c = 0; c < FieldSize; ++c)
            EXPECT_EQ(file.substr(80 * r + 8 * c, 8), bySize[game.myShips.at(r, c)])
                << "cell " << r << "," << c;
    const auto image = EncodeStats(game.shipStats);
    EXPECT_EQ(std::string(image.begin(), image.end()), file);
}

// The values carry over from game to game in one run and come back from the file unchanged.
TEST_F(StorageTest, SecondRunReadsWhatTheFirstWrote) {
    ReadStatsFile(game);
    game.myShips = testing::SampleFleet();
    UpdateStatsFile(game);
    game.myShips.at(9, 9) = 3;
    UpdateStatsFile(game);
    const StatsGrid written = game.shipStats;
    EXPECT_EQ(written[0][2], 0.8);
    game = Game{};
    ReadStatsFile(game);
    EXPECT_EQ(game.shipStats, written);
}

// A ship cell adds to whatever the file held: a NaN comes back quieted with its sign and payload
// kept, infinities stay, the largest double stays. Both arithmetic builds give these bytes.
TEST(StatsArithmetic, SpecialValuesGiveTheseBits) {
    const std::pair<std::uint64_t, std::uint64_t> table[] = {
        {0x7FF8000000000000, 0x7FF8000000000000}, {0x7FF0000000000001, 0x7FF8000000000001},
        {0xFFF8DEADBEEF0001, 0xFFF8DEADBEEF0001}, {0xFFF4000000000000, 0xFFFC000000000000},
        {0x7FF7FFFFFFFFFFFF, 0x7FFFFFFFFFFFFFFF}, {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF},
        {0x7FF0000000000000, 0x7FF0000000000000}, {0xFFF0000000000000, 0xFFF0000000000000},
        {0x7FEFFFFFFFFFFFFF, 0x7FEFFFFFFFFFFFFF},
    };
    for (const auto& [in, out] : table) {
        StatsGrid stats{};
        stats[3][4] = std::bit_cast<double>(in);
        TBoard fleet;
        fleet.at(3, 4) = 3;
        AddFleetToStats(stats, fleet);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(stats[3][4]), out) << std::hex << in;
    }
}

TEST(StatsArithmetic, SoftExtendedOptionReachesTheCode) {
#ifdef AQUASTREL_SOFT_EXTENDED
    EXPECT_TRUE(StatsUseSoftExtended());
#else
    EXPECT_EQ(StatsUseSoftExtended(), LDBL_MANT_DIG != 64);
#endif
}

} // namespace
} // namespace aquastrel

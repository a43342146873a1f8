// SPDX-License-Identifier: GPL-3.0-or-later
// The fleet text: built from a board, its line breaks, and read back into a board.
#include "model/errors.h"
#include "storage/fleet_file.h"
#include "storage_testing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace aquastrel {
namespace {

TEST(FleetText, BuildsTenLinesOf23Bytes) {
    const TBoard fleet = testing::SampleFleet();
    const std::string text = BuildFleetText(fleet);
    ASSERT_EQ(text.size(), 230u);
    EXPECT_EQ(text.substr(0, 23), "=0 0 4 4 4 4 0 0 1 0 \r\n");
    EXPECT_EQ(text.substr(207), "=2 2 0 0 0 1 0 0 0 0 \r\n");
}

TEST(FleetText, RoundTripGivesTheSameBoard) {
    TBoard odd; // values the game never writes still travel exactly
    odd.at(0, 0) = std::numeric_limits<std::int32_t>::min();
    odd.at(4, 9) = std::numeric_limits<std::int32_t>::max();
    odd.at(9, 9) = MissMark;
    for (const TBoard& fleet : {testing::SampleFleet(), odd}) {
        TBoard back;
        ReadFleetText(BuildFleetText(fleet), back);
        EXPECT_EQ(back, fleet);
    }
}

TEST(FleetText, LoneBreaksBecomeCrLf) {
    const std::pair<std::string, std::string> table[] = {
        {"", ""},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"a\rb\r", "a\r\nb\r\n"},
        {"a\nb\n", "a\r\nb\r\n"},
        {"\n\r", "\r\n\r\n"},
        {"\r\r\n\n", "\r\n\r\n\r\n"},
        {"x\r\n\ry", "x\r\n\r\ny"},
    };
    for (const auto& [in, out] : table)
        EXPECT_EQ(NormaliseLineBreaks(in), out) << "input of " << in.size() << " bytes";
}

// A value the reader should have stored, and where.
struct StoredValue {
    int row, col;
    std::int32_t value;
};

// Reads the text into an empty board and checks that exactly the listed cells are non-zero.
void ExpectCells(const std::string& text, const std::vector<StoredValue>& cells) {
    TBoard board;
    ReadFleetText(text, board);
    TBoard expected;
    for (const StoredValue& cell : cells)
        expected.at(cell.row, cell.col) = cell.value;
    EXPECT_EQ(board, expected);
}

TEST(FleetText, NumberWithoutSpaceAfterItIsIgnored) {
    ExpectCells("=1 2 3", {{0, 0, 1}, {0, 1, 2}});
}

TEST(FleetText, ShortTextLeavesTheRestZero) {
    ExpectCells("", {});
    ExpectCells("=4 \r\n\r\n=0 3 ", {{0, 0, 4}, {2, 1, 3}});
    ExpectCells("=\r\n=", {});
}

TEST(FleetText, FirstCharacterIsDroppedWhateverItIs) {
    ExpectCells("x12 -3 \r\n 7 ", {{0, 0, 12}, {0, 1, -3}, {1, 0, 7}});
}

// Nothing lands outside the row's ten cells, nor below the tenth line.
TEST(FleetText, NumbersAfterTheTenthAndLinesAfterTheTenthAreIgnored) {
    std::string text;
    for (int r = 0; r < 10; ++r)
        text += "=1 1 1 1 1 1 1 1 1 1 2 3 x \r\n";
    text += "=4 4 4 4 \r\n";
    TBoard board;
    ReadFleetText(text, board);
    TBoard expected;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            expected.at(r, c) = 1;
    EXPECT_EQ(board, expected);
}

TEST(FleetText, AcceptsPlainDecimalOnly) {
    ExpectCells("=007 -0 -2147483648 2147483647 ",
                {{0, 0, 7}, {0, 2, std::numeric_limits<std::int32_t>::min()}, {0, 3, 2147483647}});
}

// A bad token stops the reading: the rows before it and its row up to it stay written.
TEST(FleetText, BadTokenIsRefusedAfterWhatCameBefore) {
    const std::pair<std::string, std::string> tokens[] = {
        {"4 0 ", ""}, // no "=": the first digit is lost and an empty token follows
        {"=1  ", ""},
        {"=1 +5 ", "+5"},
        {"=1 0x10 ", "0x10"},
        {"=1 $1F ", "$1F"},
        {"=1 abc ", "abc"},
        {"=1 5a ", "5a"},
        {"=1 2147483648 ", "2147483648"},
        {"=1 -2147483649 ", "-2147483649"},
        {"=1 99999999999999999999 ", "99999999999999999999"},
        {"=1 - ", "-"},
        {"=1 \t2 ", "\u24092"},
        {"=1 1.5 ", "1.5"},
        {"=1 2\r3 ", "2\u240D3"},
    };
    for (const auto& [line, token] : tokens) {
        SCOPED_TRACE(line);
        TBoard board;
        try {
            ReadFleetText("=2 2 \r\n=3 3 3 \r\n" + line + "\r\n=4 4 4 4 \r\n", board);
            ADD_FAILURE() << "accepted";
        } catch (const GameError& e) {
            EXPECT_EQ(e.what(), "'" + token + "' is not a valid integer value");
        }
        TBoard expected;
        expected.at(0, 0) = expected.at(0, 1) = 2;
        expected.at(1, 0) = expected.at(1, 1) = expected.at(1, 2) = 3;
        if (line[0] == '=' && line[1] == '1')
            expected.at(2, 0) = 1;
        EXPECT_EQ(board, expected);
    }
}

// The message of a bad token stays short and shows everything in it: a long token is cut to its
// first 40 characters and "…", and control characters, a NUL among them, appear as symbols.
TEST(FleetText, BadTokenIsShownShortAndVisible) {
    const std::string forty(40, 'x');
    const std::string cyrillic = "\u0436"; // two bytes in UTF-8
    const std::pair<std::string, std::string> tokens[] = {
        {forty, forty},
        {forty + "y", forty + "\u2026"},
        {std::string(8 << 20, '7') + "x", std::string(40, '7') + "\u2026"},
        {std::string("a\0b", 3), "a\u2400b"},
        {"\x01\x1F\x7F", "\u2401\u241F\u2421"},
        {std::string(39, 'x') + cyrillic + "z", std::string(39, 'x') + "\u2026"},
        {std::string(38, 'x') + cyrillic + "z", std::string(38, 'x') + cyrillic + "\u2026"},
    };
    for (const auto& [token, shown] : tokens) {
        SCOPED_TRACE(token.size());
        TBoard board;
        try {
            ReadFleetText("=1 " + token + " \r\n", board);
            ADD_FAILURE() << "accepted";
        } catch (const GameError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + shown + "' is not a valid integer value");
        }
    }
}

} // namespace
} // namespace aquastrel

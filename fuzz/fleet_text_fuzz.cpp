// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target of the fleet text reader: any bytes a fleet file may hold. A text that reads
// without an error must save and read back to the same board; a refused one must give a short
// message that shows its whole token; nothing may land outside the field.
#include "model/errors.h"
#include "storage/fleet_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

using namespace aquastrel;

namespace {

void Check(bool holds) {
    if (!holds)
        std::abort();
}

bool BorderIsWater(const TBoard& board) {
    for (int k = -1; k <= FieldSize; ++k)
        if (board.at(-1, k) != 0 || board.at(FieldSize, k) != 0 || board.at(k, -1) != 0 ||
            board.at(k, FieldSize) != 0)
            return false;
    return true;
}

bool OnlyCrLfBreaks(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
            return false;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > FleetFileLimit) // larger files are refused before they are read
        return 0;
    const std::string text =
        NormaliseLineBreaks(std::string(reinterpret_cast<const char*>(data), size));
    Check(OnlyCrLfBreaks(text));
    Check(NormaliseLineBreaks(text) == text);

    TBoard board;
    try {
        ReadFleetText(text, board);
    } catch (const GameError& e) {
        const std::string_view message = e.what();
        constexpr std::string_view Tail = "' is not a valid integer value";
        Check(message.size() > Tail.size() && message.front() == '\'');
        Check(message.substr(message.size() - Tail.size()) == Tail);
        // 40 bytes of up to three bytes each when shown, and the ellipsis.
        Check(message.size() <= 1 + 40 * 3 + 3 + Tail.size());
        for (const char ch : message)
            Check(static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F);
        Check(BorderIsWater(board));
        return 0;
    }
    Check(BorderIsWater(board));
    const std::string saved = BuildFleetText(board);
    Check(saved.size() >= 10 * 22);
    TBoard back;
    ReadFleetText(NormaliseLineBreaks(saved), back);
    Check(back == board);
    return 0;
}

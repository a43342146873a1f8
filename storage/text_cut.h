// SPDX-License-Identifier: GPL-3.0-or-later
// Cutting UTF-8 text to a number of bytes without splitting a character.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace aquastrel {

// How many bytes of the text to keep for at most `most` of them: where the cut would fall inside
// a UTF-8 sequence, it backs off to that sequence's lead byte.
inline std::size_t Utf8Cut(std::string_view text, std::size_t most) {
    std::size_t keep = std::min(text.size(), most);
    if (keep < text.size())
        while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80)
            --keep;
    return keep;
}

} // namespace aquastrel

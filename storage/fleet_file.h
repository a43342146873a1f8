// SPDX-License-Identifier: GPL-3.0-or-later
// Fleet files ("*.btl"): the fleet text buffer, built from myShips, read back into a board, and
// saved or loaded byte for byte.
#pragma once

#include "model/board.h"

#include <cstddef>
#include <string>

namespace aquastrel {

// Ten lines "=" then the ten values of a row of the fleet each followed by a space, CR LF each.
std::string BuildFleetText(const TBoard& fleet);
// Turns every lone CR and every lone LF into CR LF; CR LF pairs stay.
std::string NormaliseLineBreaks(const std::string& text);
// Reads the first ten lines of the text into the board's field rows. Raises GameError
// "'%s' is not a valid integer value" on a bad token; the cells read before it stay written.
// The message shows a token longer than 40 bytes as its first 40 (never cut inside a UTF-8
// character) and "…", and every control character as its visible symbol (U+2400 to U+2421), a
// NUL included.
void ReadFleetText(const std::string& text, TBoard& fleet);

// The largest fleet file that is read; a larger one is refused before it is read.
inline constexpr std::size_t FleetFileLimit = std::size_t{1} << 20;

// Whole-file access. Failures raise GameError "Cannot open file "%s". %s" and
// "Cannot create file "%s". %s" with the full path and the system's text ("Not a regular file"
// for a FIFO, device or socket, which is refused without waiting on it; "File too large" past
// FleetFileLimit). A save replaces the file only once the new text is complete.
std::string ReadFleetFile(const std::string& path);
void WriteFleetFile(const std::string& path, const std::string& bytes);

} // namespace aquastrel

// Fleet files ("*.btl"): the fleet text buffer, built from myShips, read back into a board, and
// saved or loaded byte for byte.
#pragma once

#include "model/board.h"

#include <string>

namespace aquastrel {

// Ten lines "=" then the ten values of a row of the fleet each followed by a space, CR LF each.
std::string BuildFleetText(const TBoard& fleet);
// Turns every lone CR and every lone LF into CR LF; CR LF pairs stay.
std::string NormaliseLineBreaks(const std::string& text);
// Reads the first ten lines of the text into the board's field rows. Raises GameError
// "'%s' is not a valid integer value" on a bad token; the cells read before it stay written.
void ReadFleetText(const std::string& text, TBoard& fleet);

// Whole-file access. Failures raise GameError "Cannot open file "%s". %s" and
// "Cannot create file "%s". %s" with the full path and the system's text.
std::string ReadFleetFile(const std::string& path);
void WriteFleetFile(const std::string& path, const std::string& bytes);

} // namespace aquastrel

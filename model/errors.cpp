// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/errors.h"

namespace aquastrel {

// Pairs an error code with the text shown to the player: the public constructor looks it up in the
// table, while Other bypasses the table, so system number 2 gives "I/O error 2".
std::string InOutMessage(int code) {
    switch (code) {
    case 2:
        return "File not found";
    case 3:
        return "Invalid filename";
    case 4:
        return "Too many open files";
    case 5:
        return "File access denied";
    case 100:
        return "Read beyond end of file";
    case 101:
        return "Disk full";
    case 106:
        return "Invalid numeric input";
    default:
        return "I/O error " + std::to_string(code);
    }
}

InOutError::InOutError(int code)
    : InOutError(code, InOutMessage(code)) {}

InOutError::InOutError(int code, const std::string& message)
    : GameError(message)
    , code_(code) {}

InOutError InOutError::Other(int systemCode) {
    return InOutError(systemCode, "I/O error " + std::to_string(systemCode));
}

std::string ErrorBoxText(std::string_view message) {
    std::string text(message);
    // Compared unsigned, so a last byte above 127 counts as after '.' and gets the stop; '!' sorts
    // before it and gets none.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

} // namespace aquastrel

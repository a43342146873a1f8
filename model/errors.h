// SPDX-License-Identifier: GPL-3.0-or-later
// Failures that the game shows to the player. Each carries the exact message of the error box.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace aquastrel {

class GameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An input/output failure of the statistics file, identified by its run-time error code:
// 2 "File not found", 3 "Invalid filename", 4 "Too many open files", 5 "File access denied",
// 100 "Read beyond end of file", 101 "Disk full", 106 "Invalid numeric input", else "I/O error N".
class InOutError : public GameError {
public:
    explicit InOutError(int code);
    // A system failure that has no run-time code of its own: "I/O error N" with the system's
    // number.
    static InOutError Other(int systemCode);
    int code() const { return code_; }

private:
    InOutError(int code, const std::string& message);
    int code_;
};

std::string InOutMessage(int code);

// The error box's text: the message with a full stop added unless it already ends in a full stop
// or in a character that sorts before it.
std::string ErrorBoxText(std::string_view message);

} // namespace aquastrel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/fleet_file.h"

#include "model/errors.h"
#include "storage/raw_file.h"
#include "storage/replacement.h"
#include "storage/save_system.h"
#include "storage/text_cut.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace aquastrel {

namespace {

constexpr std::string_view LineBreak = "\r\n";

// Plain decimal with an optional minus sign, within the signed 32-bit range.
std::optional<std::int32_t> ParseInt32(std::string_view token) {
    bool negative = false;
    if (!token.empty() && token.front() == '-') {
        negative = true;
        token.remove_prefix(1);
    }
    if (token.empty())
        return std::nullopt;
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (char ch : token) {
        if (ch < '0' || ch > '9')
            return std::nullopt;
        value = value * 10 + (ch - '0');
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

// Line i of the text: after the i-th CR LF up to the next one or the end; empty past the end.
std::string_view LineOf(std::string_view text, int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const std::size_t brk = text.find(LineBreak, start);
        if (brk == std::string_view::npos)
            return {};
        start = brk + LineBreak.size();
    }
    const std::size_t end = text.find(LineBreak, start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// The token as the message shows it: at most its first 40 bytes (the text is read byte by byte),
// then "…", and each control character as its symbol, so that nothing in it is invisible or
// cuts the message short.
std::string ShownToken(std::string_view token) {
    constexpr std::size_t Shown = 40;
    const std::size_t keep = Utf8Cut(token, Shown);
    std::string shown;
    shown.reserve(keep + 8);
    for (const char ch : token.substr(0, keep)) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7F) {
            // U+2400 + code, and U+2421 for DEL, in UTF-8.
            shown += '\xE2';
            shown += '\x90';
            shown += static_cast<char>(byte == 0x7F ? 0xA1 : 0x80 + byte);
        } else {
            shown += ch;
        }
    }
    if (keep < token.size())
        shown += "\u2026";
    return shown;
}

GameError FileError(const char* what, const std::string& path, const std::system_error& e) {
    return GameError(std::string(what) + " \"" + raw::FullPathOf(path) + "\". " +
                     e.code().message());
}

} // namespace

std::string BuildFleetText(const TBoard& fleet) {
    std::string text;
    text.reserve(std::size_t{FieldSize} * 23);
    for (int r = 0; r < FieldSize; ++r) {
        text += '=';
        for (int c = 0; c < FieldSize; ++c) {
            text += std::to_string(fleet.at(r, c));
            text += ' ';
        }
        text += LineBreak;
    }
    return text;
}

std::string NormaliseLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\r') {
            out += LineBreak;
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (ch == '\n') {
            out += LineBreak;
        } else {
            out += ch;
        }
    }
    return out;
}

void ReadFleetText(const std::string& text, TBoard& fleet) {
    for (int row = 0; row < FieldSize; ++row) {
        std::string_view rest = LineOf(text, row);
        if (!rest.empty())
            rest.remove_prefix(1);
        // Only the row's ten cells are filled; any further numbers on the line are ignored.
        for (int col = 0; col < FieldSize; ++col) {
            const std::size_t space = rest.find(' ');
            if (space == std::string_view::npos)
                break;
            const std::string_view token = rest.substr(0, space);
            const std::optional<std::int32_t> value = ParseInt32(token);
            if (!value)
                throw GameError("'" + ShownToken(token) + "' is not a valid integer value");
            fleet.at(row, col) = *value;
            rest.remove_prefix(space + 1);
        }
    }
}

std::string ReadFleetFile(const std::string& path) {
    try {
        raw::SaveSystem& sys = raw::CurrentSystem();
        raw::File file = sys.OpenExisting(path, false);
        std::string bytes = sys.ReadAtMost(file, FleetFileLimit);
        raw::CloseFile(sys, file);
        return bytes;
    } catch (const std::system_error& e) {
        throw FileError("Cannot open file", path, e);
    }
}

void WriteFleetFile(const std::string& path, const std::string& bytes) {
    try {
        raw::Replacement file(path);
        file.Commit(bytes.data(), bytes.size());
    } catch (const std::system_error& e) {
        throw FileError("Cannot create file", path, e);
    }
}

} // namespace aquastrel

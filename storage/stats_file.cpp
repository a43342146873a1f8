// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/stats_file.h"

#include "model/errors.h"
#include "storage/raw_file.h"
#include "storage/replacement.h"
#include "storage/save_system.h"

#include <bit>
#include <string>
#include <system_error>

namespace aquastrel {

namespace {

constexpr int ValueBytes = 8;

// The run time's input/output error for a failed system call.
InOutError AsInOutError(const std::system_error& e) {
    const int code = raw::InOutCode(e.code());
    return code != 0 ? InOutError(code) : InOutError::Other(e.code().value());
}

// Runs one file step and turns a failed system call into the run time's input/output error.
template <typename Step> auto Checked(Step step) {
    try {
        return step();
    } catch (const std::system_error& e) {
        throw AsInOutError(e);
    }
}

} // namespace

std::array<std::uint8_t, StatsFileBytes> EncodeStats(const StatsGrid& stats) {
    std::array<std::uint8_t, StatsFileBytes> bytes{};
    for (int r = 0; r < FieldSize; ++r) {
        for (int c = 0; c < FieldSize; ++c) {
            auto bits = std::bit_cast<std::uint64_t>(stats[r][c]);
            const int offset = (r * FieldSize + c) * ValueBytes;
            for (int k = 0; k < ValueBytes; ++k) {
                bytes[offset + k] = static_cast<std::uint8_t>(bits & 0xFF);
                bits >>= 8;
            }
        }
    }
    return bytes;
}

StatsGrid DecodeStats(const std::array<std::uint8_t, StatsFileBytes>& bytes) {
    StatsGrid stats{};
    for (int r = 0; r < FieldSize; ++r) {
        for (int c = 0; c < FieldSize; ++c) {
            const int offset = (r * FieldSize + c) * ValueBytes;
            std::uint64_t bits = 0;
            for (int k = ValueBytes - 1; k >= 0; --k)
                bits = (bits << 8) | bytes[offset + k];
            stats[r][c] = std::bit_cast<double>(bits);
        }
    }
    return stats;
}

void ReadStatsFile(Game& game) {
    game.statsUnread = true;
    raw::SaveSystem& sys = raw::CurrentSystem();
    // Only the system's answer that nothing has the name means no file: every other failed look
    // is a failed read, and the file stays unread (and unwritten) until it reads. Another copy
    // of the game may replace the file between the look and the open: then the new file is
    // there, and it is tried again, never taken for no file.
    raw::File file;
    for (int attempt = 0;; ++attempt) {
        if (!Checked([&] { return sys.Look(StatsFileName); })) {
            game.shipStats = StatsGrid{};
            game.statsUnread = false;
            return;
        }
        try {
            file = sys.OpenExisting(StatsFileName, true);
            break;
        } catch (const std::system_error& e) {
            if (attempt == 100 || e.code() != std::errc::no_such_file_or_directory)
                throw AsInOutError(e);
        }
    }
    std::array<std::uint8_t, StatsFileBytes> bytes{};
    if (Checked([&] { return sys.Read(file, bytes.data(), bytes.size()); }) < bytes.size())
        throw InOutError(100);
    game.shipStats = DecodeStats(bytes);
    Checked([&] { raw::CloseFile(sys, file); });
    game.statsUnread = false;
}

void UpdateStatsFile(Game& game) {
    // After a start that could not read the file, its history comes first: read again, and
    // where that still fails, nothing is written.
    if (game.statsUnread)
        ReadStatsFile(game);
    // The open: an existing file must be a regular file one may write; the new image is
    // prepared beside it (or, failing that, in it). Nothing is truncated, so a failure here
    // leaves the old file whole and the statistics in memory unchanged.
    raw::Replacement out = Checked([] { return raw::Replacement(StatsFileName); });
    // The in-memory update; it stands even when a later step fails.
    AddFleetToStats(game.shipStats, game.myShips);
    // The record, flushed, closed and put in place.
    const auto bytes = EncodeStats(game.shipStats);
    Checked([&] { out.Commit(bytes.data(), bytes.size()); });
}

} // namespace aquastrel

#include "storage/stats_file.h"

#include "model/errors.h"
#include "storage/raw_file.h"

#include <bit>
#include <cerrno>
#include <string>
#include <system_error>
#include <unistd.h>

namespace aquastrel {

namespace {

constexpr int ValueBytes = 8;

// Runs one file step and turns a failed system call into the run time's input/output error.
template <typename Step> auto Checked(Step step) {
    try {
        return step();
    } catch (const std::system_error& e) {
        const int err = e.code().value();
        const int code = raw::InOutCode(err);
        throw code != 0 ? InOutError(code) : InOutError::Other(err);
    }
}

// The new image is written beside the file under this name and renamed over it when complete.
std::string TemporaryName() {
    return std::string(StatsFileName) + "." + std::to_string(::getpid()) + ".tmp";
}

raw::File CreateTemporary(const std::string& name) {
    try {
        return raw::File::CreateExclusive(name);
    } catch (const std::system_error& e) {
        if (e.code().value() != EEXIST)
            throw;
    }
    // A leftover of an earlier process with our id: nobody else writes this name.
    raw::RemoveQuietly(name);
    return raw::File::CreateExclusive(name);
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

void ReadStatsFile() {
    if (!raw::IsFile(StatsFileName)) {
        game.shipStats = StatsGrid{};
        return;
    }
    raw::File file = Checked([] { return raw::File::OpenReadWrite(StatsFileName); });
    std::array<std::uint8_t, StatsFileBytes> bytes{};
    if (Checked([&] { return file.Read(bytes.data(), bytes.size()); }) < bytes.size())
        throw InOutError(100);
    game.shipStats = DecodeStats(bytes);
    Checked([&] { file.Close(); });
}

void UpdateStatsFile() {
    // Step 1, open for writing: an existing file must be writable (its permissions carry over),
    // and the new image goes to a temporary file in the same directory. Nothing is truncated,
    // so a failure at any later step leaves the old file whole.
    const std::string temporary = TemporaryName();
    raw::File out = Checked([&] {
        bool existed = true;
        mode_t permissions = 0;
        try {
            raw::File old = raw::File::OpenWrite(StatsFileName);
            permissions = old.Permissions();
            old.Close();
        } catch (const std::system_error& e) {
            if (e.code().value() != ENOENT)
                throw;
            existed = false;
        }
        raw::File created = CreateTemporary(temporary);
        if (existed)
            created.SetPermissions(permissions);
        return created;
    });

    try {
        // Step 2, the in-memory update; it stands even when a later step fails.
        AddFleetToStats(game.shipStats, game.myShips);
        // Step 3, the record; step 4, flush, close and put it in place.
        const auto bytes = EncodeStats(game.shipStats);
        Checked([&] {
            out.Write(bytes.data(), bytes.size());
            out.Sync();
            out.Close();
            raw::Rename(temporary, StatsFileName);
        });
    } catch (...) {
        raw::RemoveQuietly(temporary);
        throw;
    }
}

} // namespace aquastrel

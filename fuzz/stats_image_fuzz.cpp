// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target of the statistics image: any 800 bytes the file may hold, then a fleet of any
// values. The image must decode and encode back to the same bytes, and an update must leave
// water cells bit for bit, keep a NaN a NaN with its sign and payload (quieted), and give no
// NaN from a number.
#include "storage/stats_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace aquastrel;

namespace {

void Check(bool holds) {
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, StatsFileBytes> image{};
    std::copy_n(data, std::min<std::size_t>(size, image.size()), image.begin());
    const StatsGrid before = DecodeStats(image);
    Check(EncodeStats(before) == image);

    // The bytes after the image give the fleet, one signed byte per cell; water where none.
    TBoard fleet;
    for (std::size_t i = StatsFileBytes; i < size && i < StatsFileBytes + 100; ++i) {
        const std::size_t cell = i - StatsFileBytes;
        fleet.at(static_cast<int>(cell / 10), static_cast<int>(cell % 10)) =
            static_cast<std::int8_t>(data[i]);
    }
    StatsGrid after = before;
    AddFleetToStats(after, fleet);
    for (int r = 0; r < FieldSize; ++r) {
        for (int c = 0; c < FieldSize; ++c) {
            const auto old = std::bit_cast<std::uint64_t>(before[r][c]);
            const auto now = std::bit_cast<std::uint64_t>(after[r][c]);
            if (fleet.at(r, c) == 0)
                Check(now == old);
            else if (std::isnan(before[r][c]))
                Check(now == (old | (std::uint64_t{1} << 51)));
            else if (std::isinf(before[r][c]))
                Check(now == old);
            else
                Check(!std::isnan(after[r][c]));
        }
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The in-memory update of the statistics: a ship cell adds its size times 0.1, worked out in
// 80-bit extended precision and rounded to a double once, so that the stored values are the same
// to the last bit on every build, and with them the ties among the computer's aimed shots.
#include "storage/stats_file.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

#if defined(AQUASTREL_SOFT_EXTENDED) || LDBL_MANT_DIG != 64
#include <boost/multiprecision/cpp_bin_float.hpp>
#define AQUASTREL_USE_SOFT_EXTENDED 1
#endif

namespace aquastrel {

namespace {

#ifdef AQUASTREL_USE_SOFT_EXTENDED
using Extended = boost::multiprecision::cpp_bin_float_double_extended;
#else
using Extended = long double;
#endif

// The x87 unit rounds every result to the precision its control word sets, and a thread need not
// start at 64 bits (Windows x64 starts its threads at 53). For its lifetime this sets the word to
// 0x037F (64-bit precision, rounding to nearest, every exception masked) and then puts the
// caller's word back, so that every thread gets the same bits.
class ExtendedPrecision {
public:
#if !defined(AQUASTREL_USE_SOFT_EXTENDED) && (defined(__i386__) || defined(__x86_64__)) &&         \
    (defined(__GNUC__) || defined(__clang__))
    ExtendedPrecision() {
        constexpr unsigned short Wanted = 0x037F;
        asm volatile("fnstcw %0" : "=m"(saved_) : : "memory");
        asm volatile("fldcw %0" : : "m"(Wanted) : "memory");
    }
    ~ExtendedPrecision() {
        asm volatile("fldcw %0" : : "m"(saved_) : "memory");
    }
    ExtendedPrecision(const ExtendedPrecision&) = delete;
    ExtendedPrecision& operator=(const ExtendedPrecision&) = delete;

private:
    unsigned short saved_ = 0;
#endif
};

// 0.1 rounded to a 64-bit significand: 0xCCCCCCCCCCCCCCCD x 2^-67.
Extended Tenth() {
    using std::ldexp;
    return ldexp(Extended(std::uint64_t{0xCCCCCCCCCCCCCCCDull}), -67);
}

// A NaN plus a number is that NaN, quieted, with its sign and payload: what the 80-bit unit
// gives. Boost would give its one default NaN instead, so the software path does it by hand.
bool AddedToNaN(double& value) {
#ifdef AQUASTREL_USE_SOFT_EXTENDED
    if (!std::isnan(value))
        return false;
    constexpr std::uint64_t QuietBit = std::uint64_t{1} << 51;
    value = std::bit_cast<double>(std::bit_cast<std::uint64_t>(value) | QuietBit);
    return true;
#else
    (void)value;
    return false;
#endif
}

} // namespace

bool StatsUseSoftExtended() {
#ifdef AQUASTREL_USE_SOFT_EXTENDED
    return true;
#else
    return false;
#endif
}

void AddFleetToStats(StatsGrid& stats, const TBoard& fleet) {
    [[maybe_unused]] const ExtendedPrecision precision{};
    const Extended tenth = Tenth();
    for (int r = 0; r < FieldSize; ++r) {
        for (int c = 0; c < FieldSize; ++c) {
            const std::int32_t size = fleet.at(r, c);
            // Water leaves the value as it is, bit for bit (a NaN or -0 from the file included).
            if (size == 0)
                continue;
            if (AddedToNaN(stats[r][c]))
                continue;
            const Extended product = Extended(size) * tenth;
            const Extended sum = Extended(stats[r][c]) + product;
            stats[r][c] = static_cast<double>(sum);
        }
    }
}

} // namespace aquastrel

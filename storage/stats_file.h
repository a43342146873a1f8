// SPDX-License-Identifier: GPL-3.0-or-later
// The placement statistics file "f1.stt": 100 little-endian doubles, row by row, 800 bytes.
#pragma once

#include "model/game.h"

#include <array>
#include <cstdint>

namespace aquastrel {

inline constexpr const char* StatsFileName = "f1.stt";
inline constexpr int StatsFileBytes = 800;

// Loads the game's shipStats from "f1.stt" in the working directory, or zeros when there is none.
// Failures raise InOutError.
void ReadStatsFile(Game& game);
// Adds the player's fleet (myShips) to the game's shipStats and writes the file anew.
// Failures raise InOutError.
void UpdateStatsFile(Game& game);

// The in-memory update alone: each cell gains size x 0.1, formed in 80-bit extended precision.
void AddFleetToStats(StatsGrid& stats, const TBoard& fleet);
// True when that arithmetic is done by Boost.Multiprecision rather than the native long double.
bool StatsUseSoftExtended();
// The file image of the statistics, and back.
std::array<std::uint8_t, StatsFileBytes> EncodeStats(const StatsGrid& stats);
StatsGrid DecodeStats(const std::array<std::uint8_t, StatsFileBytes>& bytes);

} // namespace aquastrel

// SPDX-License-Identifier: GPL-3.0-or-later
// The colours of the field pictures.
#pragma once

#include "model/field_picture.h"

namespace aquastrel {

inline constexpr TColor WaterColor{0, 255, 255};
inline constexpr TColor GridColor{0, 0, 128};
inline constexpr TColor ShipColor{0, 128, 128};
inline constexpr TColor WoundedColor{238, 180, 34};
inline constexpr TColor SunkColor{205, 38, 38};
inline constexpr TColor BlankColor{255, 255, 255};

} // namespace aquastrel

// What every shot of the computer shares: the code a hit leaves in cShots, the sizes that have
// a counter, and the note that lets ComputerTurn tell its observer about the shot.
#pragma once

#include "opponent/computer.h"

#include <cstdint>

namespace aquastrel {

// Sizes 1 to 4 have a myAfloat counter; a loaded fleet can hold other values.
inline constexpr bool HasAfloatCounter(std::int32_t size) {
    return size >= 1 && size <= 4;
}

// A hit on a ship part of this size: its negated size, or OddHitMark for a value above 4, whose
// negation would read as MissMark (for 5) or as no code of the board at all.
inline constexpr std::int32_t HitCode(std::int32_t size) {
    return HasAfloatCounter(size) ? -size : OddHitMark;
}

// Called by each shot operation once it has fired at the cell.
void NoteShot(std::int32_t row, std::int32_t col);

// Ends the attack on the current ship without a shot: the next pass of the turn hunts. Only a
// fleet that breaks the placement rules gets here.
void GiveUpShip(bool& hit);

} // namespace aquastrel

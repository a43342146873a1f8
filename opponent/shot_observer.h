// A window on the computer's shooting for tests and tools.
#pragma once

#include <cstdint>
#include <functional>

namespace aquastrel {

// Told the cell of each shot, after the pass of ComputerTurn that fired it has outlined sunk
// ships and synchronised the misses.
using ShotObserver = std::function<void(std::int32_t row, std::int32_t col)>;

// Installs the observer; an empty one removes it.
void SetShotObserver(ShotObserver observer);

// Shots the computer has fired since the program started.
std::int64_t ComputerShotCount();

} // namespace aquastrel

// Outlining sunk ships and reading miss dots back from a picture.
#pragma once

#include "model/board.h"
#include "model/field_picture.h"

#include <cstdint>

namespace aquastrel {

// Paints every fully hit ship of size k + 1 on the board SunkColor and dots its ring of
// neighbours. Works on its own copy of the board: the caller's board never changes.
void MarkSunkShips(std::int32_t k, TBoard board, TFieldPicture& picture);
// Sets every field cell that shows a miss dot on the picture to MissMark in the board.
void SyncMisses(const TFieldPicture& picture, TBoard& board);

} // namespace aquastrel

#include "model/game.h"

namespace aquastrel {

Game game;

} // namespace aquastrel

// The program's own pictures, drawn in code: the window's steamship, the program's sailing ship
// and the glyphs of the OK and retry buttons.
#pragma once

#include <QIcon>

namespace aquastrel {

QIcon SteamshipIcon();
QIcon SailingShipIcon();
QIcon CheckMarkGlyph();
QIcon RetryGlyph();

} // namespace aquastrel

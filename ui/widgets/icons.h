// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own pictures, drawn in code: the window's steamship, the program's sailing ship
// and the glyphs of the OK and retry buttons.
#pragma once

#include <QIcon>

class QPainter;

namespace aquastrel {

QIcon SteamshipIcon();
QIcon SailingShipIcon();
// The program's sailing ship on a square of the given side, as the window's icon draws it; the
// icon files of the installed program are rendered from this too.
void PaintSailingShip(QPainter& p, double side);
QIcon CheckMarkGlyph();
QIcon RetryGlyph();

} // namespace aquastrel

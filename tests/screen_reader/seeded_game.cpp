// SPDX-License-Identifier: GPL-3.0-or-later
// The game as the player starts it, except that its random source counts up from a fixed seed
// instead of reading the clock: a screen-reader run meets the same fleets and the same shots of
// the computer every time. Usage: seeded_game [SEED], 1 by default.
#include "model/game.h"
#include "ui/battle_window.h"
#include "ui/dialogs.h"
#include "ui/looks.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const std::uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
    aquastrel::game.random.SetClock(aquastrel::RandomSource::CountingClock(seed));
    QApplication::setApplicationName(aquastrel::ProgramTitle);
    QApplication::setApplicationDisplayName(aquastrel::ProgramTitle);
    aquastrel::QtDialogs dialogs;
    aquastrel::LoadGameFonts();
    aquastrel::TfmBattle window(dialogs);
    dialogs.SetOwner(&window);
    window.show();
    window.activateWindow();
    return QApplication::exec();
}

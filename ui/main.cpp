// SPDX-License-Identifier: GPL-3.0-or-later
// Аквастрел: sets the program's title and icon, shows the window and runs the event loop.
#include "ui/battle_window.h"
#include "ui/dialogs.h"
#include "ui/icons.h"
#include "ui/looks.h"
#include "ui/preload.h"

#include <QApplication>

#include <thread>

int main(int argc, char* argv[]) {
    // Other threads load and draw what the first frame needs meanwhile (ui/preload.h, ui/icons.h).
    // The font configuration is waited for before the fonts load; the others join as their
    // thread objects go, before the application object.
    std::jthread fontConfig = aquastrel::PreloadFontConfig();
    QApplication app(argc, argv);
    const std::jthread icons = aquastrel::DrawIconsAhead();
    const std::jthread imagePlugins = aquastrel::PreloadImagePlugins();
    const std::jthread sessionBus = aquastrel::PreloadSessionBus();
    QApplication::setApplicationName(aquastrel::ProgramTitle);
    QApplication::setApplicationDisplayName(aquastrel::ProgramTitle);
    QApplication::setWindowIcon(aquastrel::SailingShipIcon());
    QApplication::setDesktopFileName(QStringLiteral(AQUASTREL_APP_ID)); // the menu entry's name
    aquastrel::QtDialogs dialogs;
    fontConfig.join();
    aquastrel::LoadGameFonts();
    aquastrel::TfmBattle window(dialogs);
    dialogs.SetOwner(&window);
    window.show();
    // Ask for activation at once, as a desktop does for a newly started program; under a bare X
    // server without a window manager nothing else would activate the window.
    window.activateWindow();
    return QApplication::exec();
}

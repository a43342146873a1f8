// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline of the start-up measurement: an empty top-level widget of the game window's size,
// shown and activated the way the game's main does it.
#include "ui/battle_window.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    // The menu bar adds 18 pixels with the fonts of the development machine.
    window.setFixedSize(aquastrel::TfmBattle::ClientWidth, aquastrel::TfmBattle::ClientHeight + 18);
    window.show();
    window.activateWindow();
    return app.exec();
}

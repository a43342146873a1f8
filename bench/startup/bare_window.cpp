// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline of the start-up measurement: a main window of the game window's size with the
// game's two-menu bar in the game's window font, and nothing else, shown and activated the way
// the game's main does it.
#include "bench/bare_menus.h"
#include "ui/window/battle_window.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    aquastrel::AddGameMenus(window);
    window.setFixedSize(aquastrel::TfmBattle::ClientWidth,
                        aquastrel::TfmBattle::ClientHeight + window.menuBar()->sizeHint().height());
    window.show();
    window.activateWindow();
    return QApplication::exec();
}

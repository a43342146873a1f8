// SPDX-License-Identifier: GPL-3.0-or-later
// Аквастрел: the program (ui/window/game_main.h sets it up and runs it).
#include "ui/window/game_main.h"

int main(int argc, char* argv[]) {
    return aquastrel::RunGame(argc, argv);
}

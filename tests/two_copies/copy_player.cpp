// SPDX-License-Identifier: GPL-3.0-or-later
// One copy of the game for the test of two copies at once: the real window on the offscreen
// platform, started in the folder given, plays the given number of games with the mouse, each to
// the player's win, and so saves f1.stt at each end as a player's copy would. It fails at the
// first error box, or when a game does not end with the winner's box.
//   copy_player FOLDER SEED GAMES
#include "autoplay/counting_clock.h"
#include "tests/ui/scripted_dialogs.h"
#include "ui/screen_reader/field_cells.h"
#include "ui/window/battle_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace aquastrel;

void Click(QWidget* control, QPoint at) {
    QWindow* window = control->window()->windowHandle();
    const QPoint inWindow = control->mapTo(control->window(), at);
    QTest::mousePress(window, Qt::LeftButton, {}, inWindow);
    QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow);
}

// A game from the settings to the player's twentieth hit, the player shooting first.
void PlayToTheWin(TfmBattle& window) {
    window.cbF->setChecked(true);
    QTest::mouseClick(window.bbOkSet, Qt::LeftButton);
    QTest::mouseClick(window.Auto, Qt::LeftButton);
    QTest::mouseClick(window.bbOK, Qt::LeftButton);
    const TBoard fleet = window.Match().State().cShips;
    for (int r = 0; r < FieldSize; ++r)
        for (int c = 0; c < FieldSize; ++c)
            if (fleet.at(r, c) != 0)
                Click(window.cField, {CellCentreX(c), CellCentreY(r)});
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: copy_player FOLDER SEED GAMES\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Qt's own reading of the command line: on Windows the folder's name may not fit the ANSI
    // code page that argv is in.
    if (!QDir::setCurrent(QApplication::arguments().at(1))) {
        std::fprintf(stderr, "copy_player: no folder %s\n", argv[1]);
        return 2;
    }
    const long games = std::strtol(argv[3], nullptr, 10);

    testing::ScriptedDialogs dialogs;
    TfmBattle window(dialogs, CountingClock(std::strtoull(argv[2], nullptr, 10)));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 2;
    for (long played = 0; played < games; ++played) {
        if (played > 0)
            window.N2->trigger();
        PlayToTheWin(window);
        if (!dialogs.errors.empty()) {
            std::fprintf(stderr, "copy_player: game %ld ended with the box \"%s\"\n", played + 1,
                         qPrintable(dialogs.errors.front()));
            return 1;
        }
        if (dialogs.messages.size() != static_cast<std::size_t>(played + 1)) {
            std::fprintf(stderr, "copy_player: game %ld did not end with the winner's box\n",
                         played + 1);
            return 1;
        }
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/game_main.h"

#include "ui/widgets/icons.h"
#include "ui/widgets/looks.h"
#include "ui/window/battle_window.h"
#include "ui/window/desktop.h"
#include "ui/window/dialogs.h"

#include <QApplication>

#include <memory>
#include <utility>

namespace aquastrel {

int RunGame(int argc, char* argv[], RandomSource::Clock clock) {
    const std::unique_ptr<QApplication> app = StartApplication(argc, argv);
    SetUpDesktop();
    QApplication::setApplicationName(ProgramTitle);
    QApplication::setApplicationDisplayName(ProgramTitle);
    QApplication::setWindowIcon(SailingShipIcon());
    QApplication::setDesktopFileName(QStringLiteral(AQUASTREL_APP_ID)); // the menu entry's name
    KeepDefaultFontProportional();
    QtDialogs dialogs;
    TfmBattle window(dialogs, std::move(clock));
    dialogs.SetOwner(&window);
    window.show();
    // Ask for activation at once, as a desktop does for a newly started program; under a bare X
    // server without a window manager nothing else would activate the window.
    window.activateWindow();
    return QApplication::exec();
}

} // namespace aquastrel

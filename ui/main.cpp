// SPDX-License-Identifier: GPL-3.0-or-later
// Аквастрел: sets the program's title and icon, shows the window and runs the event loop.
#include "ui/battle_window.h"
#include "ui/desktop.h"
#include "ui/dialogs.h"
#include "ui/icons.h"
#include "ui/looks.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    const std::unique_ptr<QApplication> app = aquastrel::StartApplication(argc, argv);
    aquastrel::SetUpDesktop();
    QApplication::setApplicationName(aquastrel::ProgramTitle);
    QApplication::setApplicationDisplayName(aquastrel::ProgramTitle);
    QApplication::setWindowIcon(aquastrel::SailingShipIcon());
    QApplication::setDesktopFileName(QStringLiteral(AQUASTREL_APP_ID)); // the menu entry's name
    aquastrel::KeepDefaultFontProportional();
    aquastrel::QtDialogs dialogs;
    aquastrel::TfmBattle window(dialogs);
    dialogs.SetOwner(&window);
    window.show();
    // Ask for activation at once, as a desktop does for a newly started program; under a bare X
    // server without a window manager nothing else would activate the window.
    window.activateWindow();
    return QApplication::exec();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// What the program asks of the desktop as it makes the application object and after: a scale
// at which the window fits the screen, and the toolkit's own texts in Russian.
#pragma once

#include <memory>

class QApplication;

namespace aquastrel {

// Makes the application object with the desktop's scale factor taken as it is, fractional too
// (the fields draw their grid lines at whole device pixels themselves: DrawPictureEvenly).
// Where the window would not fit the screen's work area at that scale (2 on a 1366 x 768
// screen), it is made anew at the largest scale at which the window fits; a scale the player
// set for Qt itself (QT_SCALE_FACTOR) is kept.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv);

// After it: the toolkit's own texts (file dialogs, context menus, standard buttons) in Russian
// whatever language the desktop speaks, where the toolkit's translation is installed.
void SetUpDesktop();

} // namespace aquastrel

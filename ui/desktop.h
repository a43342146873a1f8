// SPDX-License-Identifier: GPL-3.0-or-later
// What the program asks of the desktop before and after the application object exists: a scale
// that keeps the fields' lines even, and the toolkit's own texts in Russian.
#pragma once

namespace aquastrel {

// Before the application object: the desktop's scale factor is rounded to a whole number, so
// that every pixel of the field pictures becomes the same square of device pixels (at 1.25 or
// 1.5 some grid lines would come out twice as thick as others).
void PrepareForDesktop();

// After it: the toolkit's own texts (file dialogs, context menus, standard buttons) in Russian
// whatever language the desktop speaks, where the toolkit's translation is installed.
void SetUpDesktop();

} // namespace aquastrel

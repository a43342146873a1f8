// SPDX-License-Identifier: GPL-3.0-or-later
// How a message reaches Windows' screen readers (Narrator, NVDA), which read the program through
// UI Automation. Qt 6.4's UI Automation layer passes a name change on for combo boxes alone and
// ignores an object shown, so the events Orca reads a message by
// (ui/screen_reader/spoken_messages.h) raise nothing there; a value change carrying text it raises
// as a UI Automation notification with that text, to be read at once in place of the one before.
#pragma once

class QAccessibleInterface;
class QString;

namespace aquastrel {

// On Windows, tells UI Automation the text the message's object now carries; elsewhere nothing.
void TellUiAutomation(QAccessibleInterface* message, const QString& text);

} // namespace aquastrel
